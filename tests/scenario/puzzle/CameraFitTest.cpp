/*
 * Checks that the game camera shows the whole of a large board on each screen shape tried. The
 * tests change the engine's screen size directly, let a frame pass so that the camera can refit,
 * and project the edges of each floor to pixels. An upright 1080x1920 screen is also held to an
 * exact camera size.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PuzzleFixture.h"

namespace sn::test {
namespace {

// Thirteen floors in rows of five, as the largest boards have them.
std::vector<std::vector<std::string>> WideBoard() {
    std::vector<std::vector<std::string>> floors(13);
    const char* colours[] = {"Red", "Blue", "Green", "Yellow"};
    // Eleven floors hold four pieces each and the last two stay empty. The colours shift by one
    // from floor to floor, so no floor is of a single colour: floor 1 is Blue, Green, Yellow, Red.
    for (int i = 0; i < 11; ++i)
        for (int k = 0; k < 4; ++k) floors[size_t(i)].push_back(colours[(i + k) % 4]);
    return floors;
}

// Each floor's plate, edge to edge, well inside the screen.
void ExpectEveryFloorOnScreen(PuzzleTest& t, const char* shape) {
    const float w = float(t.engine.screen.width), h = float(t.engine.screen.height);
    // Two hundredths of the shorter side: 21.6 pixels at 1080x1920.
    const float margin = 0.02f * std::min(w, h);
    const Camera& cam = *t.engine.MainCamera();
    for (int i = 0; i < int(t.gc().floor.size()); ++i) {
        const glm::vec3 at = t.Floor(i)->Position() + glm::vec3(0.0f, 0.25f, 0.0f);
        for (float dx : {-0.3f, 0.3f}) {
            const glm::vec3 p = cam.WorldToScreenPoint(at + glm::vec3(dx, 0.0f, 0.0f));
            EXPECT_TRUE(p.x > margin && p.x < w - margin && p.y > margin && p.y < h - margin)
                << shape << ": floor " << i << " reaches " << p.x << "," << p.y << " of " << w << "x" << h;
        }
    }
}

void Resize(PuzzleTest& t, int w, int h) {
    t.engine.screen.width = w;
    t.engine.screen.height = h;
}

TEST_F(PuzzleTest, UprightScreensKeepTheBoardsFullWidth) {
    Play(WideBoard(), 11, 5);
    ASSERT_EQ(gc().floor.size(), 13u);
    // Half-height 1.68 x height / width.
    EXPECT_FLOAT_EQ(engine.MainCamera()->orthographicSize, 1.68f * 1920.0f / 1080.0f);
    ExpectEveryFloorOnScreen(*this, "upright");
}

TEST_F(PuzzleTest, TheCameraKeepsEveryFloorOnScreenThroughTurnsAndResizes) {
    // Started on its side, then turned: the fit follows every new shape.
    Resize(*this, 1920, 1080);
    Play(WideBoard(), 11, 5);
    ExpectEveryFloorOnScreen(*this, "started on its side");
    const struct {
        int w, h;
        const char* shape;
    } shapes[] = {{1080, 2400, "a narrow phone upright"},
                  {2400, 1080, "on its side again"},
                  {1536, 2048, "a tablet"},
                  {1080, 1920, "9:16"}};
    for (const auto& s : shapes) {
        Resize(*this, s.w, s.h);
        // The camera refits as a frame runs, so one must pass before the points are projected.
        run.Frame();
        ExpectEveryFloorOnScreen(*this, s.shape);
    }
}

}  // namespace
}  // namespace sn::test
