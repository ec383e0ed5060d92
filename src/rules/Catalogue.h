#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Json.h"
#include "rules/SaveStart.h"
#include "rules/Status.h"

namespace sn::rules {

inline constexpr int kTaskCount = 4;
inline constexpr int kIllustrationCount = 4;
inline constexpr int kCatalogueVersion = 1;
// The caps of the daily progress step; the task titles name the same numbers.
inline constexpr std::array<int, kTaskCount> kDailyGoals = {10, 3, 5, 3};

// The configured values of the home side, assets/catalogue.json.
struct Catalogue {
    int version = kCatalogueVersion;
    std::vector<int> dailyReward;
    std::vector<int> dailyGoals;
    std::array<std::vector<int>, kRoomCount> currentPrice;  // "oneCurrentPrice" ... "fiveCurrentPrice"
    std::array<std::vector<std::string>, kRoomCount> sp;    // "oneSp" ... "fiveSp": texture names
    std::vector<std::string> illustrationsUnlock, illustrationsLock, getMask, get;
    std::vector<float> y, returnY;
    bool adIsRelease = false;
    SaveStart save;

    // The shipped values, so the game runs without its data file.
    static Catalogue Shipped();

    bool operator==(const Catalogue&) const = default;
};

// Reads a catalogue into `out`, which starts from the shipped values. Strict (the economy tool):
// every field present, known and valid, or the first fault refuses the file. Lenient (the game): a
// field at fault keeps its shipped value, and a file that cannot be read or parsed gives the
// shipped catalogue; every fault is returned for the caller to log.
Status ParseCatalogue(std::string_view text, std::string_view source, ReadMode mode, Catalogue& out);
Status ReadCatalogue(const std::string& path, ReadMode mode, Catalogue& out);
// Only the "save" object of the catalogue at `path`, as ReadCatalogue reads it.
Status ReadCatalogueSave(const std::string& path, ReadMode mode, SaveStart& out);

}  // namespace sn::rules
