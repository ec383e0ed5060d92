// The game and the level tool take a level file through one reader and one check: whatever the
// tool's verify refuses, the game refuses too, with one log line and its fallback level.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "content/LevelData.h"
#include "engine/core/Log.h"
#include "rules/LevelFile.h"
#include "rules/TextFile.h"

namespace sn::test {
namespace {

using nlohmann::json;

// Gives each test an empty directory in which it puts its own 6.json, so the strict reader and the
// game's loader can be pointed at the same file. The shipped text is only read, and serves as the
// valid base for edits.
struct LevelReadTest : ::testing::Test {
    std::string dir;
    std::string shipped;  // the text of the shipped level 6

    void SetUp() override {
        dir = fmt::format("{}level_read_{}", ::testing::TempDir(), getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // A fatal failure here makes gtest skip the test body, so no test runs on an empty
        // `shipped`.
        ASSERT_TRUE(rules::ReadTextFile(test::SourcePath("assets/levels/6.json"), shipped).Ok());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary, destroyed at the end of the statement. That flushes and closes
    // the file before anything reads it.
    void Write(const std::string& text) const { std::ofstream(dir + "/6.json", std::ios::trunc) << text; }

    // The game's answer: the level, or none with the warnings it logged.
    std::optional<rules::LevelFile> GameLoad(std::vector<std::string>& warnings) const {
        // The sink refers to the caller's vector, so it must be removed before this returns; a
        // later log line could otherwise write to a vector that is gone.
        SetLogSink([&](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warn) warnings.emplace_back(m);
        });
        auto level = content::LoadLevelFile(dir, 6);
        SetLogSink({});
        return level;
    }
};

TEST_F(LevelReadTest, WhatVerifyRefusesTheGameRefusesWithOneLine) {
    const json good = json::parse(shipped);
    auto edited = [&](const std::function<void(json&)>& edit) {
        json j = good;
        edit(j);
        return j.dump(2);
    };
    struct Case {
        std::string text;
        const char* fault;
    };
    // The repeated key is built as text because a json object keeps one value per key, so an edit
    // and dump could not produce it. Cutting the shipped text in half leaves its outer brace
    // unclosed.
    const std::vector<Case> cases = {
        // A level that could never be won: one merge more than it has colours.
        {edited([](json& j) { j["winNum"] = 5; }), "winNum is 5 but the board holds 4 colours"},
        {edited([](json& j) { j["floors"][0][0] = "Teal"; }), "unknown colour tag \"Teal\""},
        {edited([](json& j) {
             // The new floors hold four each of Red, Blue and Green, so winNum becomes 3 to match.
             // That leaves the full red floor as the fault.
             j["winNum"] = 3;
             // The empty floor is spelled json::array() because empty braces do not produce an
             // empty array in this library.
             j["floors"] = {{"Red", "Red", "Red", "Red"},
                            {"Blue", "Blue", "Blue", "Green"},
                            {"Green", "Green", "Green", "Blue"},
                            json::array()};
         }),
         "floor 1 starts full of one colour"},
        {edited([](json& j) { j["layerNum"] = 8; }), "field \"layerNum\": expected an integer from 1 to 7"},
        // Once the game registered this board as level 7, over the real one.
        {edited([](json& j) { j["level"] = 7; }), "field \"level\" is 7, the file is level 6"},
        {"{\"level\": 7,\n" + shipped.substr(1), "field \"level\" is given twice"},
        {shipped.substr(0, shipped.size() / 2), "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Write(c.text);
        // Lenient mode is no way around these faults: both modes must name the same one.
        for (rules::ReadMode mode : {rules::ReadMode::Strict, rules::ReadMode::Lenient}) {
            rules::LevelFile level;
            const rules::Status status = rules::ReadPackLevel(dir, 6, mode, level);
            EXPECT_NE(status.Error().find(c.fault), std::string::npos) << status.Error();
        }
        // Declared inside the loop, so the count of one holds for each case. The size is asserted
        // before warnings[0] is used, since an empty vector has no such element.
        std::vector<std::string> warnings;
        EXPECT_FALSE(GameLoad(warnings));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(dir + "/6.json: "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.fault), std::string::npos) << warnings[0];
    }
}

TEST_F(LevelReadTest, TheGameReadsWithoutTheToolsFiguresTheToolDoesNot) {
    json j = json::parse(shipped);
    j.erase("optimalMoves");
    j.erase("statesExplored");
    // An unknown field on top of the two absent ones: the game must tolerate both kinds of
    // difference, and without a warning.
    j["note"] = "hand-made";
    Write(j.dump(2));
    rules::LevelFile level;
    EXPECT_NE(rules::ReadPackLevel(dir, 6, rules::ReadMode::Strict, level)
                  .Error()
                  .find("\"optimalMoves\": missing"),
              std::string::npos);
    std::vector<std::string> warnings;
    const auto loaded = GameLoad(warnings);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(loaded->floors.size(), 6u);

    // The untouched file passes the strict read, so the refusal above came from the edits.
    Write(shipped);
    EXPECT_TRUE(rules::ReadPackLevel(dir, 6, rules::ReadMode::Strict, level).Ok());
}

TEST_F(LevelReadTest, AFifoInPlaceOfALevelIsRefusedAtOnce) {
    // Nothing ever writes to this FIFO, so a loader that opened it for reading in the usual
    // blocking way would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((dir + "/6.json").c_str(), 0600), 0);
    std::vector<std::string> warnings;
    EXPECT_FALSE(GameLoad(warnings));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], dir + "/6.json: is not a regular file");
}

}  // namespace
}  // namespace sn::test
