// Every shipped level played to its win through the real game scene, with taps at screen points,
// following the level tool's shortest solution.
#include <fmt/format.h>

#include "../puzzle/PuzzleFixture.h"
#include "rules/LevelFile.h"
#include "rules/Solver.h"

namespace sn::test {
namespace {

struct PackTest : PuzzleTest {
    void SetUp() override {
        PuzzleTest::SetUp();
        content::RegisterGameTemplates(engine, engine.app.assetsDir + "/levels");
    }
};

TEST_F(PackTest, EveryLevelCanBePlayedToItsWin) {
    rules::Solver solver;
    for (int n = 1; n <= 55; ++n) {
        SCOPED_TRACE(fmt::format("level {}", n));
        const std::string path = fmt::format("{}/levels/{}.json", engine.app.assetsDir, n);
        rules::LevelFile file;
        const rules::Status read = rules::ReadLevelFile(path, rules::ReadMode::Strict, file);
        ASSERT_TRUE(read.Ok()) << read.Error();
        rules::Deal deal;
        ASSERT_TRUE(rules::LevelDeal(file, deal).Ok());
        rules::SolveResult solution = solver.Solve(deal);
        ASSERT_TRUE(solution.Solved());

        engine.Prefs().SetInt("nowLevel", n);
        engine.Prefs().SetInt("Novice", 1);
        ASSERT_TRUE(engine.scenes.LoadNow(2));
        run.Frame();
        ASSERT_NE(GameControl::instance, nullptr);
        ASSERT_EQ(gc().floor.size(), deal.floors.size());
        for (const rules::Move& m : solution.moves) {
            TapFloor(m.from);
            Settle();
            TapFloor(m.to);
            Settle();
        }
        run.Seconds(3.5);  // the last merge, its figure and the win check
        EXPECT_TRUE(gc().HasWon());
        EXPECT_EQ(gc().synthesisCount, gc().winNum);
        EXPECT_TRUE(ui().panel->GetNode().ActiveSelf());
    }
}

}  // namespace
}  // namespace sn::test
