/*
 * Plays a board to a dead end and takes up the offer of an extra floor for an ad twice. The
 * simulator's knobs decide how the viewer behaves. The skipped ad comes first and must leave the
 * board dead, so the watched one starts from the same floor count.
 */
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "ads/AdsManager.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace sn::test {
namespace {

glm::vec2 Centre(Node* n) {
    glm::vec2 lo, hi;
    EXPECT_TRUE(n->GetComponent<UiRect>()->ScreenRect(lo, hi));
    return (lo + hi) * 0.5f;
}

TEST_F(PuzzleTest, OnADeadEndAddFloorWatchedToTheEndAddsOneFloorAndSkippedAddsNone) {
    auto& network = static_cast<AdSimulator&>(engine.Ads());
    // A one-second countdown lets each ad end within the 3 s run after its tap.
    network.Knobs().countdown = 1.0;
    network.Knobs().watch = AdKnobs::Viewer::Skip;
    PlayToDeadEnd();
    ASSERT_TRUE(ui().dead->ActiveSelf());
    const size_t floors = gc().floor.size();
    Button* add = ui().addFloor->GetComponent<Button>();

    // Waits up to 180 frames, 3 s, for an ad to load, then gives the button one more frame to
    // become pressable.
    auto waitReady = [&] {
        for (int i = 0; i < 180 && !AdsManager::instance->IsLoaded(); ++i) run.Frame();
        run.Frame();
        return AdsManager::instance->IsLoaded() && add->interactable;
    };
    ASSERT_TRUE(waitReady());
    run.Tap(Centre(ui().addFloor));
    run.Frame();
    EXPECT_TRUE(network.IsShowing());
    EXPECT_FALSE(add->interactable);  // no second ad while one shows
    run.Seconds(3.0);
    EXPECT_FALSE(network.IsShowing());
    EXPECT_EQ(gc().floor.size(), floors);
    EXPECT_TRUE(ui().dead->ActiveSelf());

    network.Knobs().watch = AdKnobs::Viewer::End;
    ASSERT_TRUE(waitReady());
    run.Tap(Centre(ui().addFloor));
    run.Seconds(3.0);
    EXPECT_EQ(gc().floor.size(), floors + 1);
    EXPECT_FALSE(ui().dead->ActiveSelf());
    // Later ads and closes pay nothing more.
    run.Seconds(5.0);
    EXPECT_EQ(gc().floor.size(), floors + 1);
}

}  // namespace
}  // namespace sn::test
