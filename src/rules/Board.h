#pragma once
#include <vector>

#include "rules/Deal.h"

namespace sn::rules {

// The move rule on one pair of floors, for the solver's boards and the game's nodes alike. `colour(i)`
// is the colour of piece i of a floor of `count` pieces, bottom first; colours compare with ==.

// Length of the run of same-coloured pieces on top of a floor.
template <class ColourOf>
int TopRun(int count, ColourOf colour) {
    int run = 0;
    while (run < count && colour(count - 1 - run) == colour(count - 1)) ++run;
    return run;
}

// Pieces of a top run of `run` that move onto a floor holding `held` pieces: onto an empty floor or
// a top of the same colour, as many as fit; 0 when the move is refused.
inline int PiecesMoved(int run, int held, bool sameTop, int capacity) {
    const int room = capacity - held;
    if (run <= 0 || room <= 0 || (held > 0 && !sameTop)) return 0;
    return run < room ? run : room;
}

// A floor filled with one colour merges and leaves play.
template <class ColourOf>
bool Merges(int count, int capacity, ColourOf colour) {
    return count == capacity && count > 0 && TopRun(count, colour) == count;
}

// The move rule as the player meets it, on floors in board order: the top run of a
// floor moves onto another floor that is empty or shows the same colour on top, as
// many pieces as fit; a floor filled with one colour merges and leaves play.
class Board {
  public:
    explicit Board(const Deal& deal);

    int FloorCount() const { return static_cast<int>(floors_.size()); }
    int Capacity() const { return capacity_; }
    const std::vector<int>& Pieces(int floor) const { return floors_[static_cast<size_t>(floor)]; }
    bool IsMerged(int floor) const { return merged_[static_cast<size_t>(floor)]; }
    int Merges() const { return merges_; }
    // True once nothing is left to merge.
    bool IsCleared() const;

    // Length of the top run of a floor; 0 for an empty or merged floor.
    int TopRun(int floor) const;
    // Pieces the move would carry, 0 when the move is not allowed.
    int MoveSize(int from, int to) const;
    // Makes the move when allowed and returns the pieces moved (0: refused, nothing changes).
    int Move(int from, int to);

    bool operator==(const Board&) const = default;

  private:
    int capacity_;
    int merges_ = 0;
    std::vector<std::vector<int>> floors_;
    std::vector<bool> merged_;
};

}  // namespace sn::rules
