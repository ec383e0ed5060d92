/*
 * Checks the level file format from three sides: the text form, the rules a level must meet, and
 * the file access around them. Sample() is the valid level that the tests start from: they format
 * it and read it back, or spoil one aspect of a copy and look for the matching words in the error.
 * Parse errors concern the shape of the JSON, while CheckLevel judges a level that is already in
 * memory, so each has its own table of faults. The layout test ties the column, row and hand
 * helpers to what CheckLevel accepts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "rules/LevelFile.h"

namespace sn::levels {

using namespace sn::rules;
namespace {

// Valid under CheckLevel, and the fault tables depend on its details. Red and Blue have four
// pieces each, enough to fill one floor per colour. Floors 1 and 2 are full but mixed, so neither
// starts complete, and floors 3 and 4 are empty.
LevelFile Sample() {
    LevelFile level;
    level.level = 12;
    level.layerNum = 4;
    level.winNum = 2;
    level.rows = 4;
    level.point = {-1.2, -0.4, 0.4, 1.2};
    level.floors = {{"Red", "Blue", "Red", "Blue"}, {"Blue", "Red", "Blue", "Red"}, {}, {}};
    level.hand = std::array<double, 3>{-1.2, 0.51, -1.15};
    level.optimalMoves = 7;
    level.statesExplored = 31;
    return level;
}

TEST(LevelFile, WritesStableTextThatReadsBack) {
    const std::string text = FormatLevelJson(Sample());
    // Compared as a whole, so key order, two-space indents, one floor per line, short numbers such
    // as 0.51 and the final newline are all part of the format.
    EXPECT_EQ(text,
              "{\n"
              "  \"level\": 12,\n"
              "  \"layerNum\": 4,\n"
              "  \"winNum\": 2,\n"
              "  \"rows\": 4,\n"
              "  \"point\": [-1.2, -0.4, 0.4, 1.2],\n"
              "  \"floors\": [\n"
              "    [\"Red\", \"Blue\", \"Red\", \"Blue\"],\n"
              "    [\"Blue\", \"Red\", \"Blue\", \"Red\"],\n"
              "    [],\n"
              "    []\n"
              "  ],\n"
              "  \"hand\": [-1.2, 0.51, -1.15],\n"
              "  \"optimalMoves\": 7,\n"
              "  \"statesExplored\": 31\n"
              "}\n");
    LevelFile back;
    ASSERT_TRUE(ParseLevelJson(text, "12.json", ReadMode::Strict, back).Ok());
    EXPECT_EQ(back, Sample());

    // The hand is optional even in strict mode. Since `back` still holds the hand from the parse
    // above, equality here also requires the parser to clear a field that the text leaves out.
    LevelFile noHand = Sample();
    noHand.hand.reset();
    ASSERT_TRUE(ParseLevelJson(FormatLevelJson(noHand), "12.json", ReadMode::Strict, back).Ok());
    EXPECT_EQ(back, noHand);
}

TEST(LevelFile, ParseNamesTheSourceAndTheFault) {
    using nlohmann::json;
    const json good = json::parse(FormatLevelJson(Sample()));
    // Each text is looked for inside the error, so it need not be the whole message. The first one
    // includes the file name to pin the prefix as well.
    const std::vector<std::pair<std::function<void(json&)>, const char*>> cases = {
        {[](json& j) { j.erase("rows"); }, "12.json: field \"rows\": missing"},
        {[](json& j) { j["rows"] = "4"; }, "field \"rows\": expected an integer"},
        {[](json& j) { j["layerNum"] = 0; }, "field \"layerNum\": expected an integer from 1 to 7"},
        {[](json& j) {
             // Entries of point are counted from 0 in messages: the string is the second value and
             // is reported as entry 1.
             j["point"] = {1, "x"};
         },
         "field \"point\": entry 1: expected a number"},
        {[](json& j) { j["floors"] = json::object(); }, "field \"floors\": expected an array of floors"},
        {[](json& j) {
             // Floors are counted from 1 in messages, unlike point entries: index 1 is reported as
             // floor 2.
             j["floors"][1] = {"Red", 3};
         },
         "floor 2 must be an array of colour tags"},
        {[](json& j) {
             j["hand"] = {1, 2};
         },
         "field \"hand\": expected 3 entries, found 2"},
        {[](json& j) { j["statesExplored"] = -1; }, "field \"statesExplored\": expected an integer from 0"},
        {[](json& j) { j["extra"] = 1; }, "field \"extra\": unknown field"},
        {[](json& j) { j = json::array(); }, "the level must be a JSON object"},
    };
    for (const auto& [mutate, message] : cases) {
        // A fresh copy for each case keeps one edit from causing the next case's error.
        json j = good;
        mutate(j);
        LevelFile out;
        Status status = ParseLevelJson(j.dump(), "12.json", ReadMode::Strict, out);
        EXPECT_FALSE(status.Ok()) << message;
        EXPECT_NE(status.Error().find(message), std::string::npos) << status.Error();
    }
    LevelFile out;
    Status broken = ParseLevelJson("{\n  \"level\": 1,\n  \"rows\": ]\n}", "1.json", ReadMode::Strict, out);
    EXPECT_NE(broken.Error().find("1.json: not valid JSON"), std::string::npos) << broken.Error();
    EXPECT_NE(broken.Error().find("line 3"), std::string::npos) << broken.Error();
}

TEST(LevelFile, CheckNamesTheFault) {
    // Some edits break more than one rule, and the text tells which fault must be reported. A
    // fifth Red on floor 1 also gives Red five pieces, yet the error must mention the capacity.
    // Moving point[2] to -0.1 leaves a gap of 0.3 after -0.4, below the required 0.55.
    const std::vector<std::pair<std::function<void(LevelFile&)>, const char*>> cases = {
        {[](LevelFile& l) { l.floors[0][0] = "Teal"; }, "floor 1: unknown colour tag \"Teal\""},
        {[](LevelFile& l) { l.winNum = 3; }, "winNum is 3 but the board holds 2 colours"},
        {[](LevelFile& l) { l.floors[2] = {"Green"}; }, "colour \"Green\" has 1 pieces"},
        {[](LevelFile& l) { l.floors[0].push_back("Red"); }, "floor 1 holds 5 pieces, over the capacity 4"},
        {[](LevelFile& l) {
             // Both floors are swapped together so that each colour keeps its four pieces;
             // otherwise the piece count would be wrong too.
             l.floors[0] = {"Red", "Red", "Red", "Red"};
             l.floors[1] = {"Blue", "Blue", "Blue", "Blue"};
         },
         "floor 1 starts full of one colour"},
        {[](LevelFile& l) { l.point.pop_back(); }, "point has 3 entries but rows is 4"},
        {[](LevelFile& l) {
             l.rows = 6;
             // Six matching points keep the entry count right, which leaves the number of columns
             // as the fault.
             l.point = ColumnPoints(6);
         },
         "rows is 6"},
        {[](LevelFile& l) {
             l.rows = 1;
             l.point = {0};
             // Sample has four floors; the added empty one makes five rows when only one floor
             // stands in each.
             l.floors.resize(5);
         },
         "5 floors at 1 a row make 5 rows"},
        {[](LevelFile& l) { l.point[3] = 1.5; }, "point[3] = 1.5 is off screen"},
        {[](LevelFile& l) { l.point[2] = -0.1; }, "point[1] and point[2] are closer than 0.55"},
    };
    // The unedited sample must pass first, or the failures below would prove nothing about the
    // edits.
    ASSERT_TRUE(CheckLevel(Sample()).Ok()) << CheckLevel(Sample()).Error();
    for (const auto& [mutate, message] : cases) {
        LevelFile level = Sample();
        mutate(level);
        Status status = CheckLevel(level);
        EXPECT_FALSE(status.Ok()) << message;
        EXPECT_NE(status.Error().find(message), std::string::npos) << status.Error();
    }
}

TEST(LevelFile, ReadAndWriteNameThePath) {
    // The process id keeps test runs that share a temp directory out of each other's files.
    const std::string dir = fmt::format("{}levelfile_test_{}", ::testing::TempDir(), getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/12.json";
    ASSERT_TRUE(WriteLevelFile(path, Sample()).Ok());
    LevelFile back;
    ASSERT_TRUE(ReadLevelFile(path, ReadMode::Strict, back).Ok());
    EXPECT_EQ(back, Sample());
    // A successful write must leave no temporary file beside the level.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    Status missing = ReadLevelFile(dir + "/99.json", ReadMode::Strict, back);
    EXPECT_EQ(missing.Error(), dir + "/99.json: cannot be read");
    // The parent directories do not exist, and the writer must report that instead of creating
    // them.
    Status unwritable = WriteLevelFile(dir + "/no/such/dir/1.json", Sample());
    EXPECT_FALSE(unwritable.Ok());
    EXPECT_NE(unwritable.Error().find("1.json: cannot be written"), std::string::npos);

    // Only regular files are read: a FIFO would block the reader until something wrote to it.
    ASSERT_EQ(mkfifo((dir + "/6.json").c_str(), 0600), 0);
    EXPECT_EQ(ReadLevelFile(dir + "/6.json", ReadMode::Strict, back).Error(),
              dir + "/6.json: is not a regular file");
    // A directory exists at the path too, so existence alone must not be enough for the reader.
    std::filesystem::create_directory(dir + "/7.json");
    EXPECT_EQ(ReadLevelFile(dir + "/7.json", ReadMode::Strict, back).Error(),
              dir + "/7.json: is not a regular file");
    std::filesystem::remove_all(dir);
}

TEST(LevelFile, LayoutFitsAPhoneHeldUpright) {
    for (int rows = 1; rows <= kMaxColumns; ++rows) {
        LevelFile level = Sample();
        level.rows = rows;
        level.point = ColumnPoints(rows);
        level.floors = {{"Red", "Red", "Blue", "Blue"}, {"Blue", "Blue", "Red", "Red"}};
        // At least two floors, so that the filled ones are never cut off, and at least one for
        // each column. With rows = 1 this gives two floors in two rows.
        level.floors.resize(static_cast<size_t>(std::max(2, rows)));
        EXPECT_TRUE(CheckLevel(level).Ok()) << rows << ": " << CheckLevel(level).Error();
    }
    LevelFile largest = Sample();
    largest.rows = kMaxColumns;
    largest.point = ColumnPoints(kMaxColumns);
    // A completely filled grid is still allowed; the single floor added below starts another row
    // and must be refused.
    largest.floors.resize(size_t(kMaxColumns) * kMaxRows);
    EXPECT_TRUE(CheckLevel(largest).Ok()) << CheckLevel(largest).Error();
    largest.floors.emplace_back();
    EXPECT_FALSE(CheckLevel(largest).Ok());
    // A partly filled row counts as a whole one: 14 floors at 5 a row stand as 5, 5 and 4. Three
    // floors at 3 a row fill exactly one.
    EXPECT_EQ(RowCount(14, 5), 3);
    EXPECT_EQ(RowCount(3, 3), 1);
    // One row stands where the guide's hand moves after the first lift.
    const auto hand = HandOverFirstFloor(ColumnPoints(3).front(), 3, 3);
    EXPECT_DOUBLE_EQ(hand[0], -1.1);
    EXPECT_DOUBLE_EQ(hand[1], 0.51);
    EXPECT_DOUBLE_EQ(hand[2], -1.15);
    // 14 floors at 5 a row make three rows. The two beyond the first add 1.25 each to the one-row
    // value, giving 1.35.
    EXPECT_DOUBLE_EQ(HandOverFirstFloor(ColumnPoints(5).front(), 14, 5)[2], -1.15 + 2 * 1.25);
}

}  // namespace
}  // namespace sn::levels
