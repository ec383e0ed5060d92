/*
 * Stores a level in progress as a flat list of integers, reads it back, takes back moves and asks
 * the solver how the board stands. A stored list is first decoded, which checks its shape and
 * ranges, and then matched with its level by FitsLevel, which relies on those ranges when it
 * indexes. Analyse drops the finished floors, solves the rest and translates the answer back to
 * board order. `floors` and `merged` run in parallel, one flag for each floor.
 */
#include "rules/PlayState.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "rules/Board.h"

namespace sn::rules {

namespace {

// Written as the first number and compared on reading. A change to the layout needs a new value
// here, or lists stored earlier would be read with the wrong meaning.
constexpr int kFormat = 1;

// Leaves the rule to the shared Merges function, which gets the floor as a count and a lookup by
// index.
bool FullOfOne(const std::vector<int>& floor, int capacity) {
    return Merges(int(floor.size()), capacity, [&](int i) { return floor[size_t(i)]; });
}

int TopRunOf(const std::vector<int>& floor) {
    return TopRun(int(floor.size()), [&](int i) { return floor[size_t(i)]; });
}

}  // namespace

// Counts the flags, so a floor that is full of one colour but not yet flagged does not count.
int PlayState::Merges() const {
    return int(std::count(merged.begin(), merged.end(), true));
}

// Five header numbers come first, then for each floor its flag, its piece count and its pieces,
// then the history with three numbers a move. Level 3 with capacity 4, floors [0, 0] and [], and
// no moves gives 1, 3, 4, 2, 0, then 0, 2, 0, 0, then 0, 0, and a last 0 for the empty history.
std::vector<int> EncodePlayState(const PlayState& s) {
    std::vector<int> out{kFormat, s.level, s.capacity, int(s.floors.size()), s.moves};
    for (size_t f = 0; f < s.floors.size(); ++f) {
        out.push_back(f < s.merged.size() && s.merged[f] ? 1 : 0);
        out.push_back(int(s.floors[f].size()));
        out.insert(out.end(), s.floors[f].begin(), s.floors[f].end());
    }
    out.push_back(int(s.history.size()));
    for (const PlayedMove& m : s.history) out.insert(out.end(), {m.from, m.to, m.pieces});
    return out;
}

// The board is built in a local and moved to `out` at the very end, so a failure leaves `out` as
// it was.
Status DecodePlayState(std::span<const int> data, PlayState& out) {
    size_t at = 0;
    bool shortOf = false;
    // Past the end it returns 0 and sets `shortOf`, which spares a test after each read. The range
    // checks may speak up first: the list {1, 3} fails as "capacity 0", not as ending early.
    auto next = [&]() -> int {
        if (at >= data.size()) {
            shortOf = true;
            return 0;
        }
        return data[at++];
    };
    PlayState s;
    if (const int format = next(); format != kFormat) return Status::Fail(fmt::format("format {}", format));
    s.level = next();
    s.capacity = next();
    const int floors = next();
    s.moves = next();
    if (s.capacity < 1 || s.capacity > kMaxCapacity)
        return Status::Fail(fmt::format("capacity {}", s.capacity));
    if (floors < 1 || floors > kMaxFloors) return Status::Fail(fmt::format("{} floors", floors));
    if (s.moves < 0) return Status::Fail(fmt::format("{} moves", s.moves));
    for (int f = 0; f < floors && !shortOf; ++f) {
        const int merged = next();
        const int count = next();
        // Bounding the count by the capacity also keeps the loop below short when the list has run
        // out.
        if ((merged != 0 && merged != 1) || count < 0 || count > s.capacity)
            return Status::Fail(fmt::format("floor {} is garbled", f + 1));
        std::vector<int> pieces;
        for (int k = 0; k < count; ++k) {
            const int colour = next();
            if (colour < 0 || colour >= kMaxColours)
                return Status::Fail(fmt::format("floor {}: colour {}", f + 1, colour));
            pieces.push_back(colour);
        }
        s.floors.push_back(std::move(pieces));
        s.merged.push_back(merged == 1);
    }
    const int history = next();
    // Each entry taken back lowers `moves` by one, so a history longer than the move count cannot
    // be right.
    if (history < 0 || history > s.moves) return Status::Fail(fmt::format("{} moves to take back", history));
    // `moves` has no upper limit, and so neither has this count. Stopping on `shortOf` keeps a
    // huge false count from filling memory with zero moves.
    for (int h = 0; h < history && !shortOf; ++h) {
        PlayedMove m;
        m.from = next();
        m.to = next();
        m.pieces = next();
        s.history.push_back(m);
    }
    if (shortOf) return Status::Fail("it ends early");
    if (at != data.size()) return Status::Fail(fmt::format("{} numbers after its end", data.size() - at));
    out = std::move(s);
    return {};
}

// All tests come before the first change, so a refusal leaves the state whole. The floor numbers
// of a decoded history are first checked here.
bool TakeBack(PlayState& s) {
    if (s.history.empty()) return false;
    const PlayedMove m = s.history.back();
    const int n = int(s.floors.size());
    if (m.from < 0 || m.to < 0 || m.from >= n || m.to >= n || m.from == m.to || m.pieces < 1) return false;
    auto& source = s.floors[size_t(m.from)];
    auto& dest = s.floors[size_t(m.to)];
    if (s.merged[size_t(m.from)] || s.merged[size_t(m.to)]) return false;
    // The pieces that went back are one colour, on top of where they landed, and fit where they
    // came from; a move never left its source full.
    if (int(dest.size()) < m.pieces || TopRunOf(dest) < m.pieces) return false;
    if (int(source.size()) + m.pieces > s.capacity) return false;
    // Source and destination are different floors, so growing one leaves the iterators into the
    // other valid. Two pieces back from [1, 2, 2] to [0] give [0, 2, 2] and [1].
    source.insert(source.end(), dest.end() - m.pieces, dest.end());
    dest.resize(dest.size() - size_t(m.pieces));
    s.history.pop_back();
    s.moves = std::max(0, s.moves - 1);
    return true;
}

// Expects a flag for each floor and colours from 0 up to kMaxColours - 1, as DecodePlayState
// ensures; the tallies below are indexed by colour without a test.
Status FitsLevel(const PlayState& s, int level, const Deal& start, int winNum, int maxFloors) {
    if (s.level != level) return Status::Fail(fmt::format("it is of level {}", s.level));
    if (s.capacity != start.capacity) return Status::Fail(fmt::format("floors of {}", s.capacity));
    const size_t floors = s.floors.size();
    // The larger of the two limits counts, so a level that starts with more floors than
    // `maxFloors` still fits. A start of 10 floors accepts 10 to 12 with a limit of 12, and
    // exactly 10 with a limit of 8.
    if (floors < start.floors.size() || int(floors) > std::max(maxFloors, int(start.floors.size())))
        return Status::Fail(fmt::format("{} floors where the level has {}", floors, start.floors.size()));
    std::array<int, kMaxColours> want{}, have{};
    for (const auto& f : start.floors)
        for (int c : f) ++want[size_t(c)];
    for (size_t f = 0; f < floors; ++f) {
        for (int c : s.floors[f]) ++have[size_t(c)];
        if (s.merged[f] && !FullOfOne(s.floors[f], s.capacity))
            return Status::Fail(fmt::format("floor {} is merged but not full of one colour", f + 1));
    }
    // Merged floors keep their pieces, so moves and merges leave the tally of each colour
    // unchanged.
    if (want != have) return Status::Fail("other pieces than the level's");
    if (s.Merges() >= winNum) return Status::Fail("it is already won");
    // Works on a copy because taking back changes the board. Each success removes one entry, so
    // the loop ends.
    PlayState back = s;
    while (!back.history.empty())
        if (!TakeBack(back)) return Status::Fail("its moves cannot be taken back");
    return {};
}

// With floor 0 merged and floors 1 and 2 in play, the deal has two floors and `boardIndex` is {1,
// 2}.
Deal LiveDeal(const PlayState& s, std::vector<int>& boardIndex) {
    Deal deal;
    deal.capacity = s.capacity;
    boardIndex.clear();
    for (size_t f = 0; f < s.floors.size(); ++f) {
        if ((f < s.merged.size() && s.merged[f]) || FullOfOne(s.floors[f], s.capacity)) continue;
        deal.floors.push_back(s.floors[f]);
        boardIndex.push_back(int(f));
    }
    return deal;
}

Analysis Analyse(Solver& solver, const PlayState& s) {
    Analysis a;
    std::vector<int> boardIndex;
    const Deal deal = LiveDeal(s, boardIndex);
    bool anyPieces = false;
    for (const auto& f : deal.floors) anyPieces = anyPieces || !f.empty();
    // With no pieces left in play the solver is not asked; `next` stays empty and `movesToWin`
    // stays 0.
    if (!anyPieces) {
        a.verdict = Verdict::Winnable;  // every colour has merged or is merging
        return a;
    }
    const SolveResult r = solver.Solve(deal);
    switch (r.outcome) {
        case SolveOutcome::Solved: {
            a.verdict = Verdict::Winnable;
            a.movesToWin = r.MoveCount();
            if (!r.moves.empty()) {
                const Move m = r.moves.front();
                // The solver numbers the floors of the deal, so the move is sized on a board made
                // from that deal, and the floor numbers are mapped to board order for the result.
                Board b(deal);
                a.next = PlayedMove{boardIndex[size_t(m.from)], boardIndex[size_t(m.to)],
                                    b.MoveSize(m.from, m.to)};
            }
            break;
        }
        case SolveOutcome::Unsolvable:
            a.verdict = Verdict::Lost;
            break;
        case SolveOutcome::LimitReached:
        // A deal the solver cannot take proves neither a win nor a loss, so it gets the same
        // verdict as a search cut short.
        case SolveOutcome::BadDeal:
            a.verdict = Verdict::Unsettled;
            break;
    }
    return a;
}

}  // namespace sn::rules
