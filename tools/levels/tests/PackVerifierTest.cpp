/*
 * Tests the verifier on real packs: the fixture generates three small levels in a directory of its
 * own, and a test then damages or edits files there before running VerifyPack. The verifier
 * returns the number of faulty levels and fills one report a level, with level n at index n - 1.
 * Most cases touch only level 2, so its neighbours show that one bad file does not spoil the
 * reports of the others.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "levels/LevelGenerator.h"
#include "levels/PackVerifier.h"

namespace sn::levels {

using namespace sn::rules;
namespace {

class PackVerifierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Named after the running test, so tests do not see each other's damaged files.
        dir_ = ::testing::TempDir() + "pack_verifier_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        DifficultyCurve curve;
        CurveStep step;
        step.colours = 3;
        step.candidates = 5;
        // The same step three times still gives different deals, because the level number takes
        // part in the generation.
        curve.steps = {step, step, step};
        ASSERT_TRUE(GeneratePack(3, curve, dir_, 1, 3, nullptr).Ok());
    }

    std::string Path(int level) const { return dir_ + "/" + std::to_string(level) + ".json"; }

    void Write(int level, const std::string& text) const {
        std::ofstream out(Path(level), std::ios::binary | std::ios::trunc);
        out << text;
    }

    LevelFile Read(int level) const {
        LevelFile file;
        EXPECT_TRUE(ReadLevelFile(Path(level), ReadMode::Strict, file).Ok());
        return file;
    }

    // The one fault of a pack with level 2 changed.
    std::string FaultOfLevelTwo() {
        // Levels 1 and 3 must be untouched when this is called, since exactly one fault is
        // expected.
        std::vector<LevelReport> reports;
        int faults = VerifyPack(dir_, 3, solver_, reports);
        EXPECT_EQ(faults, 1);
        EXPECT_TRUE(reports[0].Ok());
        EXPECT_TRUE(reports[2].Ok());
        return reports[1].fault;
    }

    std::string dir_;
    Solver solver_;
};

TEST_F(PackVerifierTest, GeneratedPackPasses) {
    std::vector<LevelReport> reports;
    EXPECT_EQ(VerifyPack(dir_, 3, solver_, reports), 0);
    ASSERT_EQ(reports.size(), 3u);
    for (const LevelReport& r : reports) {
        EXPECT_TRUE(r.Ok()) << r.fault;
        EXPECT_TRUE(r.note.empty()) << r.note;
        EXPECT_EQ(r.colours, 3);
        EXPECT_GT(r.optimalMoves, 0);
    }
    // A level missing from the end of the pack is a fault of its own.
    EXPECT_EQ(VerifyPack(dir_, 4, solver_, reports), 1);
    EXPECT_EQ(reports[3].fault, Path(4) + ": cannot be read");
}

TEST_F(PackVerifierTest, EachFaultNamesTheFile) {
    std::filesystem::remove(Path(2));
    EXPECT_EQ(FaultOfLevelTwo(), Path(2) + ": cannot be read");

    Write(2, "{\"level\": 2, ");
    EXPECT_NE(FaultOfLevelTwo().find(Path(2) + ": not valid JSON"), std::string::npos);

    // A valid level under the wrong file name: only the number inside gives it away.
    LevelFile wrongNumber = Read(1);
    Write(2, FormatLevelJson(wrongNumber));
    EXPECT_EQ(FaultOfLevelTwo(), Path(2) + ": field \"level\" is 1, the file is level 2");

    LevelFile level = Read(3);
    // The number has to match the file name, or that fault would be reported and the wrong move
    // count would stay untested.
    level.level = 2;
    level.optimalMoves += 1;
    Write(2, FormatLevelJson(level));
    EXPECT_NE(FaultOfLevelTwo().find("records " + std::to_string(level.optimalMoves) + " optimal moves"),
              std::string::npos);

    // Starts again from level 3 on disk, which drops the raised move count of the case before.
    level = Read(3);
    level.level = 2;
    level.floors.pop_back();  // both empty floors gone: nothing can move
    level.floors.pop_back();
    Write(2, FormatLevelJson(level));
    EXPECT_EQ(FaultOfLevelTwo(), Path(2) + ": cannot be won without a spare floor");

    level = Read(3);
    level.level = 2;
    level.floors[0][0] = "Mauve";
    Write(2, FormatLevelJson(level));
    EXPECT_NE(FaultOfLevelTwo().find("unknown colour tag \"Mauve\""), std::string::npos);
}

TEST_F(PackVerifierTest, OtherStateCountIsOnlyANote) {
    LevelFile level = Read(2);
    // The move count stays right. A different number of explored states does not make the level
    // wrong, so it goes into the note and leaves the fault count at 0.
    level.statesExplored += 5;
    Write(2, FormatLevelJson(level));
    std::vector<LevelReport> reports;
    EXPECT_EQ(VerifyPack(dir_, 3, solver_, reports), 0);
    EXPECT_NE(reports[1].note.find("records"), std::string::npos);
}

}  // namespace
}  // namespace sn::levels
