/*
 * Answers by brute force how few moves clear a board, as a yardstick for the solver. Boards wait
 * in a queue in order of moves made, and a set of keys keeps a position from being queued twice.
 * The random deals and the reduced boards supply input for such comparisons.
 */
#include "ReferenceSearch.h"

#include <algorithm>
#include <deque>
#include <set>

namespace sn::levels::testing {

namespace {

// Floors in order, a merged floor as {-1}.
std::vector<std::vector<int>> KeyOf(const Board& board, bool sortFloors) {
    std::vector<std::vector<int>> key;
    for (int f = 0; f < board.FloorCount(); ++f) {
        // A merged floor must not look like an empty one, which can still take pieces.
        key.push_back(board.IsMerged(f) ? std::vector<int>{-1} : board.Pieces(f));
    }
    // With sorting, {{1}, {}} and {{}, {1}} share the key {{}, {1}}.
    if (sortFloors) std::sort(key.begin(), key.end());
    return key;
}

}  // namespace

int BreadthFirstMoves(const Deal& deal, bool sortFloors, size_t maxStates) {
    std::set<std::vector<std::vector<int>>> seen;
    std::deque<std::pair<Board, int>> queue;
    Board start(deal);
    seen.insert(KeyOf(start, sortFloors));
    queue.emplace_back(start, 0);
    while (!queue.empty()) {
        auto [board, moves] = queue.front();
        queue.pop_front();
        // Move counts never fall along the queue, so the first cleared board taken out has the
        // fewest.
        if (board.IsCleared()) return moves;
        for (int from = 0; from < board.FloorCount(); ++from) {
            for (int to = 0; to < board.FloorCount(); ++to) {
                Board next = board;
                if (next.Move(from, to) == 0) continue;
                // Marked when queued, not when taken out, so two routes to one board add it once.
                if (!seen.insert(KeyOf(next, sortFloors)).second) continue;
                // Giving up is kept apart from kUnsolvable: the search has not settled the answer.
                if (seen.size() > maxStates) return kTooLarge;
                queue.emplace_back(std::move(next), moves + 1);
            }
        }
    }
    return kUnsolvable;
}

// Needs floors >= colours; with fewer, the pieces outnumber the places and the inner loop never
// ends.
Deal RandomDeal(Rng& rng, int capacity, int colours, int floors) {
    for (;;) {
        std::vector<int> pieces;
        for (int c = 0; c < colours; ++c) pieces.insert(pieces.end(), static_cast<size_t>(capacity), c);
        rng.Shuffle(pieces);
        Deal deal;
        deal.capacity = capacity;
        deal.floors.resize(static_cast<size_t>(floors));
        for (int piece : pieces) {
            for (;;) {
                auto& floor = deal.floors[rng.Below(static_cast<uint64_t>(floors))];
                if (static_cast<int>(floor.size()) < capacity) {
                    floor.push_back(piece);
                    break;
                }
            }
        }
        if (CheckDeal(deal).Ok()) return deal;
    }
}

// Floors close up: if floor 0 has merged, floor 1 becomes index 0, so indices no longer match the
// board's.
Deal Remaining(const Board& board) {
    Deal deal;
    deal.capacity = board.Capacity();
    for (int f = 0; f < board.FloorCount(); ++f) {
        if (!board.IsMerged(f)) deal.floors.push_back(board.Pieces(f));
    }
    return deal;
}

}  // namespace sn::levels::testing
