#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/Deal.h"

namespace sn::rules {

// A move between floors in board order (0-based).
struct Move {
    int from = 0;
    int to = 0;

    bool operator==(const Move&) const = default;
};

enum class SolveOutcome {
    Solved,
    Unsolvable,    // every reachable board was tried
    LimitReached,  // the search stopped at SolveLimits::maxStoredStates
    BadDeal,       // the deal breaks a rule of CheckDeal; see `error`
};

struct SolveLimits {
    uint64_t maxStoredStates = 30'000'000;
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::BadDeal;
    std::vector<Move> moves;      // a shortest winning sequence when solved
    uint64_t statesExplored = 0;  // states expanded (their moves tried)
    uint64_t statesStored = 0;    // distinct states seen
    uint64_t peakBytes = 0;       // the search tables at their largest
    std::string error;

    bool Solved() const { return outcome == SolveOutcome::Solved; }
    int MoveCount() const { return static_cast<int>(moves.size()); }
};

// Finds a shortest sequence of moves that merges every colour, or proves there is
// none. The search is A* over boards taken as multisets of floors, so equal boards
// reached in different floor orders are one state. A solver keeps its tables between
// calls, so reusing one for many deals avoids reallocating them.
class Solver {
  public:
    explicit Solver(SolveLimits limits = {});
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    SolveResult Solve(const Deal& deal);

    // The admissible bound the search is guided by (moves still needed at least).
    static int LowerBound(const Deal& deal);

    struct Tables;  // the state store, open lists and hash table of the search

  private:
    SolveLimits limits_;
    std::unique_ptr<Tables> tables_;
};

}  // namespace sn::rules
