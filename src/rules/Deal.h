#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "rules/Status.h"

namespace sn::rules {

// Limits of the solver's packed state: a floor is up to 7 four-bit slots, a colour
// index is below 15, and a board has at most 32 floors.
inline constexpr int kMaxCapacity = 7;
inline constexpr int kMaxColours = 15;
inline constexpr int kMaxFloors = 32;
// The solver packs a board into at most 512 bits: floors x capacity four-bit slots.
inline constexpr int kMaxSlots = 128;

// A board as dealt: floors in board order, each a stack of colour indices from
// bottom to top, and the capacity of one floor.
struct Deal {
    int capacity = 4;
    std::vector<std::vector<int>> floors;

    bool operator==(const Deal&) const = default;
};

// Plain deal text: a first line "H=<capacity>", then one line per floor with its
// pieces bottom to top as 0-9A-Z, or "-" for an empty floor. Blank lines and lines
// starting with '#' are skipped.
Status ParseDealText(std::string_view text, Deal& out);
std::string FormatDealText(const Deal& deal);

// The board fits the solver's packed state (kMaxFloors, kMaxSlots), every colour
// used has exactly `capacity` pieces (so each colour merges once and the number of
// merges to win equals the number of colours), no floor is over capacity, and no
// floor starts out full of one colour. Floors are named 1-based.
Status CheckDeal(const Deal& deal);

// Number of distinct colours in the deal.
int ColourCount(const Deal& deal);

}  // namespace sn::rules
