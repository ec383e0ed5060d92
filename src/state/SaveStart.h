#pragma once
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sn {

// Pieces of furniture per room, rooms "One" to "Five".
inline constexpr std::array<int, 5> kRoomPieces = {11, 20, 22, 15, 15};
inline constexpr int kRoomCount = 5;
// The periods of a room's offer redraw and of its income, in seconds.
inline constexpr float kOfferPeriod = 600.0f;
inline constexpr float kIncomePeriod = 1800.0f;

// The save holder's configured start values: what a fresh install holds.
struct SaveStart {
    std::vector<float> timer, times;
    std::vector<bool> isBuild, isIncome;
    std::vector<int> income;
    int level = 1;
    bool isIll = false;
    bool isTask = false;
    // Per room: the pool, the placed pieces and the offer.
    std::array<std::vector<int>, 5> pool, placed, offer;

    // The shipped values, so the game runs without its data file.
    static SaveStart Shipped();
    // The "save" object of the catalogue; each bad field keeps its shipped value (one log line each).
    static SaveStart FromJson(const nlohmann::json& save, std::string_view file);
};

}  // namespace sn
