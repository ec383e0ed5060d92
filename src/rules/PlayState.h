#pragma once
#include <optional>
#include <span>
#include <vector>

#include "rules/Deal.h"
#include "rules/Solver.h"
#include "rules/Status.h"

namespace sn::rules {

// A move as it was made: `pieces` went from floor `from` to floor `to` (board order, 0-based).
struct PlayedMove {
    int from = 0;
    int to = 0;
    int pieces = 0;

    bool operator==(const PlayedMove&) const = default;
};

// A level in progress: the board as it stands (spare floors included, merged floors kept full in
// their place), the moves made (undone ones not counted) and the moves that can still be taken
// back, oldest first.
struct PlayState {
    int level = 0;
    int capacity = 4;
    std::vector<std::vector<int>> floors;  // colour indices, bottom first
    std::vector<bool> merged;
    int moves = 0;
    std::vector<PlayedMove> history;

    int Merges() const;
    bool operator==(const PlayState&) const = default;
};

// The stored form: a list of integers, versioned by its first entry.
std::vector<int> EncodePlayState(const PlayState& state);
// Fails on anything that is not a whole, self-consistent board.
Status DecodePlayState(std::span<const int> data, PlayState& out);

// Whether a stored board belongs to a level that starts as `start` with `winNum` merges to win:
// the same level and capacity, the level's floors plus at most `maxFloors` in all, the same pieces
// of each colour, merged floors full of one colour, fewer merges than a win, and a history that
// can be taken back move by move.
Status FitsLevel(const PlayState& state, int level, const Deal& start, int winNum, int maxFloors);

// Takes back the last move of the history; false (nothing changes) when it cannot be.
bool TakeBack(PlayState& state);

// What the search says of a board.
enum class Verdict {
    Winnable,
    Lost,       // every board reachable was tried and none is won
    Unsettled,  // the search hit its limits: nothing is known
};

struct Analysis {
    Verdict verdict = Verdict::Unsettled;
    std::optional<PlayedMove> next;  // the first move of a shortest win, in board order
    int movesToWin = 0;
};

// The floors still in play as a deal (not merged, and not full of one colour, which merge at once),
// spare floors included; boardIndex maps its floors back to board order.
Deal LiveDeal(const PlayState& state, std::vector<int>& boardIndex);

// Solves the board as it stands: the floors still in play (not merged, and not full of one
// colour, which merge at once), spare floors included, under the game's move rule.
Analysis Analyse(Solver& solver, const PlayState& state);

}  // namespace sn::rules
