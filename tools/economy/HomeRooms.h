#pragma once
#include <array>
#include <random>
#include <vector>

#include "rules/Catalogue.h"

namespace sn::economy {

inline constexpr int kIncomePerPiece = 2;

// The furnishing state of the five rooms and the rules that move it: the offer draw,
// the once-a-second offer and income countdowns, time away, collection and purchases.
// k is the highest unlocked room index.
class HomeRooms {
  public:
    using Rng = std::mt19937_64;

    explicit HomeRooms(const rules::SaveStart& start);

    // Start of a run: time away taken off the countdowns of the unlocked rooms.
    void MakeUpTimeAway(int k, long long seconds);
    // New offers for every unfinished room, locked ones included (during the first-run guide).
    void Refresh(Rng& rng);
    void BuildRoom(int k, Rng& rng);
    void BuildIncome(int k);
    // Collects every waiting income of the unlocked rooms; returns the coins.
    int CollectIncome(int k);
    // Places the piece on offer at `index` and refills the offer; returns true when that completed the room.
    bool Buy(int room, int index, Rng& rng);
    void Draw(int room, Rng& rng);

    // Per room, as the save start holds them.
    std::vector<float> timer;
    std::vector<float> times;
    std::vector<bool> isBuild;
    std::vector<bool> isIncome;
    std::vector<int> income;
    std::array<std::vector<int>, rules::kRoomCount> pool;
    std::array<std::vector<int>, rules::kRoomCount> offer;
    std::array<std::vector<int>, rules::kRoomCount> placed;
};

}  // namespace sn::economy
