/*
 * Plays one save through sessions, second by second, and records when rooms open and fill and
 * where the coins came from. Run moves a play clock and a calendar clock, lets HomeRooms count
 * down, and at fixed intervals ends a level and makes a home visit, where coins are collected and
 * spent. The random choices share one generator, so the same inputs repeat a run, and an added or
 * moved draw changes what follows it. Nothing resets the state, so an object serves for one Run.
 */
#include "economy/EconomySim.h"

#include <algorithm>

#include <fmt/format.h>

namespace sn::economy {
namespace {
constexpr int kDaySeconds = 86400;

bool AllBuilt(const HomeRooms& rooms) {
    return std::all_of(rooms.isBuild.begin(), rooms.isBuild.end(), [](bool b) { return b; });
}
}  // namespace

EconomySim::EconomySim(const rules::Catalogue& catalogue, const SimOptions& options, std::uint64_t seed,
                       Trace trace)
    : catalogue_(catalogue), options_(options), rng_(seed), trace_(std::move(trace)), rooms_(catalogue.save) {
    result_.unlockedAt.fill(-1);
    result_.unlockedAt[0] = 0;
    result_.furnishedAt.fill(-1);
    // Rooms already built in the start save count as furnished at second 0.
    for (int r = 0; r < rules::kRoomCount; ++r) {
        if (rooms_.isBuild[r]) result_.furnishedAt[r] = 0;
    }
}

template <class... A>
void EconomySim::Log(fmt::format_string<A...> f, A&&... a) {
    // Leaves before formatting, so untraced runs don't pay for the text.
    if (!trace_) return;
    const long long day = real_ / kDaySeconds - options_.sessionStartUtc / kDaySeconds + 1;
    trace_(fmt::format("{:>3}:{:02}:{:02} day {:>2}  {:>6} coins  {}", play_ / 3600, play_ / 60 % 60,
                       play_ % 60, day, coin_, fmt::format(f, std::forward<A>(a)...)));
}

int EconomySim::UniformInt(int minInclusive, int maxInclusive) {
    return std::uniform_int_distribution<int>(minInclusive, maxInclusive)(rng_);
}

bool EconomySim::TakesAd() {
    // A share of 0 returns without drawing a number from the generator.
    return options_.adShare > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < options_.adShare;
}

RunResult EconomySim::Run() {
    const long long horizon = static_cast<long long>(options_.hours * 3600);
    const bool continuous = options_.sessionSeconds <= 0;
    long long day = 0;
    long long lastQuit = -1;
    allFurnished_ = AllBuilt(rooms_);
    while (play_ < horizon && !allFurnished_) {
        // Each session is a run of the game: it starts at home and makes up the time away once.
        real_ = day * kDaySeconds + options_.sessionStartUtc;
        // The play clock stands still between sessions, the calendar clock does not: quitting at
        // 20:00 and returning at 19:00 makes 82800 s away.
        rooms_.MakeUpTimeAway(K(), lastQuit < 0 ? 0 : real_ - lastQuit);
        if (!novice_) rooms_.Refresh(rng_);
        Tick();  // the repeating calls fire once at once
        HomeVisit();
        const long long length =
            continuous ? horizon - play_ : std::min<long long>(options_.sessionSeconds, horizon - play_);
        for (long long s = 1; s <= length && !allFurnished_; ++s) {
            ++real_;
            ++play_;
            Tick();
            // The count restarts with each session, so an unfinished level is lost: 3600 s at 1000
            // s per level gives 3 levels, and the last 600 s bring none.
            if (s % options_.secondsPerLevel == 0) {
                LevelEnd();
                HomeVisit();
            }
        }
        lastQuit = real_;
        ++day;
    }
    // Counts calendar days, not sessions: 40 hours without a break from 19:00 end at second
    // 212400, which is day index 2, so 3 days.
    result_.days = static_cast<int>(real_ / kDaySeconds - options_.sessionStartUtc / kDaySeconds + 1);
    // Also covers a start save with all rooms built, where the loop above does not run and Buy
    // sets nothing.
    if (allFurnished_) result_.allFurnishedAt = play_;
    return result_;
}

void EconomySim::Tick() {
    rooms_.BuildRoom(K(), rng_);
    rooms_.BuildIncome(K());
}

void EconomySim::DailyStep(Counter counter) {
    const int threshold = rules::kDailyGoals[counter] - 1;
    counters_[counter] += 1;
    // Holds an unclaimed counter at its goal: with a goal of 10, an eleventh step goes back to 10.
    // ClaimTasks compares with the catalogue's goals, so a catalogue goal above this cap could not
    // be reached by steps.
    if (counters_[counter] > threshold && !claimed_[counter]) counters_[counter] = threshold + 1;
}

void EconomySim::HomeVisit() {
    // Must come first: on a new day it clears the counters and claims that the steps below rely
    // on.
    SignIn();
    if (const int coins = rooms_.CollectIncome(K()); coins > 0) {
        coin_ += coins;
        result_.coins.rooms += coins;
        Log("room income +{}", coins);
    }
    // Props come only from rewarded ads, so an ad-watching player skips that task once a day.
    if (options_.adShare > 0 && !skipTriedToday_ && counters_[UseProp] < rules::kDailyGoals[UseProp] &&
        !claimed_[UseProp]) {
        // Set before the ad is offered, so a refusal also uses up the day's try.
        skipTriedToday_ = true;
        if (TakesAd()) {
            ++result_.ads;
            DailyStep(AD);
            counters_[UseProp] = catalogue_.dailyGoals[UseProp];
        }
    }
    // Rewards are claimed before shopping so that they can be spent in this visit. The second
    // claim picks up tasks finished by the purchases; its coins wait for the next visit.
    ClaimTasks();
    Shop();
    if (!allFurnished_) ClaimTasks();  // coins are counted up to the last purchase
}

void EconomySim::SignIn() {
    const long long today = real_ / kDaySeconds;
    if (signInDay_ == today) return;
    // The first sign-in has nothing to clear. Later ones drop progress and finished tasks not yet
    // claimed, and do so before the ad below is counted, so that ad belongs to the new day.
    if (signInDay_ >= 0) {
        counters_.fill(0);
        claimed_.fill(false);
    }
    skipTriedToday_ = false;
    const int reward = UniformInt(30, 49);
    const bool doubled = TakesAd();
    if (doubled) {
        ++result_.ads;
        DailyStep(AD);
    }
    const int coins = doubled ? 2 * reward : reward;
    coin_ += coins;
    result_.coins.signIn += coins;
    signInDay_ = today;
    Log("sign-in +{}", coins);
}

void EconomySim::ClaimTasks() {
    for (int i = 0; i < rules::kTaskCount; ++i) {
        if (claimed_[i] || counters_[i] < catalogue_.dailyGoals[i]) continue;
        claimed_[i] = true;
        coin_ += catalogue_.dailyReward[i];
        result_.coins.tasks += catalogue_.dailyReward[i];
        ++result_.tasksClaimed[i];
        Log("daily task {} +{}", i, catalogue_.dailyReward[i]);
    }
}

void EconomySim::Shop() {
    while (!allFurnished_) {
        int bestRoom = -1;
        int bestIndex = -1;
        int bestPrice = 0;
        for (int r = 0; r <= K(); ++r) {
            if (rooms_.isBuild[r]) continue;
            for (int p = 0; p < static_cast<int>(rooms_.offer[r].size()); ++p) {
                // Piece numbers start at 1, prices at index 0. The strict comparison below leaves
                // a tie with the lower room and the earlier offer position.
                const int price = catalogue_.currentPrice[r][rooms_.offer[r][p] - 1];
                if (bestRoom < 0 || price < bestPrice) {
                    bestRoom = r;
                    bestIndex = p;
                    bestPrice = price;
                }
            }
        }
        if (bestRoom < 0) return;
        // Whether a piece is bought through the discount ad is decided once per piece.
        const int key = bestRoom * 100 + rooms_.offer[bestRoom][bestIndex];
        if (!discountPieces_.contains(key) && !fullPricePieces_.contains(key)) {
            (TakesAd() ? discountPieces_ : fullPricePieces_).insert(key);
        }
        const bool discount = discountPieces_.contains(key);
        // Saves up for the cheapest list price instead of trying a dearer piece. An odd price is
        // halved downwards, 35 to 17, exactly as Buy does, so the coins cannot go below zero.
        if (coin_ < (discount ? bestPrice / 2 : bestPrice)) return;
        Buy(bestRoom, bestIndex, discount);
    }
}

void EconomySim::Buy(int room, int index, bool discount) {
    // Piece and price must be read before rooms_.Buy, which puts another piece in this position or
    // removes it.
    const int f = rooms_.offer[room][index];
    const int price = catalogue_.currentPrice[room][f - 1];
    const int paid = discount ? price / 2 : price;
    if (discount) {
        ++result_.ads;
        DailyStep(AD);
        result_.discountSaved += price - paid;
    }
    DailyStep(Purchase);
    coin_ -= paid;
    ++result_.purchases;
    Log("bought {} piece {} for {}{}", rules::RoomWord(room), f, paid, discount ? " after an ad" : "");
    if (rooms_.Buy(room, index, rng_)) {
        result_.furnishedAt[room] = play_;
        Log("room {} ({}) furnished", room + 1, rules::RoomWord(room));
        allFurnished_ = AllBuilt(rooms_);
        if (allFurnished_) result_.allFurnishedAt = play_;
    }
}

void EconomySim::LevelEnd() {
    ++result_.levels;
    const int winCoin = UniformInt(60, 100);
    if (illustrations_ <= 3) {
        // Each level adds 0.01 to 0.05, about 33 levels per room on average. What exceeds 1 is
        // dropped, and the limit of 3 above keeps the highest room index at 4.
        const float schedule =
            silhouettesSchedule_ + std::uniform_real_distribution<float>(0.01f, 0.05f)(rng_);
        if (schedule >= 1) {
            ++illustrations_;
            silhouettesSchedule_ = 0;
            result_.unlockedAt[illustrations_] = play_;
            Log("illustration {} finished: room {} ({}) unlocked", illustrations_, illustrations_ + 1,
                rules::RoomWord(illustrations_));
        } else {
            silhouettesSchedule_ = schedule;
        }
    }
    const bool doubled = TakesAd();
    if (doubled) {
        ++result_.ads;
        DailyStep(AD);
    }
    coin_ += doubled ? 2 * winCoin : winCoin;
    result_.coins.levels += doubled ? 2 * winCoin : winCoin;
    DailyStep(Levels);
    // From here on Run no longer redraws the offers at the start of a session.
    novice_ = true;  // the first merge ends the guide
}

}  // namespace sn::economy
