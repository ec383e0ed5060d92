/*
 * Builds the values a new save starts from, first from constants and then with overrides from a
 * JSON object. The constant set gives every per-room list its full length, and the JSON reader
 * starts from that set, so a refused field leaves a usable value behind. Simple fields are
 * overlaid one at a time, but a room's three piece lists depend on each other and are taken
 * together or not at all.
 */
#include "state/SaveStart.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "state/JsonFields.h"

namespace sn {

SaveStart SaveStart::Shipped() {
    SaveStart s;
    s.timer.assign(kRoomCount, 600.0f);
    s.times.assign(kRoomCount, 1800.0f);
    s.isBuild.assign(kRoomCount, false);
    s.isIncome.assign(kRoomCount, false);
    s.income = {20, 30, 40, 50, 60};
    // Every piece starts in the pool, with placed and offer left empty: the first room gets 1 to
    // 11. The three lists therefore already share out the room's numbers exactly once, the rule
    // FromJson holds its input to.
    for (int r = 0; r < kRoomCount; ++r)
        for (int f = 1; f <= kRoomPieces[size_t(r)]; ++f) s.pool[size_t(r)].push_back(f);
    return s;
}

SaveStart SaveStart::FromJson(const nlohmann::json& save, std::string_view file) {
    SaveStart s = Shipped();
    JsonFields j(save, std::string(file), "save.");
    j.Floats("timer", s.timer, kRoomCount, 1.0f, 600.0f);
    j.Floats("times", s.times, kRoomCount, 1.0f, 1800.0f);
    j.Bools("isIncome", s.isIncome, kRoomCount);
    j.Ints("income", s.income, kRoomCount, 0, 1'000'000);
    j.Int("level", s.level, 1, 1'000'000);
    j.Bool("isIll", s.isIll);
    j.Bool("isTask", s.isTask);

    static constexpr std::array<const char*, 5> kPool = {"one", "two", "three", "four", "five"};
    static constexpr std::array<const char*, 5> kPlaced = {"oneRoom", "twoRoom", "threeRoom", "fourRoom",
                                                           "fiveRoom"};
    static constexpr std::array<const char*, 5> kOffer = {"randomOne", "randomTwo", "randomThree",
                                                          "randomFour", "randomFive"};
    std::vector<bool> isBuild = s.isBuild;
    const bool buildGiven = j.Bools("isBuild", isBuild, kRoomCount);
    for (size_t r = 0; r < size_t(kRoomCount); ++r) {
        const int n = kRoomPieces[r];
        // Work on copies, so that lists which fail a check below leave the room's shipped ones
        // untouched.
        auto pool = s.pool[r], placed = s.placed[r], offer = s.offer[r];
        // Read all three, so each bad one is reported, before judging them together.
        const bool poolOk = j.Ints(kPool[r], pool, -1, 1, n);
        const bool placedOk = j.Ints(kPlaced[r], placed, -1, 1, n);
        const bool offerOk = j.Ints(kOffer[r], offer, -1, 1, n);
        bool ok = poolOk && placedOk && offerOk;
        if (ok) {
            // The three lists must share out the room's numbers, each exactly once.
            std::vector<int> all = pool;
            all.insert(all.end(), placed.begin(), placed.end());
            all.insert(all.end(), offer.begin(), offer.end());
            std::sort(all.begin(), all.end());
            // Comparing the count first keeps the index below in range. After sorting, a duplicate
            // or a gap shows as a mismatch: 1, 2, 3, 3 fails at index 3, where 4 is due.
            bool partition = int(all.size()) == n;
            for (int i = 0; partition && i < n; ++i) partition = all[size_t(i)] == i + 1;
            if (!partition) {
                j.Refuse(kPool[r],
                         fmt::format("with its placed and offer lists does not hold 1 to {} once each", n));
                ok = false;
            } else if (offer.size() > 2) {
                j.Refuse(kOffer[r], "holds more than two pieces");
                ok = false;
            }
        }
        if (ok) {
            s.pool[r] = std::move(pool);
            s.placed[r] = std::move(placed);
            s.offer[r] = std::move(offer);
        }
        // A room is complete once nothing is left to draw or on offer, so all its pieces are
        // placed.
        const bool complete = s.pool[r].empty() && s.offer[r].empty();
        // The file's flag is only checked against the lists that were kept; the derived value is
        // stored either way.
        if (buildGiven && isBuild[r] != complete)
            j.Refuse("isBuild", fmt::format("disagrees with the lists of room {}", r + 1));
        s.isBuild[r] = complete;
    }
    return s;
}

}  // namespace sn
