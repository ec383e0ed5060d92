/*
 * Drives the demo scene through simulated taps and reads the outcome from the node tree. The
 * fixture loads the scene anew for each test, and its helpers turn a floor number into that
 * floor's node, the node holding its pieces, or a tap at its place on screen. Each tap is followed
 * by a run of some tenths of a second, so that the motion it starts has got far enough for heights
 * and parents to be compared.
 */
#include <gtest/gtest.h>

#include "content/Demo.h"
#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace sn {
namespace {

// The demo played headless on the virtual clock: taps on floors lift and move pieces.
struct DemoPlay : ::testing::Test {
    Engine engine;
    // Built from the engine, so it has to stay declared after it.
    HeadlessRunner run{engine, 540, 960};
    void SetUp() override {
        content::RegisterDemo(engine, nullptr);
        ASSERT_TRUE(engine.scenes.LoadNow(content::kDemoScene));
        run.Frames(2);
    }
    Node* FloorNode(int i) { return engine.scenes.Active()->Find("Board/Floor" + std::to_string(i)); }
    Node* Stack(int i) { return FloorNode(i)->Find("Stack"); }
    void TapFloor(int i) {
        // The point one unit above the floor's origin is projected through the main camera, so the
        // tap follows the scene's layout instead of fixed pixels.
        glm::vec3 p =
            engine.MainCamera()->WorldToScreenPoint(FloorNode(i)->Position() + glm::vec3(0, 1.0f, 0));
        run.Tap(glm::vec2(p));
    }
};

TEST_F(DemoPlay, ATapLiftsTheTopPieceAndASecondTapElsewhereMovesIt) {
    ASSERT_EQ(Stack(1)->ChildCount(), 3);
    // Children run from the bottom up, so index 2 of three is the top piece.
    Node* top = Stack(1)->Child(2);
    const float rest = top->LocalPosition().y;
    TapFloor(1);
    run.Seconds(0.5);
    EXPECT_NEAR(top->LocalPosition().y, 2.35f, 1e-4f);
    EXPECT_LT(Stack(1)->Child(1)->LocalPosition().y, rest);  // the one below stays

    TapFloor(6);  // the empty floor
    run.Seconds(0.8);
    ASSERT_EQ(Stack(6)->ChildCount(), 1);
    // The same node has changed parent; no new one was made.
    EXPECT_EQ(Stack(6)->Child(0), top);
    EXPECT_EQ(top->tag, "Red");
    EXPECT_EQ(Stack(1)->ChildCount(), 2);
    // It rests on the new floor's first slot, right above that floor.
    EXPECT_NEAR(top->LocalPosition().y, Stack(1)->Child(0)->LocalPosition().y, 1e-4f);
    EXPECT_NEAR(top->Position().x, FloorNode(6)->Position().x, 1e-4f);
}

TEST_F(DemoPlay, TappingTheSameFloorPutsThePieceBackAndAFullFloorRefusesIt) {
    Node* top = Stack(3)->Child(1);
    const glm::vec3 rest = top->LocalPosition();
    TapFloor(3);
    run.Seconds(0.5);
    TapFloor(3);
    run.Seconds(0.5);
    EXPECT_NEAR(glm::distance(top->LocalPosition(), rest), 0.0f, 1e-4f);

    // The two taps above cancelled out, so this one lifts the piece again.
    TapFloor(3);
    run.Seconds(0.5);
    TapFloor(2);  // four pieces already
    run.Seconds(0.8);
    EXPECT_EQ(Stack(2)->ChildCount(), 4);
    EXPECT_EQ(top->Parent(), Stack(3));
    EXPECT_NEAR(top->LocalPosition().y, 2.35f, 1e-4f);  // still held up
}

TEST_F(DemoPlay, TheButtonBouncesThePiecesBackToRest) {
    Node* button = engine.scenes.Active()->Find("Canvas/Button");
    ASSERT_NE(button, nullptr);
    glm::vec2 lo, hi;
    ASSERT_TRUE(button->GetComponent<UiRect>()->ScreenRect(lo, hi));
    Node* piece = Stack(2)->Child(0);
    const float rest = piece->LocalPosition().y;
    run.Tap((lo + hi) * 0.5f);
    // Early enough to catch the piece off its rest height; the longer run below lets it settle.
    run.Seconds(0.2);
    EXPECT_GT(piece->LocalPosition().y, rest + 0.05f);
    run.Seconds(1.5);
    EXPECT_NEAR(piece->LocalPosition().y, rest, 1e-4f);
}

}  // namespace
}  // namespace sn
