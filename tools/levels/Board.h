#pragma once
#include <vector>

#include "levels/Deal.h"

namespace sn::levels {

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

}  // namespace sn::levels
