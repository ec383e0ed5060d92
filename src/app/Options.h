#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sn::app {

struct Options {
    bool headless = false;
    bool demo = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::optional<int> level;
    std::string screenshot;
    double timeScale = 1.0;
    bool help = false;
};

struct ParseResult {
    Options options;
    bool ok = true;
    std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace sn::app
