/*
 * Tests how levels are made, from a single curve step up to a written pack. A step gives the shape
 * and difficulty, LevelGenerator turns it into a LevelFile, and the checks compare the formatted
 * JSON or solve the level again. Repeatability is the thread through these tests: seed, level
 * number and step together fix the text of a level, whatever else the generator has done. The
 * curve tests cover the built-in steps and the faults reported when a curve is parsed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "levels/DifficultyCurve.h"
#include "levels/LevelGenerator.h"

namespace sn::levels {

using namespace sn::rules;
namespace {

// A floors value of 0 stands for as many filled floors as colours; empty ones are added on top.
// Fields not set here keep the defaults of CurveStep.
CurveStep Step(int colours, int floors, int empty, double pick) {
    CurveStep step;
    step.colours = colours;
    step.floors = floors;
    step.empty = empty;
    step.pick = pick;
    step.candidates = 12;
    return step;
}

// Builds a new generator on each call, so no state carries over between levels. It uses EXPECT
// because a gtest ASSERT cannot be used in a function that returns a value.
std::string Generated(uint64_t seed, int level, const CurveStep& step) {
    LevelFile file;
    Status status = LevelGenerator(seed).Generate(level, step, file);
    EXPECT_TRUE(status.Ok()) << status.Error();
    return FormatLevelJson(file);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelGenerator, SameSeedSameLevelWhateverWasMadeBefore) {
    const CurveStep step = Step(6, 0, 2, 0.5);
    const std::string alone = Generated(42, 9, step);
    EXPECT_EQ(Generated(42, 9, step), alone);

    // A generator that has already made other levels deals level 9 the same way.
    LevelGenerator busy(42);
    LevelFile scratch;
    ASSERT_TRUE(busy.Generate(3, Step(4, 0, 2, 0.2), scratch).Ok());
    // Overwrites the level 3 result in scratch, so the comparison below sees level 9 alone.
    ASSERT_TRUE(busy.Generate(9, step, scratch).Ok());
    EXPECT_EQ(FormatLevelJson(scratch), alone);

    // Changing just the seed, or just the level number, must change the text; otherwise the levels
    // of a pack that share a step would come out alike.
    EXPECT_NE(Generated(43, 9, step), alone);
    EXPECT_NE(Generated(42, 10, step), alone);
}

TEST(LevelGenerator, LevelsAreValidAndRecordTheSolver) {
    const CurveStep steps[] = {Step(3, 4, 1, 0.5), Step(7, 0, 2, 0.8), Step(12, 0, 2, 0.5),
                               Step(10, 11, 1, 0.5)};
    Solver solver;
    int level = 1;
    for (const CurveStep& step : steps) {
        LevelFile file;
        ASSERT_TRUE(LevelGenerator(7).Generate(level, step, file).Ok());
        EXPECT_TRUE(CheckLevel(file).Ok()) << CheckLevel(file).Error();
        EXPECT_EQ(file.level, level);
        EXPECT_EQ(file.winNum, step.colours);
        // Step(3, 4, 1) gives 4 + 1 = 5 floors, and Step(7, 0, 2) falls back to the colours for 7
        // + 2 = 9.
        EXPECT_EQ(static_cast<int>(file.floors.size()),
                  (step.floors ? step.floors : step.colours) + step.empty);
        ASSERT_TRUE(file.hand.has_value());
        EXPECT_DOUBLE_EQ((*file.hand)[0], file.point.front());
        Deal deal;
        ASSERT_TRUE(LevelDeal(file, deal).Ok());
        // Solves the deal again from the finished file. Both the move count and the number of
        // explored states must match, so the search has to be deterministic even when one solver
        // is reused across deals.
        SolveResult result = solver.Solve(deal);
        ASSERT_TRUE(result.Solved());
        EXPECT_EQ(file.optimalMoves, result.MoveCount());
        EXPECT_EQ(static_cast<uint64_t>(file.statesExplored), result.statesExplored);
        ++level;
    }
}

TEST(LevelGenerator, PickRunsFromEasiestToHardest) {
    CurveStep easy = Step(8, 0, 2, 0.0);
    CurveStep hard = Step(8, 0, 2, 1.0);
    LevelFile a, b;
    ASSERT_TRUE(LevelGenerator(5).Generate(20, easy, a).Ok());
    // Seed, level number and shape equal those of the easy level, which leaves pick as the only
    // input that differs.
    ASSERT_TRUE(LevelGenerator(5).Generate(20, hard, b).Ok());
    Deal da, db;
    LevelDeal(a, da);
    LevelDeal(b, db);
    // Difficulty is measured as the moves needed beyond the solver's lower bound, not as the raw
    // move count. When two levels have the same gap, the one with more explored states ranks as
    // harder, and a full tie is accepted.
    const int gapA = a.optimalMoves - Solver::LowerBound(da);
    const int gapB = b.optimalMoves - Solver::LowerBound(db);
    EXPECT_TRUE(gapA < gapB || (gapA == gapB && a.statesExplored <= b.statesExplored))
        << gapA << "/" << a.statesExplored << " vs " << gapB << "/" << b.statesExplored;

    CurveStep capped = Step(3, 3, 2, 1.0);
    capped.maxMoves = 5;
    LevelFile c;
    ASSERT_TRUE(LevelGenerator(5).Generate(3, capped, c).Ok());
    EXPECT_LE(c.optimalMoves, 5);
    capped.maxMoves = 1;  // no deal of three colours is that short
    Status none = LevelGenerator(5).Generate(3, capped, c);
    EXPECT_FALSE(none.Ok());
    EXPECT_NE(none.Error().find("level 3"), std::string::npos) << none.Error();
}

TEST(LevelGenerator, FixedDealIsKept) {
    CurveStep step;
    step.deal = {"0055", "00", "55"};
    LevelFile file;
    ASSERT_TRUE(LevelGenerator(1).Generate(1, step, file).Ok());
    // Colour digit 0 becomes the tag Red and 5 becomes Blue, with floors and pieces kept in the
    // order given.
    EXPECT_EQ(file.floors, (std::vector<std::vector<std::string>>{
                               {"Red", "Red", "Blue", "Blue"}, {"Red", "Red"}, {"Blue", "Blue"}}));
    // The two blues go from the first floor onto the third, then the two reds onto the second: two
    // moves.
    EXPECT_EQ(file.optimalMoves, 2);
    EXPECT_EQ(file.rows, 3);

    // Four pieces of colour 0 fill their floor from the start, which a deal may not do.
    step.deal = {"0000", "-"};
    EXPECT_FALSE(LevelGenerator(1).Generate(1, step, file).Ok());
}

TEST(LevelGenerator, RefusesStepsItCannotDeal) {
    LevelFile file;
    Status status = LevelGenerator(1).Generate(8, Step(13, 0, 2, 0.5), file);
    EXPECT_FALSE(status.Ok());
    EXPECT_NE(status.Error().find("level 8: \"colours\" must lie from 1 to 12"), std::string::npos)
        << status.Error();
    // 12 colours with 9 empty floors make 21 floors, too many for the screen, although 12 colours
    // alone are allowed.
    EXPECT_FALSE(LevelGenerator(1).Generate(8, Step(12, 0, 9, 0.5), file).Ok());  // 21 floors
    EXPECT_FALSE(LevelGenerator(1).Generate(8, Step(4, 0, 2, 1.5), file).Ok());
}

TEST(DifficultyCurve, BuiltInCurveTeachesThenRisesWithinAPhoneScreen) {
    const DifficultyCurve curve = BuiltInCurve();
    ASSERT_EQ(curve.steps.size(), static_cast<size_t>(kPackLevels));
    // Index 1 to 3 covers levels 2 to 4, hence the i + 1 in the message.
    for (size_t i = 1; i < 4; ++i) EXPECT_LE(curve.steps[i].colours, 3) << "level " << i + 1;
    int most = 0;
    for (const CurveStep& step : curve.steps) {
        // A step with a fixed deal takes its floors from that deal, so its counts say nothing
        // about the board.
        if (!step.deal.empty()) continue;
        EXPECT_LE(step.colours, 12);
        EXPECT_LE((step.floors ? step.floors : step.colours) + step.empty, kMaxColumns * kMaxRows);
        most = std::max(most, step.colours);
    }
    EXPECT_EQ(most, 12);
    EXPECT_LT(curve.steps.back().colours, most);  // 55 leads back to 5: no cliff at the end

    DifficultyCurve back;
    ASSERT_TRUE(ParseCurveJson(FormatCurveJson(curve), "curve", back).Ok());
    EXPECT_EQ(back, curve);
}

TEST(DifficultyCurve, ParseNamesTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"[", "curve.json: not valid JSON"},
        {"{}", "an array \"levels\""},
        {"{\"levels\": []}", "\"levels\" is empty"},
        {"{\"levels\": [{\"colours\": 13}]}", "level 1: \"colours\" must be a whole number from 1 to 12"},
        {"{\"levels\": [{}, {\"pick\": 2}]}", "level 2: \"pick\" must be a number from 0 to 1"},
        {"{\"levels\": [{\"colours\": 4, \"floors\": 3}]}", "\"floors\" must lie from 4 to 16"},
        {"{\"levels\": [{\"colours\": 12, \"floors\": 20, \"empty\": 1}]}", "21 floors do not fit"},
        {"{\"levels\": [{\"deal\": [\"0011\", \"01\"]}]}", "colour 0 has 3 pieces"},
        {"{\"levels\": [{\"deal\": [\"CCCX\"]}]}", "\"deal\""},
        {"{\"levels\": [{\"speed\": 1}]}", "unknown field \"speed\""},
    };
    // Faults carry the level number counted from 1. In the text with {} followed by a pick of 2,
    // level 2 is blamed, so an empty object is accepted as a step made of defaults.
    for (const auto& [text, message] : cases) {
        DifficultyCurve curve;
        Status status = ParseCurveJson(text, "curve.json", curve);
        EXPECT_FALSE(status.Ok()) << text;
        EXPECT_NE(status.Error().find(message), std::string::npos) << status.Error();
    }
}

TEST(LevelGenerator, PackWritesOneFilePerLevel) {
    DifficultyCurve curve;
    curve.steps = {Step(2, 2, 1, 0.5), Step(3, 0, 2, 0.5), Step(4, 0, 2, 0.5)};
    const std::string dir = ::testing::TempDir() + "generator_pack";
    // Clears what an earlier run may have left; an old 1.json would fail the check that level 1 is
    // not written.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string log;
    // Asks for levels 2 to 3 of a three-step curve. Level numbers count from 1, so level 2 uses
    // steps[1].
    ASSERT_TRUE(GeneratePack(11, curve, dir, 2, 3, &log).Ok());
    EXPECT_FALSE(std::filesystem::exists(dir + "/1.json"));
    // The file must equal, byte for byte, the level made on its own with the same seed, so part of
    // a pack can be made again without changing the rest.
    EXPECT_EQ(ReadAll(dir + "/2.json"), Generated(11, 2, curve.steps[1]));
    EXPECT_NE(log.find("level  3:  4 colours"), std::string::npos) << log;
    // A range past the curve is refused before level 3 is written again.
    std::filesystem::remove(dir + "/3.json");
    // The curve ends at level 3, so the range 3 to 4 fails as a whole. With 3.json removed
    // beforehand, its absence shows that nothing was written first.
    EXPECT_FALSE(GeneratePack(11, curve, dir, 3, 4, nullptr).Ok());
    EXPECT_FALSE(std::filesystem::exists(dir + "/3.json"));
}

}  // namespace
}  // namespace sn::levels
