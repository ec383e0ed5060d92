/*
 * Checks the rules of moving pieces between floors, and when a floor merges and the board counts
 * as cleared. Boards are written as deal text, parsed by Make, then changed through Move and read
 * back through the queries.
 */
#include <gtest/gtest.h>

#include "rules/Board.h"

namespace sn::levels {

using namespace sn::rules;
namespace {

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a text that fails to
// parse is reported and the test goes on.
Board Make(const char* text) {
    Deal deal;
    EXPECT_TRUE(ParseDealText(text, deal).Ok());
    return Board(deal);
}

TEST(Board, MoveRule) {
    struct Case {
        const char* name;
        const char* deal;
        int from, to;
        int moved;  // 0: refused
        std::vector<int> source, dest;
    };
    // Floors are written bottom to top, so 0122 has a run of two 2s on top. In the second row
    // three 2s meet a floor with 3 of its 4 places taken, so one moves.
    const Case cases[] = {
        {"whole run onto its colour", "H=4\n0122\n32\n", 0, 1, 2, {0, 1}, {3, 2, 2, 2}},
        {"a run longer than the room moves what fits", "H=4\n0222\n112\n", 0, 1, 1, {0, 2, 2}, {1, 1, 2, 2}},
        {"onto an empty floor", "H=4\n0111\n-\n", 0, 1, 3, {0}, {1, 1, 1}},
        {"onto another colour", "H=4\n01\n02\n", 0, 1, 0, {0, 1}, {0, 2}},
        {"onto a full floor", "H=4\n01\n0121\n", 0, 1, 0, {0, 1}, {0, 1, 2, 1}},
        {"onto itself", "H=4\n01\n-\n", 0, 0, 0, {0, 1}, {0, 1}},
        {"from an empty floor", "H=4\n-\n01\n", 0, 1, 0, {}, {0, 1}},
    };
    for (const Case& c : cases) {
        Board board = Make(c.deal);
        // MoveSize is asked first, because Move changes the board it would measure.
        EXPECT_EQ(board.MoveSize(c.from, c.to), c.moved) << c.name;
        EXPECT_EQ(board.Move(c.from, c.to), c.moved) << c.name;
        EXPECT_EQ(board.Pieces(c.from), c.source) << c.name;
        if (c.from != c.to) {
            EXPECT_EQ(board.Pieces(c.to), c.dest) << c.name;
        }
    }
}

TEST(Board, FullFloorOfOneColourMergesAndLeavesPlay) {
    Board board = Make("H=3\n100\n0\n-\n11\n");
    EXPECT_EQ(board.Move(0, 1), 2);
    EXPECT_TRUE(board.IsMerged(1));
    EXPECT_EQ(board.Merges(), 1);
    // Merged: no longer a source or a destination, though it still holds its pieces.
    EXPECT_EQ(board.MoveSize(1, 2), 0);
    EXPECT_EQ(board.MoveSize(3, 1), 0);
    EXPECT_EQ(board.TopRun(1), 0);
    EXPECT_FALSE(board.IsCleared());
    // The 1 left on floor 0 joins the two on floor 3, which fills it with one colour and clears
    // the board.
    EXPECT_EQ(board.Move(0, 3), 1);
    EXPECT_EQ(board.Move(3, 0), 0);  // full of 1: merged already
    EXPECT_TRUE(board.IsMerged(3));
    EXPECT_TRUE(board.IsCleared());
}

TEST(Board, FullFloorOfMixedColoursDoesNotMerge) {
    // The move makes 0, 1, 1: full, but with a top run of only two.
    Board board = Make("H=3\n01\n1\n0\n-\n");
    EXPECT_EQ(board.Move(1, 0), 1);
    EXPECT_FALSE(board.IsMerged(0));
    EXPECT_EQ(board.TopRun(0), 2);
}

}  // namespace
}  // namespace sn::levels
