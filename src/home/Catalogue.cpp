/*
 * Builds the configured values of the home side. Shipped writes out the built-in set, and Load
 * starts from that set and lays the fields of a JSON file over it, so a refused field leaves a
 * usable value behind. An unreadable file returns the built-in set whole.
 */
#include "home/Catalogue.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "state/JsonFields.h"

namespace sn {

namespace {
// Lower case for the JSON field names, as in "oneCurrentPrice"; Shipped has its own capitalised
// words for texture names such as "One_1".
constexpr std::array<const char*, 5> kRoomWords = {"one", "two", "three", "four", "five"};
}

Catalogue Catalogue::Shipped() {
    Catalogue c;
    c.dailyReward = {500, 200, 300, 400};
    c.dailyGoals = {10, 3, 5, 3};
    // The five lists hold 11, 20, 22, 15 and 15 prices, one for each name that
    // DataManager::Languages gives the room.
    c.currentPrice[0] = {100, 150, 200, 250, 300, 300, 400, 450, 500, 550, 650};
    c.currentPrice[1] = {650, 650, 650, 700, 700, 700, 700, 750, 750, 750,
                         800, 800, 800, 800, 850, 850, 850, 900, 900, 900};
    c.currentPrice[2] = {900,  900,  950,  950,  950,  950,  1000, 1000, 1000, 1000, 1000,
                         1050, 1050, 1050, 1050, 1100, 1100, 1100, 1100, 1150, 1150, 1150};
    c.currentPrice[3] = {1150, 1200, 1200, 1250, 1250, 1300, 1300, 1300,
                         1350, 1350, 1400, 1400, 1450, 1450, 1500};
    c.currentPrice[4] = {1500, 1550, 1600, 1650, 1700, 1700, 1750, 1800,
                         1800, 1850, 1900, 1900, 1950, 1950, 2000};
    static constexpr const char* kRoomWords[5] = {"One", "Two", "Three", "Four", "Five"};
    for (size_t r = 0; r < 5; ++r)
        for (int f = 1; f <= kRoomPieces[r]; ++f) c.sp[r].push_back(fmt::format("{}_{}", kRoomWords[r], f));
    for (int u = 1; u <= 4; ++u) {
        c.illustrationsUnlock.push_back(fmt::format("Silhouette_{}", u));
        c.illustrationsLock.push_back(fmt::format("Illustration_{}", u));
        c.getMask.push_back(fmt::format("Silhouette_{}", u));
        c.get.push_back(fmt::format("Illustration_{}", u));
    }
    // Evenly spaced, each value 0.535 below the one before.
    c.y = {2.3f, 1.765f, 1.23f, 0.695f, 0.16f};
    c.returnY = {4, 4, 4, 4, 4};
    c.adIsRelease = false;
    c.save = SaveStart::Shipped();
    return c;
}

Catalogue Catalogue::Load(const std::string& path) {
    Catalogue c = Shipped();
    std::ifstream in(path);
    // Parsing with exceptions off returns a discarded value for malformed text, so it ends in the
    // same fallback as a missing file. Valid JSON that is not an object, such as a list, does too.
    nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!in || doc.is_discarded() || !doc.is_object()) {
        LogWarnF("{}: cannot be read as a JSON object; using the built-in catalogue", path);
        return c;
    }
    JsonFields j(doc, path);
    // A file of another version is still read field by field.
    int version = 1;
    j.Int("version", version, 1, 1);
    j.Ints("dailyReward", c.dailyReward, 4, 0, 1'000'000);
    {
        // The goals are fixed by the task titles and the daily progress step.
        std::vector<int> goals = c.dailyGoals;
        if (j.Ints("dailyGoals", goals, 4, 0, 1'000'000)) {
            if (goals == std::vector<int>{10, 3, 5, 3})
                c.dailyGoals = goals;
            else
                j.Refuse("dailyGoals", "is not 10, 3, 5, 3");
        }
    }
    for (size_t r = 0; r < 5; ++r) {
        // Prices and textures are both read with the room's piece count, so that one index means
        // the same piece in both.
        const int n = kRoomPieces[r];
        j.Ints(fmt::format("{}CurrentPrice", kRoomWords[r]), c.currentPrice[r], n, 0, 1'000'000'000);
        j.Strings(fmt::format("{}Sp", kRoomWords[r]), c.sp[r], n);
    }
    j.Strings("illustrationsUnlock", c.illustrationsUnlock, 4);
    j.Strings("illustrationsLock", c.illustrationsLock, 4);
    j.Strings("getMask", c.getMask, 4);
    j.Strings("get", c.get, 4);
    j.Floats("y", c.y, 5, -1e6f, 1e6f);
    j.Floats("returnY", c.returnY, -1, -1e6f, 1e6f);
    j.Bool("adIsRelease", c.adIsRelease);
    if (const auto* save = j.Field("save"); save && save->is_object())
        c.save = SaveStart::FromJson(*save, path);
    else
        j.Refuse("save", "is missing or not an object");
    return c;
}

}  // namespace sn
