#include <gtest/gtest.h>

#include "rules/PlayState.h"

namespace sn::rules {
namespace {

// Red 0, blue 1, green 2; floors of four.
PlayState Board(std::vector<std::vector<int>> floors, std::vector<bool> merged = {}) {
    PlayState s;
    s.level = 3;
    s.floors = std::move(floors);
    s.merged = merged.empty() ? std::vector<bool>(s.floors.size(), false) : std::move(merged);
    return s;
}

TEST(PlayStateTest, TheSearchLeavesMergedFloorsOutAndAnswersInBoardOrder) {
    Solver solver;
    // Floor 0 has merged and floor 2 is full of one colour (it merges at once): only the blues and
    // yellows (3) on floors 1, 3, 4 and the empty 5 are in play.
    const PlayState s = Board({{0, 0, 0, 0}, {1, 3, 1}, {2, 2, 2, 2}, {3, 3, 1}, {3, 1}, {}},
                              {true, false, false, false, false, false});
    const Analysis a = Analyse(solver, s);
    ASSERT_EQ(a.verdict, Verdict::Winnable);
    ASSERT_TRUE(a.next);
    for (int f : {a.next->from, a.next->to}) EXPECT_TRUE(f == 1 || f == 3 || f == 4 || f == 5) << f;
    EXPECT_GT(a.next->pieces, 0);
    // The same two colours with no floor to spare: nothing can move.
    EXPECT_EQ(Analyse(solver, Board({{1, 1, 1, 2}, {2, 2, 2, 1}})).verdict, Verdict::Lost);
    // Five blues: no level deals that, and the search says nothing rather than "lost".
    EXPECT_EQ(Analyse(solver, Board({{1, 1, 1, 2}, {2, 2, 2, 1}, {1}})).verdict, Verdict::Unsettled);
}

TEST(PlayStateTest, TheStoredFormReadsBackAndAGarbledOneIsRefused) {
    const Deal start{4, {{0, 0, 0, 1}, {1, 2, 1}, {2, 2, 2}, {1, 0}, {}}};
    // Blue off the reds onto the empty floor, the red home (the reds merge: nothing before it can be
    // taken back), then two blues onto the first.
    PlayState s = Board({{0, 0, 0, 0}, {1, 2}, {2, 2, 2}, {}, {1, 1, 1}}, {true, false, false, false, false});
    s.moves = 4;
    s.history = {{3, 4, 1}, {1, 4, 1}};
    PlayState back;
    ASSERT_TRUE(DecodePlayState(EncodePlayState(s), back).Ok());
    EXPECT_EQ(back, s);
    EXPECT_TRUE(FitsLevel(s, 3, start, 3, 11).Ok());
    const std::vector<int> good = EncodePlayState(s);
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(DecodePlayState(std::vector<int>(good.begin(), good.begin() + long(cut)), back).Ok())
            << cut;
    std::vector<int> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(DecodePlayState(longer, back).Ok());
    // A history that cannot be taken back move by move does not fit: floor 1 has one blue on top.
    PlayState wrong = s;
    wrong.history = {{3, 1, 2}};
    EXPECT_FALSE(FitsLevel(wrong, 3, start, 3, 11).Ok());
    EXPECT_FALSE(FitsLevel(s, 4, start, 3, 11).Ok());  // another level's
    EXPECT_FALSE(FitsLevel(s, 3, start, 1, 11).Ok());  // as many merges as a win
}

}  // namespace
}  // namespace sn::rules
