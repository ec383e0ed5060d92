#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scenario/home/HomeFixture.h"

namespace sn::test {
namespace {

struct Rect {
    glm::vec2 lo{1e30f}, hi{-1e30f};
    void Add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec2 Size() const { return hi - lo; }
};

struct Framing : HomeScene {
    // Where a room's walls and floor are drawn, screen pixels.
    Rect Drawn(int r) {
        Rect rect;
        AddDrawn(*ui().room[size_t(r)]->Find("Shell"), rect);
        return rect;
    }
    void AddDrawn(Node& n, Rect& rect) {
        if (auto* m = n.GetComponent<MeshRenderer>(); m && m->mesh)
            for (int c = 0; c < 8; ++c) {
                const glm::vec3 b{c & 1 ? m->mesh->boundsMax.x : m->mesh->boundsMin.x,
                                  c & 2 ? m->mesh->boundsMax.y : m->mesh->boundsMin.y,
                                  c & 4 ? m->mesh->boundsMax.z : m->mesh->boundsMin.z};
                rect.Add(
                    glm::vec2(camera().WorldToScreenPoint(glm::vec3(n.WorldMatrix() * glm::vec4(b, 1.0f)))));
            }
        for (int i = 0; i < n.ChildCount(); ++i) AddDrawn(*n.Child(i), rect);
    }
    // The screen between the balance bar and Play, inside the safe area.
    Rect FreeBand() {
        glm::vec2 barLo, barHi, playLo, playHi;
        ui().coinImg->Parent()->GetComponent<UiRect>()->ScreenRect(barLo, barHi);
        ui().gameBtn->GetComponent<UiRect>()->ScreenRect(playLo, playHi);
        const Screen& s = engine.screen;
        return {{s.safeInsets.left, playHi.y}, {float(s.width) - s.safeInsets.right, barLo.y}};
    }
    // The overview's buttons beside the rooms.
    std::vector<Rect> SideButtons() {
        std::vector<Rect> out;
        Node* bar = ui().canvas->Find("DailyBar");
        for (int i = 0; bar && i < bar->ChildCount(); ++i)
            if (Node* b = bar->Child(i); b->ActiveInHierarchy() && b->GetComponent<Button>()) {
                Rect r;
                b->GetComponent<UiRect>()->ScreenRect(r.lo, r.hi);
                out.push_back(r);
            }
        return out;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.lo.x < b.hi.x - 1.0f && b.lo.x < a.hi.x - 1.0f && a.lo.y < b.hi.y - 1.0f &&
               b.lo.y < a.hi.y - 1.0f;
    }
    void At(const Screen& shape, int k) {
        engine.screen = shape;
        Player(0, k);
        Enter();
        // The banner comes in and lifts Play.
        run.Seconds(3.0);
    }
    void CameraAt(float height) {
        Node& c = camera().GetNode();
        c.SetPosition({c.Position().x, height, c.Position().z});
        run.Frame();
    }
    static void ExpectInside(const Rect& inner, const Rect& outer) {
        EXPECT_GE(inner.lo.x, outer.lo.x - 1.0f);
        EXPECT_GE(inner.lo.y, outer.lo.y - 1.0f);
        EXPECT_LE(inner.hi.x, outer.hi.x + 1.0f);
        EXPECT_LE(inner.hi.y, outer.hi.y + 1.0f);
    }
};

// Portrait screens, with a phone's notch and home bar on one of them.
const struct {
    const char* name;
    Screen screen;
} kPortraits[] = {
    {"540x960", {540, 960, 1.0f, {}, 0.0f}},
    {"390x844 at 3x with a notch", {1170, 2532, 3.0f, {0.0f, 141.0f, 0.0f, 102.0f}, 150.0f}},
    {"360x640 at 2x", {720, 1280, 2.0f, {}, 100.0f}},
    {"1080x1920", {1080, 1920, 1.0f, {}, 0.0f}},
};

TEST_F(Framing, EveryUnlockedRoomStandsWholeBetweenTheBalanceAndPlayAndFillsTheBand) {
    for (const auto& shape : kPortraits)
        for (int k : {0, 2, 4}) {
            SCOPED_TRACE(::testing::Message() << shape.name << ", rooms 0 to " << k);
            At(shape.screen, k);
            const Rect band = FreeBand();
            ASSERT_GT(band.Size().y, 0.0f);
            const std::vector<Rect> buttons = SideButtons();
            ASSERT_EQ(buttons.size(), 3u);
            // Wherever the overview's drag takes the camera: a home that fits has nothing to scroll.
            for (float height : {UIManager::kOverviewHeight, DragMap::kLowest, DragMap::kHighest}) {
                SCOPED_TRACE(::testing::Message() << "camera at height " << height);
                CameraAt(height);
                Rect all;
                for (int r = 0; r <= k; ++r) {
                    const Rect room = Drawn(r);
                    ExpectInside(room, band);
                    for (const Rect& b : buttons) EXPECT_FALSE(Overlap(room, b)) << "room " << r;
                    all.Add(room.lo);
                    all.Add(room.hi);
                }
                // As large as the band allows beside the buttons: one room reaches across it, a
                // stack most of the way up or across.
                const glm::vec2 share = all.Size() / band.Size();
                EXPECT_GT(std::max(share.x, share.y), k == 0 ? 0.9f : 0.7f);
            }
        }
}

TEST_F(Framing, AShortBandKeepsTheRoomsTappableAndTheDragReachesBothEnds) {
    At({2532, 1170, 3.0f, {}, 150.0f}, 4);
    const Rect band = FreeBand();
    // Each room stays a target of at least 44 points.
    for (int r = 0; r <= 4; ++r) EXPECT_GE(Drawn(r).Size().y, 44.0f * 3.0f);
    ASSERT_GT(Drawn(4).hi.y - Drawn(0).lo.y, band.Size().y) << "the stack is taller than the band";
    CameraAt(DragMap::kLowest);
    ExpectInside(Drawn(0), band);
    CameraAt(DragMap::kHighest);
    ExpectInside(Drawn(4), band);
}

TEST_F(Framing, ARoomViewIsTheCamerasOwnAndTheOverviewComesBackFramedAfterASwipe) {
    At(kPortraits[0].screen, 2);
    EnterRoom(1);
    EXPECT_FLOAT_EQ(camera().lensZoom, 1.0f);
    EXPECT_EQ(camera().lensShift, glm::vec2(0.0f));
    // A tap beside the shop closes it, and the view takes swipes.
    run.Tap({270.0f, 900.0f});
    run.Seconds(0.6);
    // Up to room 2, which takes room 1's place; the stack comes back around it.
    run.Drag({270.0f, 750.0f}, {270.0f, 350.0f});
    run.Seconds(1.2);
    ASSERT_EQ(ui().roomIndex, 2);
    TapElement(ui().returnBtn);
    run.Seconds(2.5);
    ASSERT_FLOAT_EQ(camera().orthographicSize, UIManager::kOverviewSize);
    const Rect band = FreeBand();
    for (int r = 0; r <= 2; ++r) ExpectInside(Drawn(r), band);
}

}  // namespace
}  // namespace sn::test
