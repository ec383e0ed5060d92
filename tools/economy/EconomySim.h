#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>

#include <fmt/format.h>

#include "economy/HomeRooms.h"
#include "rules/Catalogue.h"

namespace sn::economy {

struct SimOptions {
    double hours = 40;                // hours of play before a run gives up
    int secondsPerLevel = 90;         // one level won every this many seconds of play
    double adShare = 0;               // chance that the player takes a rewarded ad when one is offered
    int sessionSeconds = 3600;        // play per day; 0 plays without a break
    int sessionStartUtc = 19 * 3600;  // second of the universal-time day at which play starts
};

struct Coins {
    long long levels = 0;
    long long signIn = 0;
    long long tasks = 0;
    long long rooms = 0;
    long long Total() const { return levels + signIn + tasks + rooms; }
};

struct RunResult {
    // Seconds of play at which each room was unlocked and furnished; -1: not within the hours.
    std::array<long long, rules::kRoomCount> unlockedAt{};
    std::array<long long, rules::kRoomCount> furnishedAt{};
    long long allFurnishedAt = -1;
    int days = 0;  // calendar days on which the player played, up to the end of the run
    Coins coins;   // earned until every room was furnished, or until the run gave up
    std::array<int, rules::kTaskCount> tasksClaimed{};
    int levels = 0;
    int purchases = 0;
    int ads = 0;
    long long discountSaved = 0;
};

// One player over simulated time. The player goes home after every level: collects the
// waiting room income and the finished tasks, then buys the cheapest piece on offer in any
// unlocked room for as long as the coins allow.
class EconomySim {
  public:
    using Trace = std::function<void(const std::string&)>;

    EconomySim(const rules::Catalogue& catalogue, const SimOptions& options, std::uint64_t seed,
               Trace trace = {});
    RunResult Run();

  private:
    enum Counter { Levels = 0, UseProp = 1, AD = 2, Purchase = 3 };

    int K() const { return illustrations_; }
    void Tick();
    void HomeVisit();
    void SignIn();
    void ClaimTasks();
    void Shop();
    void Buy(int room, int index, bool discount);
    void LevelEnd();
    void DailyStep(Counter counter);
    bool TakesAd();
    int UniformInt(int minInclusive, int maxInclusive);
    template <class... A>
    void Log(fmt::format_string<A...> f, A&&... a);

    const rules::Catalogue& catalogue_;
    SimOptions options_;
    std::mt19937_64 rng_;
    Trace trace_;
    RunResult result_;
    HomeRooms rooms_;

    long long real_ = 0;  // seconds since midnight UTC of the first day
    long long play_ = 0;
    bool allFurnished_ = false;

    long long coin_ = 0;
    int illustrations_ = 0;
    float silhouettesSchedule_ = 0;
    bool novice_ = false;
    long long signInDay_ = -1;
    std::array<int, rules::kTaskCount> counters_{};
    std::array<bool, rules::kTaskCount> claimed_{};
    bool skipTriedToday_ = false;
    std::set<int> discountPieces_;
    std::set<int> fullPricePieces_;
};

}  // namespace sn::economy
