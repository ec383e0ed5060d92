#pragma once
#include <array>
#include <string>
#include <vector>

#include "state/SaveStart.h"

namespace sn {

// The configured values of the home side, read from assets/catalogue.json. Every field that is
// missing or wrong keeps its built-in (shipped) value, with one log line naming file and field.
struct Catalogue {
    std::vector<int> dailyReward;
    std::vector<int> dailyGoals;
    std::array<std::vector<int>, 5> currentPrice;  // oneCurrentPrice ... fiveCurrentPrice
    std::array<std::vector<std::string>, 5> sp;    // oneSp ... fiveSp: texture names
    std::vector<std::string> illustrationsUnlock, illustrationsLock, getMask, get;
    std::vector<float> y, returnY;
    bool adIsRelease = false;
    SaveStart save;

    static Catalogue Shipped();
    // Reads path; a file that cannot be read gives the shipped values (one log line).
    static Catalogue Load(const std::string& path);
};

}  // namespace sn
