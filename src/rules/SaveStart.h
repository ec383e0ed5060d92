#pragma once
#include <array>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/Json.h"
#include "rules/Status.h"

namespace sn::rules {

inline constexpr int kRoomCount = 5;
// Pieces of furniture per room, rooms "One" to "Five"; the name tables of the two languages have
// these lengths.
inline constexpr std::array<int, kRoomCount> kRoomPieces = {11, 20, 22, 15, 15};
// The periods of a room's offer redraw and of its income, in seconds.
inline constexpr float kOfferPeriod = 600.0f;
inline constexpr float kIncomePeriod = 1800.0f;
// An offer shows at most this many pieces of a room.
inline constexpr int kMaxOffer = 2;

// Room names as the save keys and pictures spell them: "One" ... "Five" ("?" past the rooms).
const char* RoomWord(int room);

// The save holder's configured start values: what a fresh install holds.
struct SaveStart {
    std::vector<float> timer, times;  // per room: offer and income countdowns
    std::vector<bool> isBuild, isIncome;
    std::vector<int> income;
    int level = 1;
    bool isIll = false;
    bool isTask = false;
    // Per room: the pool ("one"), the placed pieces ("oneRoom") and the offer ("randomOne").
    std::array<std::vector<int>, kRoomCount> pool, placed, offer;

    // The shipped values, so the game runs without its data file.
    static SaveStart Shipped();

    bool operator==(const SaveStart&) const = default;
};

// Reads the catalogue's "save" object into `out`, which starts from the shipped values. Every room's
// three lists must share out its pieces, each exactly once, and isBuild must agree with them; the
// lenient reader keeps the shipped lists of a room at fault and takes isBuild from the lists.
Status ParseSaveStart(const nlohmann::json& save, std::string_view source, ReadMode mode, SaveStart& out);

}  // namespace sn::rules
