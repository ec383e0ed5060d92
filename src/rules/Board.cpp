/*
 * Plays the move rule on plain vectors of colours. Move asks MoveSize, which checks the floors and
 * leaves the count to PiecesMoved, so both agree on what is allowed.
 */
#include "rules/Board.h"

namespace sn::rules {

Board::Board(const Deal& deal)
    : capacity_(deal.capacity), floors_(deal.floors), merged_(deal.floors.size(), false) {}

bool Board::IsCleared() const {
    // Merged floors keep their pieces, so they are told apart by the flag, not by being empty.
    for (size_t f = 0; f < floors_.size(); ++f) {
        if (!merged_[f] && !floors_[f].empty()) return false;
    }
    return true;
}

int Board::TopRun(int floor) const {
    if (floor < 0 || floor >= FloorCount() || IsMerged(floor)) return 0;
    const auto& pieces = Pieces(floor);
    return rules::TopRun(static_cast<int>(pieces.size()),
                         [&](int i) { return pieces[static_cast<size_t>(i)]; });
}

int Board::MoveSize(int from, int to) const {
    if (from == to || from < 0 || to < 0 || from >= FloorCount() || to >= FloorCount()) return 0;
    if (IsMerged(from) || IsMerged(to)) return 0;
    const auto& source = Pieces(from);
    const auto& dest = Pieces(to);
    if (source.empty()) return 0;
    return PiecesMoved(TopRun(from), static_cast<int>(dest.size()),
                       !dest.empty() && dest.back() == source.back(), capacity_);
}

int Board::Move(int from, int to) {
    int n = MoveSize(from, to);
    if (n == 0) return 0;
    auto& source = floors_[static_cast<size_t>(from)];
    auto& dest = floors_[static_cast<size_t>(to)];
    // Copies the run before cutting it off the source. With capacity 4, [1,2,2] onto [2] leaves
    // [1] and [2,2,2].
    dest.insert(dest.end(), source.end() - n, source.end());
    source.resize(source.size() - static_cast<size_t>(n));
    if (rules::Merges(static_cast<int>(dest.size()), capacity_,
                      [&](int i) { return dest[static_cast<size_t>(i)]; })) {
        merged_[static_cast<size_t>(to)] = true;
        ++merges_;
    }
    return n;
}

}  // namespace sn::rules
