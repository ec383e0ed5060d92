#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ReferenceSearch.h"
#include "rules/Board.h"
#include "rules/Solver.h"

namespace sn::levels {

using namespace sn::rules;
namespace {

using testing::BreadthFirstMoves;
using testing::RandomDeal;
using testing::Remaining;

Deal Parse(const char* text) {
    Deal deal;
    EXPECT_TRUE(ParseDealText(text, deal).Ok()) << text;
    return deal;
}

// The moves must be legal under the plain rule and clear the board.
void ExpectWins(const Deal& deal, const std::vector<Move>& moves) {
    Board board(deal);
    for (size_t i = 0; i < moves.size(); ++i) {
        ASSERT_GT(board.Move(moves[i].from, moves[i].to), 0) << "move " << i + 1 << " refused\n"
                                                             << FormatDealText(deal);
    }
    EXPECT_TRUE(board.IsCleared()) << FormatDealText(deal);
}

struct Shape {
    int capacity;
    int colours;
    int floors;
    bool sortFloors;  // the reference search merges floor orders (for the larger shapes)
    int deals;
};

// The solver's answer is a shortest one: on many small deals of mixed heights it needs
// exactly as many moves as a breadth-first search with no pruning, and it agrees on
// which deals cannot be won.
TEST(Solver, MatchesBreadthFirstSearchOnSmallDeals) {
    const Shape shapes[] = {
        {2, 2, 3, false, 60}, {2, 3, 4, false, 60}, {3, 2, 3, false, 80}, {3, 3, 4, false, 80},
        {3, 4, 5, false, 40}, {4, 2, 3, false, 60}, {4, 3, 4, false, 60}, {4, 4, 5, true, 30},
        {3, 3, 5, true, 60},  {4, 3, 5, true, 20},  {3, 4, 6, true, 15},  {4, 4, 6, true, 8},
    };
    Rng rng(12345);
    Solver solver;
    int solvable = 0;
    int unsolvable = 0;
    for (const Shape& shape : shapes) {
        for (int i = 0; i < shape.deals; ++i) {
            Deal deal = RandomDeal(rng, shape.capacity, shape.colours, shape.floors);
            int expected = BreadthFirstMoves(deal, shape.sortFloors);
            ASSERT_NE(expected, testing::kTooLarge) << FormatDealText(deal);
            SolveResult result = solver.Solve(deal);
            if (expected == testing::kUnsolvable) {
                ++unsolvable;
                EXPECT_EQ(result.outcome, SolveOutcome::Unsolvable) << FormatDealText(deal);
                continue;
            }
            ++solvable;
            ASSERT_TRUE(result.Solved()) << FormatDealText(deal);
            EXPECT_EQ(result.MoveCount(), expected) << FormatDealText(deal);
            ExpectWins(deal, result.moves);
        }
    }
    // Both kinds must have been tried for the comparison to mean anything.
    EXPECT_GT(solvable, 200);
    EXPECT_GT(unsolvable, 50);
}

// The search relies on the bound dropping by at most one per move (and so never
// exceeding the moves left); check it on every move of random walks.
TEST(Solver, BoundDropsAtMostOneAMove) {
    Rng rng(777);
    int edges = 0;
    for (int walk = 0; walk < 150; ++walk) {
        int colours = 2 + static_cast<int>(rng.Below(7));
        int capacity = 2 + static_cast<int>(rng.Below(3));
        Deal deal = RandomDeal(rng, capacity, colours, colours + static_cast<int>(rng.Below(3)));
        Board board(deal);
        for (int step = 0; step < 60 && !board.IsCleared(); ++step) {
            const int bound = Solver::LowerBound(Remaining(board));
            EXPECT_GT(bound, 0);
            std::vector<Move> legal;
            for (int from = 0; from < board.FloorCount(); ++from) {
                for (int to = 0; to < board.FloorCount(); ++to) {
                    Board next = board;
                    if (next.Move(from, to) == 0) continue;
                    legal.push_back({from, to});
                    ++edges;
                    int after = next.IsCleared() ? 0 : Solver::LowerBound(Remaining(next));
                    ASSERT_LE(bound, after + 1)
                        << FormatDealText(Remaining(board)) << from + 1 << " -> " << to + 1;
                }
            }
            if (legal.empty()) break;
            const Move m = legal[rng.Below(legal.size())];
            board.Move(m.from, m.to);
        }
    }
    EXPECT_GT(edges, 2000);
}

TEST(Solver, KnownBoards) {
    struct Case {
        const char* name;
        const char* deal;
        int moves;  // -1: cannot be won
    };
    const Case cases[] = {
        {"one move completes both colours", "H=4\n0055\n00\n55\n", 2},
        {"a run splits off onto the empty floor", "H=2\n01\n10\n-\n", 3},
        {"nothing can move", "H=2\n01\n10\n", -1},
        // Were a merged floor free again, six moves would win this.
        {"a merged floor is not an empty floor", "H=3\n12\n12\n002\n10\n", -1},
        // Without moving part of a run the board cannot be won.
        {"a partial move is the only way on", "H=4\n022\n112\n00\n1120\n", 7},
    };
    Solver solver;
    for (const Case& c : cases) {
        Deal deal = Parse(c.deal);
        SolveResult result = solver.Solve(deal);
        ASSERT_EQ(BreadthFirstMoves(deal, false), c.moves) << c.name;
        if (c.moves < 0) {
            EXPECT_EQ(result.outcome, SolveOutcome::Unsolvable) << c.name;
        } else {
            ASSERT_TRUE(result.Solved()) << c.name;
            EXPECT_EQ(result.MoveCount(), c.moves) << c.name;
            ExpectWins(deal, result.moves);
        }
    }
}

TEST(Solver, MovesNameFloorsInBoardOrder) {
    // Floors 1 and 3 are the same, so only the board order tells the moves apart.
    Deal deal = Parse("H=4\n-\n0055\n-\n00\n55\n");
    SolveResult result = Solver().Solve(deal);
    ASSERT_TRUE(result.Solved());
    ASSERT_EQ(result.MoveCount(), 2);
    EXPECT_EQ(result.moves[0], (Move{1, 4}));  // blue onto blue
    EXPECT_EQ(result.moves[1], (Move{1, 3}));  // red onto red
}

TEST(Solver, RefusesBadDealsAndStopsAtTheLimit) {
    SolveResult bad = Solver().Solve(Parse("H=4\n0001\n-\n"));
    EXPECT_EQ(bad.outcome, SolveOutcome::BadDeal);
    EXPECT_NE(bad.error.find("colour 0 has 3 pieces"), std::string::npos) << bad.error;

    Rng rng(5);
    Deal big = RandomDeal(rng, 4, 8, 10);
    SolveResult limited = Solver(SolveLimits{50}).Solve(big);
    EXPECT_EQ(limited.outcome, SolveOutcome::LimitReached);
    EXPECT_TRUE(limited.moves.empty());

    // The same solver still answers fully afterwards: its tables are reset per call.
    Solver reused(SolveLimits{50});
    reused.Solve(big);
    EXPECT_TRUE(reused.Solve(Parse("H=4\n0055\n00\n55\n")).Solved());
}

// Shapes of the shipped levels and beyond solve quickly enough to be routine.
TEST(Solver, SolvesPhoneSizedBoards) {
    Rng rng(99);
    Solver solver;
    for (int i = 0; i < 10; ++i) {
        Deal deal = RandomDeal(rng, 4, 12, 12);
        deal.floors.resize(14);
        SolveResult result = solver.Solve(deal);
        if (!result.Solved()) continue;
        EXPECT_GE(result.MoveCount(), Solver::LowerBound(deal));
        ExpectWins(deal, result.moves);
    }
}

}  // namespace
}  // namespace sn::levels
