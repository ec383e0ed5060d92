#include "engine/render/Camera.h"
#include "engine/render/Picking.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VerticalStack.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

struct PickTest : EngineTest {
    Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Node* c = scene().CreateNode("Main Camera");
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        cam->orthographicSize = 3.0f;
        c->SetLocalPosition({0, 0, -10});
    }
    Node* Box(const char* name, glm::vec3 at) {
        Node* n = scene().CreateNode(name);
        n->SetLocalPosition(at);
        n->AddComponent<PickVolume>(glm::vec3(0), glm::vec3(1));
        return n;
    }
};

TEST_F(PickTest, TheNearestVolumeWinsAndDistanceIsBounded) {
    Node* front = Box("front", {0, 0, 0});
    Box("back", {0, 0, 5});
    Box("far", {2, 0, 600});
    RayHit hit;
    Ray ray = cam->ScreenPointToRay({540, 960});  // the middle of the screen
    ASSERT_TRUE(Raycast(engine, ray, 500.0f, hit));
    EXPECT_EQ(hit.node, front);
    EXPECT_NEAR(hit.distance, 9.5f - cam->nearClip, 1e-4f);
    front->SetActive(false);
    ASSERT_TRUE(Raycast(engine, ray, 500.0f, hit));
    EXPECT_EQ(hit.node->name, "back");

    // x = 2 world units is 2 / (3 * 1080/1920) of the half-width right of the centre.
    glm::vec2 right{540.0f + 540.0f * 2.0f / (3.0f * 1080.0f / 1920.0f), 960.0f};
    EXPECT_FALSE(Raycast(engine, cam->ScreenPointToRay(right), 500.0f, hit));
    EXPECT_TRUE(Raycast(engine, cam->ScreenPointToRay(right), 700.0f, hit));
}

TEST_F(PickTest, ANarrowScreenShowsTheLeastWidthAndPicksWhereItDraws) {
    cam->orthographicSize = 2.0f;
    cam->minHalfWidth = 1.125f;
    engine.screen = {1080, 1920, 1.0f, {}};  // 9:16: the height alone already shows the width
    EXPECT_FLOAT_EQ(cam->HalfHeight(), 2.0f);
    engine.screen = {780, 1688, 1.0f, {}};  // narrower: the room's edge stays on screen
    EXPECT_FLOAT_EQ(cam->HalfHeight() * cam->Aspect(), 1.125f);
    EXPECT_EQ(cam->orthographicSize, 2.0f);
    const glm::vec3 edge{1.1f, 0.5f, 0.0f};
    const glm::vec3 shown = cam->WorldToScreenPoint(edge);
    EXPECT_GT(shown.x, 0.0f);
    EXPECT_LT(shown.x, 780.0f);
    const Ray ray = cam->ScreenPointToRay(glm::vec2(shown));
    EXPECT_NEAR(ray.origin.x, edge.x, 1e-4f);
    EXPECT_NEAR(ray.origin.y, edge.y, 1e-4f);
}

TEST_F(PickTest, ALensMovesThePictureAndPicksWhereItDraws) {
    const glm::vec3 p{1.0f, 0.5f, 0.0f};
    const glm::vec3 plain = cam->WorldToScreenPoint(p);
    cam->lensZoom = 0.5f;
    cam->lensShift = {0.25f, -0.5f};
    const glm::vec3 shown = cam->WorldToScreenPoint(p);
    // Halved about the screen's centre, then moved an eighth of the width right and a quarter of the
    // height down.
    EXPECT_NEAR(shown.x, 540.0f + (plain.x - 540.0f) * 0.5f + 135.0f, 1e-3f);
    EXPECT_NEAR(shown.y, 960.0f + (plain.y - 960.0f) * 0.5f - 480.0f, 1e-3f);
    const Ray ray = cam->ScreenPointToRay(glm::vec2(shown));
    EXPECT_NEAR(ray.origin.x, p.x, 1e-4f);
    EXPECT_NEAR(ray.origin.y, p.y, 1e-4f);
}

TEST_F(PickTest, ATapIsAPressAndReleaseOnTheSameVolume) {
    Node* floor = Box("floor", {0, 0, 0});
    floor->AddComponent<Recorder>(&log, "floor");
    run.Frame();
    log.clear();
    run.Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"floor:tapped"}));
    log.clear();
    run.Drag({540, 960}, {100, 100}, 3);
    EXPECT_TRUE(log.empty());
}

// The game reads the engine's pick of a release instead of casting its own ray.
TEST_F(PickTest, AReleaseIsPickedOnceForTheFrame) {
    Node* floor = Box("floor", {0, 0, 0});
    run.Press({540, 960});
    EXPECT_FALSE(engine.ReleasePick().made);
    run.Release({540, 960});
    const PointerPick& pick = engine.ReleasePick();
    ASSERT_TRUE(pick.made);
    EXPECT_EQ(pick.node.get(), floor);
    EXPECT_NEAR(pick.distance, 9.5f - cam->nearClip, 1e-4f);
    EXPECT_NEAR(pick.point.z, -0.5f, 1e-4f);
    run.Frame();
    EXPECT_FALSE(engine.ReleasePick().made);
    run.Tap({10, 10});  // made, and missed
    EXPECT_TRUE(engine.ReleasePick().made);
    EXPECT_FALSE(engine.ReleasePick().node);
}

TEST_F(EngineTest, PointerPressAndReleaseInOneFrameAreBothSeen) {
    engine.input.QueueDown({10, 20});
    engine.input.QueueUp({12, 22});
    run.Frame();
    EXPECT_TRUE(engine.input.Pressed());
    EXPECT_TRUE(engine.input.Released());
    EXPECT_FALSE(engine.input.Held());
    EXPECT_EQ(engine.input.Position(), glm::vec2(12, 22));
    run.Frame();
    EXPECT_FALSE(engine.input.Released());
}

struct UiTest : EngineTest {
    Node* canvas = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        canvas = scene().CreateNode("Canvas");
        canvas->AddComponent<Canvas>();
    }
    Node* Element(Node* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
        Node* n = parent->CreateChild(name);
        n->AddComponent<UiRect>(size);
        n->AddComponent<Image>();
        n->SetLocalPosition({pos, 0});
        return n;
    }
};

TEST_F(UiTest, AnchoredLayoutFollowsTheScreen) {
    Node* corner = canvas->CreateChild("corner");
    auto* r = corner->AddComponent<UiRect>(glm::vec2(200, 100));
    r->SetAnchor({1, 1});
    r->SetPivot({1, 1});
    engine.screen = {540, 960, 1.0f, {}};
    run.Frame();
    glm::vec2 lo, hi;
    ASSERT_TRUE(r->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.x, 540, 1e-3);
    EXPECT_NEAR(hi.y, 960, 1e-3);
    EXPECT_NEAR(hi.x - lo.x, 100, 1e-3);  // reference 1080 wide drawn at 540
    engine.screen = {1080, 2340, 1.0f, {}};
    run.Frame();
    ASSERT_TRUE(r->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.y, 2340, 1e-3);
}

// A canvas lays out again only when something under it changed: each kind of change is seen on
// the next frame, and a second canvas's elements are placed by their own canvas.
TEST_F(UiTest, EveryChangeUnderACanvasIsLaidOutOnTheNextFrame) {
    engine.screen = {1080, 1920, 1.0f, {}};
    Node* panel = canvas->CreateChild("panel");
    auto* panelRect = panel->AddComponent<UiRect>(glm::vec2(400, 200));
    Node* other = scene().CreateNode("Other");
    other->AddComponent<Canvas>();
    run.Frame();
    glm::vec2 lo, hi;
    auto width = [&](const UiRect* r) { return r->ScreenRect(lo, hi) ? hi.x - lo.x : -1.0f; };
    EXPECT_NEAR(width(panelRect), 400, 1e-3);

    panelRect->SetSizeDelta({600, 200});
    run.Frame();
    EXPECT_NEAR(width(panelRect), 600, 1e-3);

    // A child added after the canvas was laid out, stretched over its parent.
    Node* fill = panel->CreateChild("fill");
    fill->AddComponent<UiRect>()->Stretch();
    run.Frame();
    EXPECT_NEAR(width(fill->GetComponent<UiRect>()), 600, 1e-3);

    // Anchored to the right edge, then moved under the other canvas and resized there.
    auto* badgeRect = panel->CreateChild("badge")->AddComponent<UiRect>(glm::vec2(50, 50));
    badgeRect->SetAnchor({1, 0.5f});
    run.Frame();
    ASSERT_TRUE(badgeRect->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.x + 25, 540 + 300, 1e-3);
    badgeRect->GetNode().SetParent(other, false);
    run.Frame();
    ASSERT_TRUE(badgeRect->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.x + 25, 1080, 1e-3);
    badgeRect->SetPivot({1, 0.5f});
    run.Frame();
    ASSERT_TRUE(badgeRect->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.x, 1080, 1e-3);

    engine.screen = {540, 960, 1.0f, {}};
    run.Frame();
    EXPECT_NEAR(width(fill->GetComponent<UiRect>()), 300, 1e-3);
}

// A notch at the top and a home indicator at the bottom: bars anchored to the safe area sit inside
// them, a full-screen background still covers them, a banner's strip is kept clear, and insets wider
// than the screen leave an empty strip rather than a rectangle turned inside out.
TEST_F(UiTest, SafeAreaElementsStayInsideTheInsets) {
    auto place = [&](const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, bool safe) {
        auto* r = canvas->CreateChild(name)->AddComponent<UiRect>(glm::vec2(0, 100));
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetSafeArea(safe);
        return r;
    };
    UiRect* topBar = place("top", {0, 1}, {1, 1}, {0.5f, 1}, true);
    UiRect* bottomBar = place("bottom", {0, 0}, {1, 0}, {0.5f, 0}, true);
    UiRect* background = place("background", {0, 0}, {1, 1}, {0.5f, 0.5f}, false);
    background->SetSizeDelta({0, 0});
    engine.screen = {540, 960, 1.0f, {10, 47, 20, 34}};
    run.Frame();
    glm::vec2 lo, hi;
    ASSERT_TRUE(topBar->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.y, 960 - 47, 1e-3);
    EXPECT_NEAR(lo.x, 10, 1e-3);
    EXPECT_NEAR(hi.x, 540 - 20, 1e-3);
    ASSERT_TRUE(bottomBar->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.y, 34, 1e-3);
    ASSERT_TRUE(background->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.y, 0, 1e-3);
    EXPECT_NEAR(hi.y, 960, 1e-3);

    // A shown banner takes its strip from the safe area's bottom: bars stand on it, the banner's own
    // strip stays on the home indicator, and a banner taller than the screen leaves no space.
    UiRect* bannerStrip = place("banner", {0, 0}, {1, 0}, {0.5f, 0}, true);
    bannerStrip->SetUnderBanner(true);
    engine.screen.bannerHeight = 100;
    run.Frame();
    ASSERT_TRUE(bottomBar->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.y, 34 + 100, 1e-3);
    ASSERT_TRUE(bannerStrip->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.y, 34, 1e-3);
    ASSERT_TRUE(topBar->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.y, 960 - 47, 1e-3);
    engine.screen.bannerHeight = 5000;
    run.Frame();
    ASSERT_TRUE(bottomBar->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.y, 960 - 47, 1e-3);

    engine.screen = {540, 960, 1.0f, {400, 0, 400, 0}};
    run.Frame();
    ASSERT_TRUE(topBar->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.x - lo.x, 0, 1e-3);
    EXPECT_NEAR(lo.x, 400, 1e-3);
}

// A panel with a wide placement moves and resizes when the screen turns on its side and back; a
// move made by code is kept in both, and an element without one stays as set.
TEST_F(UiTest, AWideScreenTakesTheWidePlacement) {
    auto* panel = canvas->CreateChild("panel")->AddComponent<UiRect>(glm::vec2(400, 1200));
    UiRect::Wide wide;
    wide.anchorMin = wide.anchorMax = wide.pivot = glm::vec2(1, 0.5f);
    wide.sizeDelta = glm::vec2(800, 600);
    wide.shift = glm::vec2(-50, 20);
    wide.safeArea = true;
    panel->SetWidePlacement(wide);
    auto* plain = canvas->CreateChild("plain")->AddComponent<UiRect>(glm::vec2(100, 100));
    panel->GetNode().SetLocalPosition({0, 30, 0});
    glm::vec2 lo, hi;
    engine.screen = {1080, 1920, 1.0f, {}};
    run.Frame();
    ASSERT_TRUE(panel->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.x, 340, 1e-3);
    EXPECT_NEAR(hi.y, 960 + 30 + 600, 1e-3);

    engine.screen = {1920, 1080, 1.0f, {0, 0, 40, 0}};  // the canvas is 1920x1080 units here too
    run.Frame();
    ASSERT_TRUE(panel->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.x, 1920 - 40 - 50, 1e-3);
    EXPECT_NEAR(hi.x - lo.x, 800, 1e-3);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 540 + 20 + 30, 1e-3);
    ASSERT_TRUE(plain->ScreenRect(lo, hi));
    EXPECT_NEAR(lo.x, 910, 1e-3);

    engine.screen = {1080, 1920, 1.0f, {}};
    run.Frame();
    ASSERT_TRUE(panel->ScreenRect(lo, hi));
    EXPECT_NEAR(hi.x - lo.x, 400, 1e-3);
    EXPECT_NEAR(lo.x, 340, 1e-3);
}

// Four rows in a tall list stand in one column; in a list too short for them they wrap into
// columns side by side, each starting at the top.
TEST_F(UiTest, AStackTooShortForItsRowsWrapsThemIntoColumns) {
    auto* listRect = canvas->CreateChild("list")->AddComponent<UiRect>(glm::vec2(860, 1100));
    Node& list = listRect->GetNode();
    auto* stack = list.AddComponent<VerticalStack>();
    stack->spacing = 30.0f;
    for (int i = 0; i < 4; ++i) list.CreateChild("row")->AddComponent<UiRect>(glm::vec2(860, 230));
    engine.screen = {1080, 1920, 1.0f, {}};
    run.Frame();
    run.Frame();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Child(i)->LocalPosition(), glm::vec3(0, -260.0f * float(i), 0));

    listRect->SetSizeDelta({1750, 500});
    run.Frame();
    run.Frame();
    const glm::vec3 expected[] = {{-445, 0, 0}, {-445, -260, 0}, {445, 0, 0}, {445, -260, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Child(i)->LocalPosition(), expected[i]) << i;
}

TEST_F(UiTest, ClicksGoToTheTopmostInteractableButton) {
    Node* back = Element(canvas, "back", {0, 0}, {600, 600});
    auto* backBtn = back->AddComponent<Button>();
    Node* front = Element(canvas, "front", {0, 0}, {200, 200});
    Node* label = front->CreateChild("label");
    label->AddComponent<UiRect>(glm::vec2(100, 50));
    label->AddComponent<Image>();  // a raycast child: clicks still reach the button above it
    auto* frontBtn = front->AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    backBtn->AddListener([&] { ++backClicks; });
    frontBtn->AddListener([&] { ++frontClicks; });
    run.Frame();

    auto under = engine.events.ElementsUnder({540, 960});
    ASSERT_EQ(under.size(), 3u);
    EXPECT_EQ(under[0], label);
    EXPECT_EQ(under[1], front);

    run.Tap({540, 960});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    EXPECT_EQ(engine.events.Selected(), front);

    frontBtn->interactable = false;
    run.Tap({540, 960});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);  // a disabled button still covers what is below it

    run.Tap({540 + 250, 960});
    EXPECT_EQ(backClicks, 1);

    // Pressed on one button and released on another: no click.
    frontBtn->interactable = true;
    run.Press({540 + 250, 960});
    run.Release({540, 960});
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);

    front->SetActive(false);
    EXPECT_EQ(engine.events.ElementsUnder({540, 960}).front(), back);
}

}  // namespace
}  // namespace sn::test
