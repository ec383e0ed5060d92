/*
 * Loads the saved rooms into memory, mends damaged values, and carries purchases and income
 * collections across two separate stores. At creation the fields take start values, stored values
 * replace them, repairs follow, and last come the settlements of whatever a stop cut short. A
 * purchase or collection changes the fields, commits the save store, then commits the preference
 * store, and leaves in both what the next load compares. The settlements rely on that order and on
 * lists already repaired.
 */
#include "state/Save.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "rules/Catalogue.h"
#include "state/Coins.h"
#include "state/LevelWin.h"
#include "state/PreferenceKeys.h"

namespace sn {

Save* Save::instance = nullptr;

Save::Save() = default;

Save::Save(const rules::SaveStart& start) : start_(start) {
    Configure(start);
}

// Fills the fields without touching either store. Init passes these same fields as fallbacks for
// its reads, so this has to run before it.
void Save::Configure(const rules::SaveStart& start) {
    timer = start.timer;
    times = start.times;
    isBuild = start.isBuild;
    isIll = start.isIll;
    isTask = start.isTask;
    isIncome = start.isIncome;
    income = start.income;
    level = start.level;
    for (int r = 0; r < rules::kRoomCount; ++r) {
        Pool(r) = start.pool[size_t(r)];
        Placed(r) = start.placed[size_t(r)];
        Offer(r) = start.offer[size_t(r)];
    }
}

void Save::OnCreated() {
    if (!start_) {
        const std::string path = GetEngine().app.assetsDir + "/catalogue.json";
        rules::SaveStart start;
        for (const std::string& fault :
             rules::ReadCatalogueSave(path, rules::ReadMode::Lenient, start).faults)
            LogWarn(fault);
        start_ = std::move(start);
        Configure(*start_);
    }
    instance = this;
    Init();
}

void Save::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

std::vector<int>& Save::Pool(int room) {
    std::vector<int>* lists[] = {&one, &two, &three, &four, &five};
    // The index is clamped, not rejected: room 7 gives the fifth list and -1 the first. The
    // reference is to the member itself, so edits through it change the live lists.
    return *lists[std::clamp(room, 0, 4)];
}
std::vector<int>& Save::Placed(int room) {
    std::vector<int>* lists[] = {&oneRoom, &twoRoom, &threeRoom, &fourRoom, &fiveRoom};
    return *lists[std::clamp(room, 0, 4)];
}
std::vector<int>& Save::Offer(int room) {
    std::vector<int>* lists[] = {&randomOne, &randomTwo, &randomThree, &randomFour, &randomFive};
    return *lists[std::clamp(room, 0, 4)];
}

void Save::Init() {
    SaveStore& s = GetEngine().Saves();
    timer = s.ReadFloatArray("Timer", timer);
    times = s.ReadFloatArray("Times", times);
    one = s.ReadIntList("One", one);
    two = s.ReadIntList("Two", two);
    three = s.ReadIntList("Three", three);
    four = s.ReadIntList("Four", four);
    five = s.ReadIntList("Five", five);
    oneRoom = s.ReadIntList("OneRoom", oneRoom);
    twoRoom = s.ReadIntList("TwoRoom", twoRoom);
    threeRoom = s.ReadIntList("ThreeRoom", threeRoom);
    fourRoom = s.ReadIntList("FourRoom", fourRoom);
    fiveRoom = s.ReadIntList("FiveRoom", fiveRoom);
    randomOne = s.ReadIntList("RandomOne", randomOne);
    randomTwo = s.ReadIntList("RandomTwo", randomTwo);
    randomThree = s.ReadIntList("RandomThree", randomThree);
    randomFour = s.ReadIntList("RandomFour", randomFour);
    randomFive = s.ReadIntList("RandomFive", randomFive);
    isBuild = s.ReadBoolArray("IsBuild", isBuild);
    isIncome = s.ReadBoolArray("IsIncome", isIncome);
    income = s.ReadIntArray("Income", income);
    level = s.ReadInt("Level", level);
    isIll = s.ReadBool("IsIll", isIll);
    isTask = s.ReadBool("IsTask", isTask);
    // Comes before the settlements: SettlePurchase counts placed pieces, and a number stored twice
    // in a placed list would look like a piece not yet paid for.
    Repair();
    repairs_ += PreferenceKeys::Repair(GetEngine().Prefs());
    SettlePurchase();
    SettleCollect();
    LevelWin::Settle(GetEngine());
}

void Save::ClampCountdowns() {
    // Only the upper bound is enforced. With a period of 600, a countdown of 650 becomes 600 while
    // -20 stays as it is.
    const auto clamp = [](std::vector<float>& v, float period) {
        for (float& t : v)
            if (!(t <= period)) t = period;  // NaN too
    };
    clamp(timer, rules::kOfferPeriod);
    clamp(times, rules::kIncomePeriod);
}

int Save::PlacedCount() {
    int placed = 0;
    for (int r = 0; r < rules::kRoomCount; ++r) placed += int(Placed(r).size());
    return placed;
}

namespace {
// Every coin pieces have cost: with the totals paid in, it explains the balance.
void AddSpent(PreferenceStore& p, int price) {
    // Summed in 64 bits and held at the largest int, so the total cannot wrap. Callers have a
    // transaction open, so it lands with the new balance.
    const long long spent = (long long)std::max(0, p.GetInt("Spent", 0)) + std::max(0, price);
    p.SetInt("Spent", int(std::min<long long>(spent, INT_MAX)));
}
}  // namespace

std::optional<Save::Bought> Save::Buy(int room, int index, int price, int incomeGain) {
    // The room is tested before Offer(room), which would clamp a bad room to a real one. The price
    // is not compared with the balance here; that is left to the caller.
    if (room < 0 || room >= rules::kRoomCount || index < 0 || size_t(index) >= Offer(room).size()) {
        LogErrorF("save: no piece to buy at position {} of room {}'s offer", index, room + 1);
        return std::nullopt;
    }
    Engine& e = GetEngine();
    const size_t r = size_t(room);
    std::vector<int>& offer = Offer(room);
    std::vector<int>& pool = Pool(room);
    Bought bought;
    bought.piece = offer[size_t(index)];
    income[r] = int(std::clamp<long long>((long long)income[r] + incomeGain, 0, 1'000'000'000LL));
    Placed(room).push_back(bought.piece);
    if (pool.empty()) {
        // With the pool empty, offer {4, 9} and index 0 leave {9}; buying 9 next leaves nothing
        // and the room is marked built. Searching by number works because a number occurs once in
        // a room's lists.
        offer.erase(std::find(offer.begin(), offer.end(), bought.piece));
        bought.offerShortened = true;
        bought.roomComplete = offer.empty();
        if (bought.roomComplete) isBuild[r] = true;
    } else {
        // The drawn number takes the bought card's position and leaves the pool, so it stays in
        // one list only. With offer {4, 9}, pool {3, 7}, index 0 and drawn 1, the offer becomes
        // {7, 9} and the pool {3}.
        const size_t drawn = size_t(e.random.Range(0, int(pool.size())));
        offer[size_t(index)] = pool[drawn];
        pool.erase(pool.begin() + std::ptrdiff_t(drawn));
    }

    SaveStore& s = e.Saves();
    s.Begin();
    SaveDate();
    // Stored with the lists because SettlePurchase has no other record of what the unpaid piece
    // cost.
    s.WriteInt("PiecePrice", price);
    s.Commit();
    // A stop here leaves one piece more placed than paid for; the next start pays for it.
    PreferenceStore& p = e.Prefs();
    const int coins = Coins::Added(p, -(long long)price);
    p.Begin();
    p.SetInt("Coin", coins);
    AddSpent(p, price);
    // Has to share the commit with "Coin": stored apart, a stop between them would make the next
    // start charge again or never charge.
    p.SetInt("PaidPieces", PlacedCount());
    p.Commit();
    return bought;
}

// With 8 pieces placed, 7 paid for and a stored price of 120, this takes 120 coins and stores 8,
// so a second run finds the counts equal and does nothing. Any other gap cannot come from one
// stopped purchase, so only the count is corrected.
void Save::SettlePurchase() {
    PreferenceStore& p = GetEngine().Prefs();
    const int placed = PlacedCount();
    // Saves from before purchases were counted: everything placed has been paid for.
    if (!p.HasKey("PaidPieces")) {
        p.SetInt("PaidPieces", placed);
        return;
    }
    const int paid = p.GetInt("PaidPieces", placed);
    if (paid == placed) return;
    p.Begin();
    if (paid == placed - 1) {
        const int price = std::max(0, GetEngine().Saves().ReadInt("PiecePrice", 0));
        p.SetInt("Coin", Coins::Added(p, -(long long)price));
        AddSpent(p, price);
        LogInfoF("save: the last purchase was stopped before its {} coins were taken; taken now", price);
    } else {
        // A store lost or damaged apart from the other: the lists hold what the player has.
        LogWarnF("preference \"PaidPieces\" was {} with {} pieces placed; repaired", paid, placed);
    }
    p.SetInt("PaidPieces", placed);
    p.Commit();
}

std::optional<int> Save::Collect(int room) {
    if (room < 0 || room >= rules::kRoomCount || !isIncome[size_t(room)]) return std::nullopt;
    Engine& e = GetEngine();
    const int paid = std::max(0, income[size_t(room)]);
    SaveStore& s = e.Saves();
    const long long collected = (long long)std::max(0, s.ReadInt("Collected", 0)) + paid;
    isIncome[size_t(room)] = false;
    s.Begin();
    s.WriteBoolArray("IsIncome", isIncome);
    s.WriteInt("Collected", int(std::min<long long>(collected, INT_MAX)));
    s.Commit();
    // A stop here leaves the coins behind the rooms' payouts; the next start pays the difference.
    PreferenceStore& p = e.Prefs();
    const int coins = Coins::Added(p, paid);
    p.Begin();
    p.SetInt("Coin", coins);
    // The same capped figure goes to both stores; otherwise, once the cap is reached, the totals
    // would differ at the next start and the gap could be taken for income still owed.
    p.SetInt("CollectedPaid", int(std::min<long long>(collected, INT_MAX)));
    p.Commit();
    return paid;
}

// The gap between the two totals is the amount owed. With 500 collected, 460 paid and a limit of
// 54, the missing 40 coins are paid; a gap of 200, or a preference ahead of the save, changes no
// coins. Either way the totals end equal. Needs start_, which OnCreated fills before Init.
void Save::SettleCollect() {
    PreferenceStore& p = GetEngine().Prefs();
    const int collected = std::max(0, GetEngine().Saves().ReadInt("Collected", 0));
    // Saves from before collections were counted: everything collected has been paid.
    if (!p.HasKey("CollectedPaid")) {
        p.SetInt("CollectedPaid", collected);
        return;
    }
    const int paid = p.GetInt("CollectedPaid", collected);
    if (paid == collected) return;
    // One stopped collection is at most one room's whole income; more means a store was lost or
    // damaged apart from the other, and the balance is left as it is.
    int most = 0;
    // A base of 10 in a room of 22 pieces gives 10 + 2 * 22 = 54.
    for (int r = 0; r < rules::kRoomCount; ++r)
        most = std::max(most, start_->income[size_t(r)] + 2 * rules::kRoomPieces[size_t(r)]);
    const long long owed = (long long)collected - paid;
    p.Begin();
    if (owed > 0 && owed <= most) {
        p.SetInt("Coin", Coins::Added(p, owed));
        LogInfoF("save: the last income collected was stopped before its {} coins were paid; paid now", owed);
    } else {
        LogWarnF("preference \"CollectedPaid\" was {} with {} coins collected; repaired", paid, collected);
    }
    p.SetInt("CollectedPaid", collected);
    p.Commit();
}

// Buy calls this inside its own Begin and Commit and writes the price after it returns, so the
// pair here has to work nested in a caller's transaction.
void Save::SaveDate() {
    SaveStore& s = GetEngine().Saves();
    // The lists share the room's pieces out between them: they are stored together or not at all.
    s.Begin();
    s.WriteFloatArray("Timer", timer);
    s.WriteFloatArray("Times", times);
    s.WriteIntList("One", one);
    s.WriteIntList("Two", two);
    s.WriteIntList("Three", three);
    s.WriteIntList("Four", four);
    s.WriteIntList("Five", five);
    s.WriteIntList("OneRoom", oneRoom);
    s.WriteIntList("TwoRoom", twoRoom);
    s.WriteIntList("ThreeRoom", threeRoom);
    s.WriteIntList("FourRoom", fourRoom);
    s.WriteIntList("FiveRoom", fiveRoom);
    s.WriteIntList("RandomOne", randomOne);
    s.WriteIntList("RandomTwo", randomTwo);
    s.WriteIntList("RandomThree", randomThree);
    s.WriteIntList("RandomFour", randomFour);
    s.WriteIntList("RandomFive", randomFive);
    s.WriteBoolArray("IsBuild", isBuild);
    s.WriteBoolArray("IsIncome", isIncome);
    s.WriteIntArray("Income", income);
    s.Commit();
}

// Tampered or damaged data is mended here, once per load: the rest of the game indexes the per-room
// arrays by room and the catalogue tables by furniture number, so both must be in range.
void Save::Repair() {
    repairs_ = 0;
    SaveStore& s = GetEngine().Saves();
    s.Begin();
    // Arrays first: RepairRoom reads and sets isBuild by room index and needs one entry per room.
    RepairArrays();
    for (int r = 0; r < rules::kRoomCount; ++r) RepairRoom(r);
    s.Commit();
}

void Save::RepairArrays() {
    const rules::SaveStart& st = *start_;
    SaveStore& s = GetEngine().Saves();
    auto repaired = [&](std::string_view key, std::string_view what) {
        LogWarnF("save: \"{}\" {}; repaired", key, what);
        ++repairs_;
    };
    // A countdown may be zero or negative (time away is taken off before the first tick), but never
    // beyond its period and never a non-number.
    auto countdowns = [&](std::vector<float>& v, const std::vector<float>& start, float period,
                          std::string_view key) {
        int fixed = 0;
        if (v.size() != size_t(rules::kRoomCount)) ++fixed;
        v.resize(size_t(rules::kRoomCount), 0.0f);
        for (size_t r = 0; r < v.size(); ++r) {
            if (r >= start.size()) break;
            // NaN and infinities take the start value, while a finite value over the period is
            // only cut down to it. For a period of 600, 900 becomes 600 and -40 stays.
            if (!std::isfinite(v[r]))
                v[r] = start[r], ++fixed;
            else if (v[r] > period)
                v[r] = period, ++fixed;
        }
        if (fixed) {
            repaired(key, fmt::format("held {} bad entries", fixed));
            s.WriteFloatArray(key, v);
        }
    };
    const size_t n = size_t(rules::kRoomCount);
    // Entries missing from a short array take their start values.
    auto fill = [&](std::vector<float>& v, const std::vector<float>& start, std::string_view key) {
        if (v.size() >= n) return;
        for (size_t r = v.size(); r < n; ++r) v.push_back(start[r]);
        repaired(key, "was too short");
        s.WriteFloatArray(key, v);
    };
    // Filled before the range checks: the resize there would pad a short array with 0, which
    // passes as a valid countdown, and the start values would not be used.
    fill(timer, st.timer, "Timer");
    fill(times, st.times, "Times");
    countdowns(timer, st.timer, rules::kOfferPeriod, "Timer");
    countdowns(times, st.times, rules::kIncomePeriod, "Times");
    auto flags = [&](std::vector<bool>& v, const std::vector<bool>& start, std::string_view key) {
        if (v.size() == n) return;
        const size_t had = v.size();
        v.resize(n);
        for (size_t r = had; r < n; ++r) v[r] = start[r];
        repaired(key, fmt::format("held {} entries, not {}", had, n));
        s.WriteBoolArray(key, v);
    };
    flags(isBuild, st.isBuild, "IsBuild");
    flags(isIncome, st.isIncome, "IsIncome");
    {
        int fixed = 0;
        if (income.size() != n) ++fixed;
        // Noted before the resize, which adds zeros; a zero could pass the range test below, so
        // missing entries are told by their position.
        const size_t had = income.size();
        income.resize(n);
        for (size_t r = 0; r < n; ++r) {
            // A room's income is its base plus 2 per piece placed: never below that, never above what
            // the whole room gives.
            const long long least = (long long)st.income[r] + 2LL * (long long)Placed(int(r)).size();
            const long long most = (long long)st.income[r] + 2LL * rules::kRoomPieces[r];
            // A bad entry becomes what the placed pieces account for, not the nearest limit. With
            // a base of 10, 3 pieces placed and 11 in the room, least is 16 and most 32, so a
            // stored 40 becomes 16.
            if (r >= had || income[r] < 0 || income[r] > most) {
                income[r] = int(std::min<long long>(least, 1'000'000'000LL));
                ++fixed;
            }
        }
        if (fixed) {
            repaired("Income", fmt::format("held {} bad entries", fixed));
            s.WriteIntArray("Income", income);
        }
    }
    if (level < 1) {
        repaired("Level", fmt::format("was {}", level));
        level = st.level;
        s.WriteInt("Level", level);
    }
}

// Leaves each number from 1 to n in exactly one of the three lists. For n = 5, placed {1, 1},
// offer {2, 3, 4} and pool {5} become {1}, {2, 3} and {5, 4}: the repeated 1 is dropped and the
// third offer returns to the pool.
void Save::RepairRoom(int room) {
    static constexpr std::array<std::string_view, 5> kPool = {"One", "Two", "Three", "Four", "Five"};
    static constexpr std::array<std::string_view, 5> kPlaced = {"OneRoom", "TwoRoom", "ThreeRoom", "FourRoom",
                                                                "FiveRoom"};
    static constexpr std::array<std::string_view, 5> kOffer = {"RandomOne", "RandomTwo", "RandomThree",
                                                               "RandomFour", "RandomFive"};
    const size_t r = size_t(room);
    const int n = rules::kRoomPieces[r];
    SaveStore& s = GetEngine().Saves();
    // Shared by the three keep calls, so a number belongs to the first list that claims it and the
    // order of the calls decides which. Numbers start at 1, so slot 0 is unused.
    std::vector<bool> seen(size_t(n) + 1, false);
    // Keeps each number in range once, the player's purchases first, then the offer, then the pool.
    auto keep = [&](std::vector<int>& list, size_t cap, std::vector<int>* overflow) {
        std::vector<int> kept;
        size_t dropped = 0;
        for (int f : list) {
            if (f < 1 || f > n || seen[size_t(f)]) {
                ++dropped;
                continue;
            }
            seen[size_t(f)] = true;
            if (kept.size() < cap)
                kept.push_back(f);
            else if (overflow)
                overflow->push_back(f);
        }
        // keep only removes and never reorders, so equal sizes mean an unchanged list. Surplus
        // moved to overflow also shortens it, without counting as dropped.
        const bool changed = kept.size() != list.size();
        list = std::move(kept);
        return std::pair{changed, dropped};
    };
    std::vector<int> back;  // offered pieces beyond the two cards return to the pool
    auto [placedChanged, placedDropped] = keep(Placed(room), SIZE_MAX, nullptr);
    auto [offerChanged, offerDropped] = keep(Offer(room), 2, &back);
    auto& pool = Pool(room);
    // Surplus offers go to the pool's end, after its own numbers; mark them taken first.
    std::vector<int> poolIn = std::move(pool);
    pool.clear();
    // Unmarked so that a pool already holding a surplus number keeps it in place. With back {4}
    // and pool {4, 5} nothing is added; left marked, that 4 would be dropped as a repeat.
    for (int f : back) seen[size_t(f)] = false;
    auto [poolChanged, poolDropped] = keep(poolIn, SIZE_MAX, nullptr);
    pool = std::move(poolIn);
    size_t added = 0;
    for (int f : back)
        if (!seen[size_t(f)]) seen[size_t(f)] = true, pool.push_back(f), ++added;
    // Numbers found in no list return to the pool; otherwise the piece could never be offered
    // again.
    for (int f = 1; f <= n; ++f)
        if (!seen[size_t(f)]) pool.push_back(f), seen[size_t(f)] = true, ++added;

    auto note = [&](std::string_view key, size_t dropped, const std::vector<int>& list) {
        LogWarnF(
            "save: \"{}\" held {} numbers that were out of 1 to {}, repeated or in another list; repaired",
            key, dropped, n);
        ++repairs_;
        s.WriteIntList(key, list);
    };
    if (placedChanged) note(kPlaced[r], placedDropped, Placed(room));
    if (offerChanged) {
        LogWarnF("save: \"{}\" held {} bad numbers and {} beyond the two cards; repaired", kOffer[r],
                 offerDropped, back.size());
        ++repairs_;
        s.WriteIntList(kOffer[r], Offer(room));
    }
    if (poolChanged || added > 0) {
        LogWarnF("save: \"{}\" dropped {} bad numbers and took back {} missing ones; repaired", kPool[r],
                 poolDropped, added);
        ++repairs_;
        s.WriteIntList(kPool[r], pool);
    }
    // Each number now sits in one list, so an empty pool and offer mean that the whole room is
    // placed. The flag follows the lists, never the reverse.
    const bool complete = Pool(room).empty() && Offer(room).empty();
    if (isBuild[r] != complete) {
        LogWarnF("save: \"IsBuild\" of room {} disagreed with its lists; repaired", room + 1);
        ++repairs_;
        isBuild[r] = complete;
        s.WriteBoolArray("IsBuild", isBuild);
    }
}

}  // namespace sn
