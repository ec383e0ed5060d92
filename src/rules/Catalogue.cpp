/*
 * Supplies the game's prices, rewards, goals, picture names and starting save, from built-in
 * values overlaid with a JSON file. Each reader first fills its output with the built-in values
 * and then replaces what the file provides, so a failed read still leaves usable data.
 * ReadCatalogue loads the text and hands it to ParseCatalogue, while ReadCatalogueSave reads the
 * save block alone. ReadMode decides how faults are treated and travels down to the field readers.
 */
#include "rules/Catalogue.h"

#include <fmt/format.h>

#include "rules/TextFile.h"

namespace sn::rules {

namespace {
// Key prefixes in room order: index 0 gives oneCurrentPrice and oneSp.
constexpr std::array<const char*, kRoomCount> kLowerWords = {"one", "two", "three", "four", "five"};

// The built-in values stand when the file as a whole cannot be used.
Status Unusable(Status status, ReadMode mode) {
    // Only adds a note to the first fault. The callers have already put the built-in values in
    // place.
    if (mode == ReadMode::Lenient && !status.Ok()) status.faults.front() += "; using the built-in catalogue";
    return status;
}
}  // namespace

Catalogue Catalogue::Shipped() {
    // Built once: every read starts from a copy.
    static const Catalogue shipped = [] {
        Catalogue c;
        c.dailyReward = {500, 200, 300, 400};
        c.dailyGoals.assign(kDailyGoals.begin(), kDailyGoals.end());
        c.currentPrice[0] = {100, 150, 200, 250, 300, 300, 400, 450, 500, 550, 650};
        c.currentPrice[1] = {650, 650, 650, 700, 700, 700, 700, 750, 750, 750,
                             800, 800, 800, 800, 850, 850, 850, 900, 900, 900};
        c.currentPrice[2] = {900,  900,  950,  950,  950,  950,  1000, 1000, 1000, 1000, 1000,
                             1050, 1050, 1050, 1050, 1100, 1100, 1100, 1100, 1150, 1150, 1150};
        c.currentPrice[3] = {1150, 1200, 1200, 1250, 1250, 1300, 1300, 1300,
                             1350, 1350, 1400, 1400, 1450, 1450, 1500};
        c.currentPrice[4] = {1500, 1550, 1600, 1650, 1700, 1700, 1750, 1800,
                             1800, 1850, 1900, 1900, 1950, 1950, 2000};
        // Piece names count from 1 while the list counts from 0, so sp[r][0] ends in _1.
        for (size_t r = 0; r < size_t(kRoomCount); ++r)
            for (int f = 1; f <= kRoomPieces[r]; ++f)
                c.sp[r].push_back(fmt::format("{}_{}", RoomWord(int(r)), f));
        // The four lists run in step: index 2 holds Silhouette_3 or Illustration_3 in each.
        // GameControl::Win relies on this when it uses one index for both get and getMask.
        for (int u = 1; u <= kIllustrationCount; ++u) {
            c.illustrationsUnlock.push_back(fmt::format("Silhouette_{}", u));
            c.illustrationsLock.push_back(fmt::format("Illustration_{}", u));
            c.getMask.push_back(fmt::format("Silhouette_{}", u));
            c.get.push_back(fmt::format("Illustration_{}", u));
        }
        c.y = {2.3f, 1.765f, 1.23f, 0.695f, 0.16f};
        c.returnY = {4, 4, 4, 4, 4};
        c.adIsRelease = false;
        c.save = SaveStart::Shipped();
        return c;
    }();
    return shipped;
}

Status ParseCatalogue(std::string_view text, std::string_view source, ReadMode mode, Catalogue& out) {
    // Comes before any parsing, so every early return leaves a complete catalogue in out.
    out = Catalogue::Shipped();
    nlohmann::json doc;
    if (Status status = ParseJson(text, source, doc); !status.Ok()) return Unusable(status, mode);
    if (!doc.is_object())
        return Unusable(Status::Fail(fmt::format("{}: expected a JSON object at the top", source)), mode);
    Status status;
    JsonFields j(doc, std::string(source), mode, status);
    // A file of another version is still read field by field by the game.
    j.Int("version", out.version, kCatalogueVersion, kCatalogueVersion);
    j.Ints("dailyReward", out.dailyReward, kTaskCount, 0, 1'000'000);
    {
        // Read into a copy, so that a list refused below never reaches out.
        std::vector<int> goals = out.dailyGoals;
        if (j.Ints("dailyGoals", goals, kTaskCount, 1, 1'000'000)) {
            if (std::equal(goals.begin(), goals.end(), kDailyGoals.begin()))
                out.dailyGoals = goals;
            else
                j.Refuse("dailyGoals", "must be [10, 3, 5, 3], the goals the task titles name");
        }
    }
    // Each room has its own list length, taken from kRoomPieces, and prices start at 1.
    for (size_t r = 0; r < size_t(kRoomCount); ++r)
        j.Ints(fmt::format("{}CurrentPrice", kLowerWords[r]), out.currentPrice[r], kRoomPieces[r], 1,
               10'000'000);
    for (size_t r = 0; r < size_t(kRoomCount); ++r)
        j.Strings(fmt::format("{}Sp", kLowerWords[r]), out.sp[r], kRoomPieces[r]);
    j.Strings("illustrationsUnlock", out.illustrationsUnlock, kIllustrationCount);
    j.Strings("illustrationsLock", out.illustrationsLock, kIllustrationCount);
    j.Strings("getMask", out.getMask, kIllustrationCount);
    j.Strings("get", out.get, kIllustrationCount);
    j.Floats("y", out.y, kRoomCount, -1000, 1000);
    j.Floats("returnY", out.returnY, kRoomCount, -1000, 1000);
    j.Bool("adIsRelease", out.adIsRelease);
    if (const nlohmann::json* save = j.Object("save"); save != nullptr && !j.Stopped()) {
        // The save block is checked under its own status, and its faults are then added to the
        // common list so that the caller gets them all together.
        const Status saveStatus = ParseSaveStart(*save, source, mode, out.save);
        for (const std::string& fault : saveStatus.faults) status.Add(fault);
    }
    // Comes last, after all known keys have been asked for; earlier, a key not yet read could pass
    // for an unknown one.
    j.RejectUnknown();
    return status;
}

Status ReadCatalogue(const std::string& path, ReadMode mode, Catalogue& out) {
    // Needed here as well, since an unreadable file returns before ParseCatalogue runs.
    out = Catalogue::Shipped();
    std::string text;
    if (Status status = ReadTextFile(path, text); !status.Ok()) return Unusable(status, mode);
    return ParseCatalogue(text, path, mode, out);
}

Status ReadCatalogueSave(const std::string& path, ReadMode mode, SaveStart& out) {
    // Without a save block in the file, this built-in start is what the caller gets.
    out = SaveStart::Shipped();
    std::string text;
    nlohmann::json doc;
    if (Status status = ReadTextFile(path, text); !status.Ok()) return Unusable(status, mode);
    if (Status status = ParseJson(text, path, doc); !status.Ok()) return Unusable(status, mode);
    Status status;
    JsonFields j(doc, path, mode, status);
    if (const nlohmann::json* save = j.Object("save"); save != nullptr)
        return ParseSaveStart(*save, path, mode, out);
    return status;
}

}  // namespace sn::rules
