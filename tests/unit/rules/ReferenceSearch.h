#pragma once
#include <cstddef>
#include <vector>

#include "levels/Rng.h"
#include "rules/Board.h"
#include "rules/Deal.h"

namespace sn::levels::testing {

using namespace sn::rules;

inline constexpr int kUnsolvable = -1;
inline constexpr int kTooLarge = -2;

// Plain breadth-first search over boards with the move rule of Board, trying every
// move; with `sortFloors` boards that differ only in floor order count as one.
int BreadthFirstMoves(const Deal& deal, bool sortFloors, size_t maxStates = 2'000'000);

// A deal of `colours` colours (each `capacity` pieces) spread over `floors` floors at
// random heights, none starting merged.
Deal RandomDeal(Rng& rng, int capacity, int colours, int floors);

// The board left in play, merged floors taken out, as a deal.
Deal Remaining(const Board& board);

}  // namespace sn::levels::testing
