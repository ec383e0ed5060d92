/*
 * Builds the start values of a save and reads a configured set over them. The reader first fills
 * its result with the shipped values, then overlays the plain fields, and finally judges the three
 * piece lists of each room as one unit. A room's lists are replaced together or not at all, and
 * its built flag is derived from whichever lists end up in the result.
 */
#include "rules/SaveStart.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "rules/LevelFile.h"

namespace sn::rules {

namespace {
// This table and the three below are indexed by the same zero-based room number, so their order
// must stay in step.
constexpr std::array<const char*, kRoomCount> kWords = {"One", "Two", "Three", "Four", "Five"};
constexpr std::array<const char*, kRoomCount> kPool = {"one", "two", "three", "four", "five"};
constexpr std::array<const char*, kRoomCount> kPlaced = {"oneRoom", "twoRoom", "threeRoom", "fourRoom",
                                                         "fiveRoom"};
constexpr std::array<const char*, kRoomCount> kOffer = {"randomOne", "randomTwo", "randomThree", "randomFour",
                                                        "randomFive"};
}  // namespace

const char* RoomWord(int room) {
    return room >= 0 && room < kRoomCount ? kWords[size_t(room)] : "?";
}

SaveStart SaveStart::Shipped() {
    // Built once on the first call; callers get their own copy, which they may change freely.
    static const SaveStart shipped = [] {
        SaveStart s;
        s.timer.assign(kRoomCount, kOfferPeriod);
        s.times.assign(kRoomCount, kIncomePeriod);
        s.isBuild.assign(kRoomCount, false);
        s.isIncome.assign(kRoomCount, false);
        s.income = {20, 30, 40, 50, 60};
        // Pieces are numbered from 1, so room 0 starts with 1 to 11 in its pool and nothing placed
        // or on offer.
        for (size_t r = 0; r < size_t(kRoomCount); ++r)
            for (int f = 1; f <= kRoomPieces[r]; ++f) s.pool[r].push_back(f);
        return s;
    }();
    return shipped;
}

Status ParseSaveStart(const nlohmann::json& save, std::string_view source, ReadMode mode, SaveStart& out) {
    out = SaveStart::Shipped();
    Status status;
    JsonFields j(save, std::string(source), mode, status, "save.");
    j.Floats("timer", out.timer, kRoomCount, 1.0, kOfferPeriod);
    j.Floats("times", out.times, kRoomCount, 1.0, kIncomePeriod);
    // Read into a copy, because the flags are only compared with the lists below and never stored
    // directly.
    std::vector<bool> isBuild = out.isBuild;
    const bool buildGiven = j.Bools("isBuild", isBuild, kRoomCount);
    j.Bools("isIncome", out.isIncome, kRoomCount);
    j.Ints("income", out.income, kRoomCount, 0, 1'000'000);
    j.Int("level", out.level, 1, kMaxLevel);
    j.Bool("isIll", out.isIll);
    j.Bool("isTask", out.isTask);
    for (size_t r = 0; r < size_t(kRoomCount) && !j.Stopped(); ++r) {
        const int n = kRoomPieces[r];
        // Working copies, so a fault in one list leaves all three in `out` untouched.
        auto pool = out.pool[r], placed = out.placed[r], offer = out.offer[r];
        // All three are read, so each bad one is reported, before they are judged together.
        const bool poolOk = j.Ints(kPool[r], pool, -1, 1, n);
        const bool placedOk = j.Ints(kPlaced[r], placed, -1, 1, n);
        const bool offerOk = j.Ints(kOffer[r], offer, -1, 1, n);
        bool ok = poolOk && placedOk && offerOk;
        if (ok && offer.size() > size_t(kMaxOffer)) {
            j.Refuse(kOffer[r], fmt::format("an offer holds at most {} pieces", kMaxOffer));
            ok = false;
        }
        if (ok) {
            std::vector<int> all = pool;
            all.insert(all.end(), placed.begin(), placed.end());
            all.insert(all.end(), offer.begin(), offer.end());
            // With pool {1, 2} and placed {2}, piece 2 counts 2 and is refused; a piece in no list
            // counts 0. The first bad piece ends the check for that room.
            for (int f = 1; ok && f <= n; ++f) {
                const auto count = std::count(all.begin(), all.end(), f);
                if (count == 1) continue;
                j.Refuse(kPool[r],
                         fmt::format("furniture number {} is in {} of \"{}\", \"{}\", \"{}\" (must be in "
                                     "exactly one)",
                                     f, count, kPool[r], kPlaced[r], kOffer[r]));
                ok = false;
            }
        }
        if (ok) {
            out.pool[r] = std::move(pool);
            out.placed[r] = std::move(placed);
            out.offer[r] = std::move(offer);
        }
        // Nothing left to draw or choose means every piece is placed.
        const bool complete = out.pool[r].empty() && out.offer[r].empty();
        if (buildGiven && isBuild[r] != complete)
            j.Refuse("isBuild", fmt::format("entry {} must be {} to agree with the lists of room {}", r,
                                            complete ? "true" : "false", kWords[r]));
        out.isBuild[r] = complete;
    }
    j.RejectUnknown();
    return status;
}

}  // namespace sn::rules
