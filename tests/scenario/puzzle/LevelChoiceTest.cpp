#include "PuzzleFixture.h"

namespace sn::test {
namespace {

// A play-testing level belongs to the game scene it was registered with: the stored level is
// untouched, and another engine of the same process (a test, a bench) plays its stored level.
TEST_F(PuzzleTest, AForcedLevelPlaysInItsSceneOnly) {
    content::RegisterLevel(engine, Board(1, {{"red", "red", "red", "red"}, {}, {}}));
    content::RegisterLevel(engine, Board(7, {{"red", "red", "red", "red"}, {}, {}, {}, {}}));
    engine.Prefs().SetInt("nowLevel", 1);
    {
        Engine forced;
        HeadlessRunner forcedRun{forced, 1080, 1920};
        forced.SetStores(std::make_unique<PreferenceStore>(std::make_unique<MemoryBackend>()),
                         std::make_unique<SaveStore>(std::make_unique<MemoryBackend>()));
        forced.app.assetsDir = engine.app.assetsDir;
        content::RegisterGameTemplates(forced, "");
        content::RegisterLevel(forced, Board(1, {{"red", "red", "red", "red"}, {}, {}}));
        content::RegisterLevel(forced, Board(7, {{"red", "red", "red", "red"}, {}, {}, {}, {}}));
        forced.Prefs().SetInt("nowLevel", 1);
        content::RegisterGameScene(forced, 7);
        ASSERT_TRUE(forced.scenes.LoadNow(2));
        forcedRun.Frame();
        EXPECT_EQ(gc().floor.size(), 5u);
        EXPECT_EQ(forced.Prefs().GetInt("nowLevel", 0), 1);
    }
    ASSERT_TRUE(engine.scenes.LoadNow(2));
    run.Frame();
    EXPECT_EQ(gc().floor.size(), 3u);
}

}  // namespace
}  // namespace sn::test
