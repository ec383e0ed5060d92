#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "content/GameContent.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "rules/LevelFile.h"

namespace sn::content {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A level whose file records the wrong optimalMoves is refused by the level tool's verify with
// one line; the game logs that same line the first time it places the level, and plays it.
TEST(LevelData, AWrongRecordOfOptimalMovesIsLoggedInTheToolsWordsAndTheLevelPlays) {
    std::vector<std::string> warnings;
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level != LogLevel::Info) warnings.emplace_back(m);
    });
    const std::filesystem::path pack = test::SourcePath("assets/levels");
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stacknest-levels-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (int n : {1, 2}) {
        std::string text = ReadAll(pack / (std::to_string(n) + ".json"));
        if (n == 1) {
            const size_t at = text.find("\"optimalMoves\": 2");
            ASSERT_NE(at, std::string::npos);
            text.replace(at, 17, "\"optimalMoves\": 5");
        }
        std::ofstream(dir / (std::to_string(n) + ".json")) << text;
    }
    {
        Engine engine;
        RegisterGameTemplates(engine, dir.string());
        warnings.clear();  // the rest of the pack is missing here
        for (const char* level : {"Level/1", "Level/1", "Level/2"}) {
            const Template* t = engine.templates.Find(level);
            ASSERT_NE(t, nullptr) << level;
            EXPECT_NE(t->build(engine), nullptr) << level;
        }
        const std::string path = (dir / "1.json").string();
        EXPECT_EQ(warnings,
                  std::vector<std::string>{rules::OptimalMovesFault(path, 5, 2) + "; played all the same"});
        engine.Shutdown();
    }
    SetLogSink({});
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sn::content
