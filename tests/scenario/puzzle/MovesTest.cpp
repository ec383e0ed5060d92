/*
 * Exercises the rules for moving pieces on small boards written as lists of tags, lowest piece
 * first. A first tap lifts the run of equal colour on top, and a second tap moves it, puts it back
 * or is refused. Settle lets the pieces come to rest before the next tap, while status, isEnd and
 * colorInt are read in between to see the selection and the input lock. The last tests cover what
 * surrounds a move: the dead-end notice, spare floors and the board used for a bad stored level.
 */
#include "PuzzleFixture.h"
#include "engine/core/Log.h"

namespace sn::test {
namespace {

using TagList = std::vector<std::string>;

TEST_F(PuzzleTest, ARunLongerThanTheRoomMovesOnlyWhatFits) {
    Play({{"Red", "Blue", "Blue", "Blue"},
          {"Green", "Blue"},
          {"Green", "Green", "Red"},
          {"Red", "Red", "Green"},
          {},
          {}},
         3);
    TapFloor(0);
    EXPECT_EQ(gc().status, Status::Chosen);
    // All three blues above the red are chosen, before any target is known.
    EXPECT_EQ(gc().colorInt, 3);
    Settle();
    // All three lifted: the top at 0.52, each lower one 0.13 below.
    EXPECT_NEAR(PieceY(0, 3), 0.52f, 1e-4f);
    EXPECT_NEAR(PieceY(0, 2), 0.39f, 1e-4f);
    EXPECT_NEAR(PieceY(0, 1), 0.26f, 1e-4f);
    TapFloor(1);
    // Floors hold four and two pieces are there already, so 4 - 2 = 2 of the three blues go across
    // and the count is cut to match.
    EXPECT_EQ(gc().colorInt, 2);
    Settle();
    run.Seconds(0.5);
    EXPECT_EQ(Tags(0), (TagList{"Red", "Blue"}));
    EXPECT_EQ(Tags(1), (TagList{"Green", "Blue", "Blue", "Blue"}));
    EXPECT_NEAR(PieceY(0, 1), 0.13f, 1e-4f);  // the third lifted piece sank back
    // Resting pieces stand 0.13 apart: 0, 0.13, 0.26 and 0.39 for a full floor.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(PieceY(1, k), 0.13f * float(k), 1e-4f);
    EXPECT_EQ(gc().status, Status::NotSelected);
}

TEST_F(PuzzleTest, AnEmptyFloorTakesTheRunLowestFirst) {
    Play({{"Red", "Blue", "Blue"}, {}, {"Red", "Red", "Red", "Blue"}, {"Blue"}}, 2);
    TapFloor(0);
    Settle();
    TapFloor(1);
    Settle();
    run.Seconds(0.5);
    EXPECT_EQ(Tags(1), (TagList{"Blue", "Blue"}));
    EXPECT_NEAR(PieceY(1, 0), 0.0f, 1e-4f);
    EXPECT_NEAR(PieceY(1, 1), 0.13f, 1e-4f);
    // Belonging to the new floor is not enough; the piece must also stand over it.
    EXPECT_NEAR(Floor(1)->Child(0)->Position().x, Floor(1)->Position().x, 1e-4f);
}

TEST_F(PuzzleTest, PuttingBackLocksInputForAFixedTime) {
    Play({{"Red"}, {"Blue", "Blue", "Blue", "Red"}, {"Red", "Red"}, {"Blue"}, {}}, 2);
    TapFloor(0);
    Settle();
    // Press and Release are called one by one so that the frame of the tap is known and the lock
    // can be counted from it.
    run.Press(ScreenOf(0));
    run.Release(ScreenOf(0));  // the second tap lands on this frame
    EXPECT_EQ(gc().status, Status::NotSelected);
    EXPECT_TRUE(gc().isEnd);
    run.Frames(8);  // 0.133 s
    EXPECT_TRUE(gc().isEnd);
    run.Frames(1);  // 0.15 s: the 0.05 s wait and the 0.1 s delay
    EXPECT_FALSE(gc().isEnd);
    EXPECT_NEAR(PieceY(0, 0), 0.0f, 1e-4f);
}

TEST_F(PuzzleTest, ASecondRefusalOntoAFullFloorRestartsTheHint) {
    Play({{"Red"}, {"Blue", "Blue", "Blue", "Red"}, {"Red", "Red"}, {"Blue"}, {}}, 2);
    TapFloor(0);
    Settle();
    TapFloor(1);  // full: refused with the hint
    EXPECT_TRUE(ui().hint->ActiveSelf());
    EXPECT_EQ(gc().status, Status::NotSelected);
    Settle();
    run.Seconds(1.0);
    TapFloor(0);
    Settle();
    TapFloor(1);
    // The hint's 2 s count from this second refusal. The first came more than 1 s earlier, so its
    // timer, if left running, would hide the hint before the check at 1.9 s.
    const double second = engine.time.GameTime();
    Settle();
    while (engine.time.GameTime() < second + 1.9) run.Frame();
    EXPECT_TRUE(ui().hint->ActiveSelf());
    run.Seconds(0.15);
    EXPECT_FALSE(ui().hint->ActiveSelf());
    EXPECT_EQ(Tags(1), (TagList{"Blue", "Blue", "Blue", "Red"}));
}

TEST_F(PuzzleTest, AnotherColourIsRefusedWithoutTheHint) {
    Play({{"Red"}, {"Blue", "Blue", "Blue", "Red"}, {"Red", "Red"}, {"Blue"}, {}}, 2);
    TapFloor(0);
    Settle();
    // There is room on this floor but blue lies on top, so colour alone refuses the red.
    TapFloor(3);
    EXPECT_FALSE(ui().hint->ActiveSelf());
    Settle();
    EXPECT_EQ(Tags(0), (TagList{"Red"}));
    EXPECT_EQ(Tags(3), (TagList{"Blue"}));
}

TEST_F(PuzzleTest, TapsAreIgnoredUnderTheOverlayAndOnEmptyFloors) {
    Play({{"Red"}, {"Blue", "Blue", "Blue", "Red"}, {"Red", "Red"}, {"Blue"}, {}}, 2);
    TapFloor(4);  // empty, nothing selected
    EXPECT_EQ(gc().status, Status::NotSelected);
    EXPECT_FALSE(gc().isEnd);
    // With this panel up, even a tap on a floor that holds a piece is ignored.
    ui().panel->GetNode().SetActive(true);
    TapFloor(0);
    EXPECT_EQ(gc().status, Status::NotSelected);
    EXPECT_FALSE(gc().isEnd);
    run.Tap({5.0f, 5.0f});  // a miss
    EXPECT_FALSE(gc().isEnd);
}

TEST_F(PuzzleTest, TheDeadEndTest) {
    struct Case {
        std::vector<std::vector<std::string>> floors;
        bool dead;
    } cases[] = {
        // Every top differs from the others.
        {{{"Red", "Red", "Red", "Blue"},
          {"Blue", "Blue", "Blue", "Green"},
          {"Green", "Green", "Green", "Red"}},
         true},
        // Matching tops, but no whole run fits: 4 + 3 and 4 + 1 reach the bound of 5.
        {{{"Red", "Blue", "Blue", "Blue"},
          {"Green", "Green", "Green", "Blue"},
          {"Red", "Red", "Red", "Green"}},
         true},
        // A single blue onto three pieces makes four: a useful move.
        {{{"Red", "Red", "Red", "Blue"}, {"Green", "Green", "Blue"}, {"Green", "Red", "Green", "Blue"}},
         false},
    };
    // IsDie is asked on the board as dealt, with no move before it, and leaves the same answer in
    // isTrueOrFalse.
    for (auto& c : cases) {
        Play(c.floors, 3);
        EXPECT_EQ(gc().IsDie(), c.dead);
        EXPECT_EQ(gc().isTrueOrFalse, c.dead);
    }
}

TEST_F(PuzzleTest, AStuckBoardShowsTheNoticeAfterAMove) {
    PlayToDeadEnd();
    EXPECT_TRUE(ui().dead->ActiveSelf());
}

TEST_F(PuzzleTest, NoNoticeWhileAFloorIsEmpty) {
    PlayToDeadEnd({"Green"});
    EXPECT_FALSE(ui().dead->ActiveSelf());
}

TEST_F(PuzzleTest, SpareFloorsOpenARowThenFillItsColumns) {
    // Six floors in rows of three fill two rows, so the next floor has to open a third.
    Play({{"Red"}, {"Red"}, {"Red"}, {"Red"}, {}, {}}, 1, 3);
    const float managerZ = gc().floorManager->Position().z;
    const float lastZ = Floor(5)->Position().z;
    gc().AddFloor();
    ASSERT_EQ(gc().floor.size(), 7u);
    EXPECT_NEAR(gc().floorManager->Position().z, managerZ + 1.25f, 1e-4f);
    EXPECT_NEAR(Floor(6)->Position().x, gc().point[0], 1e-4f);
    // The board has moved by 1.25, its last row included, and the new row lies 2.0 below that row
    // in z.
    EXPECT_NEAR(Floor(6)->Position().z, lastZ + 1.25f - 2.0f, 1e-4f);
    EXPECT_EQ(Floor(6)->ChildCount(), 0);
    gc().AddFloor();
    gc().AddFloor();
    EXPECT_NEAR(Floor(7)->Position().x, gc().point[1], 1e-4f);
    EXPECT_NEAR(Floor(8)->Position().x, gc().point[2], 1e-4f);
    EXPECT_NEAR(Floor(8)->Position().z, Floor(6)->Position().z, 1e-4f);
    EXPECT_TRUE(ui().addFloor->ActiveSelf());
    // A new floor can be tapped like the others.
    run.Frame();
    TapFloor(0);
    Settle();
    TapFloor(8);
    Settle();
    run.Seconds(0.5);
    EXPECT_EQ(Tags(8), (TagList{"Red"}));
}

TEST_F(PuzzleTest, TheAddFloorButtonHidesPastTenFloors) {
    Play({{"Red"}, {"Red"}, {"Red"}, {"Red"}, {}, {}, {}}, 1, 3);
    // Seven floors become eight, nine and ten, and the button stays through all three.
    for (int i = 0; i < 3; ++i) {
        gc().AddFloor();
        EXPECT_TRUE(ui().addFloor->ActiveSelf()) << i;
    }
    gc().AddFloor();  // the eleventh floor
    EXPECT_FALSE(ui().addFloor->ActiveSelf());
}

TEST_F(PuzzleTest, AStoredLevelWithNoBoardPlaysLevelOne) {
    int warnings = 0;
    SetLogSink([&](LogLevel l, std::string_view m) {
        // A number that is no level at all is repaired as the preferences load; one beyond the pack is
        // found missing by the game scene.
        if (l == LogLevel::Warn && (m.find("no board for level") != std::string_view::npos ||
                                    m.find("preference \"nowLevel\"") != std::string_view::npos))
            ++warnings;
    });
    rules::LevelFile d;
    d.level = 1;
    d.rows = 2;
    d.point = {-0.7, 0.7};
    d.floors = {{"Red", "Red"}, {"Red", "Red"}};
    content::RegisterLevel(engine, d);
    // 0 and -3 are no level numbers, 56 is one past the 55 levels of the pack and 999 is far past
    // it. Each gives one warning and plays the two floors registered above as level 1.
    for (int stored : {0, -3, 56, 999}) {
        engine.Prefs().SetInt("nowLevel", stored);
        ASSERT_TRUE(engine.scenes.LoadNow(2));
        run.Frame();
        ASSERT_NE(GameControl::instance, nullptr) << stored;
        EXPECT_EQ(gc().floor.size(), 2u);
    }
    // The sink holds a reference to the local count, so it is removed before that goes out of
    // scope.
    SetLogSink(nullptr);
    EXPECT_EQ(warnings, 4);
}

}  // namespace
}  // namespace sn::test
