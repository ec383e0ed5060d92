#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/adsdk/AdKnobs.h"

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
    std::optional<int> autoplay;      // levels to play by itself
    std::optional<int> autoplayHome;  // pieces to buy by itself in each unlocked room
    std::optional<double> monkey;     // game seconds of random taps
    unsigned seed = 1;                // of the random taps
    bool help = false;
    // The simulated ad network's behaviour (--ads KEY=VALUE,...).
    AdKnobs ads;
};

struct ParseResult {
    Options options;
    bool ok = true;
    std::string error;
    // An option the usage would not explain (a bad --ads value) is reported on its one line alone.
    bool showUsage = true;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace sn::app
