/*
 * Simulated pointer drags exercise DragMap in its two modes. In the overview a drag moves the
 * camera's height between two bounds; inside a room a long vertical swipe shifts the rooms until a
 * neighbour fills the view. The tests store state, call Start, then read curOperate, dragDis and
 * the camera or room heights, letting time run where a move has to finish.
 */
#include <gmock/gmock.h>

#include "unit/home/HomeFixture.h"

namespace sn::test {
namespace {

struct DragMapTest : HomeFixture {
    // Room r's view, settled with its shop closed.
    void InRoomView(int r) {
        // EnterRoom leaves the shop open, so the second Build closes it. A failed ASSERT here
        // returns from this helper only, not from the test.
        EnterRoom(r);
        ui->Build();
        run.Seconds(0.6);
        ASSERT_EQ(drag->curOperate, Operate::Exit);
        ASSERT_FALSE(drag->isMove);
    }
    float Height(int r) { return ui->room[size_t(r)]->Position().y; }
};

TEST_F(DragMapTest, TheOverviewDragFollowsThePointerWithinTheHeightBounds) {
    Stored(0, 4);
    Start();
    ASSERT_FLOAT_EQ(drag->cameraSize, 3.0f);
    struct Case {
        float up, aim;
    };
    for (const Case c :
         {Case{100.0f, 3.55f}, Case{300.0f, 3.0f}, Case{-100.0f, 4.45f}, Case{-400.0f, 5.0f}}) {
        // Each case starts again from height 4. The camera moves against the pointer by 0.0045 per
        // pixel: 100 up gives 4 - 0.45 = 3.55, while 300 up would give 2.65 and is held at 3.0.
        camera->GetNode().SetPosition({0.0f, 4.0f, -3.0f});
        run.Drag({540.0f, 1000.0f}, {540.0f, 1000.0f + c.up});
        EXPECT_NEAR(drag->tarPos.y, c.aim, 1e-4) << c.up;
        EXPECT_EQ(drag->curOperate, Operate::Scroll);
        EXPECT_FLOAT_EQ(drag->dragDis, 0.0f);
        run.Seconds(0.6);
        EXPECT_NEAR(camera->GetNode().Position().y, c.aim, 1e-4) << c.up;
    }
    // While the shop is open the map stays put.
    ui->buildBg->SetActive(true);
    ui->build->SetLocalScale(1.0f);
    // The last case left the camera at 5.0; 200 pixels up would lower it to 4.1 if the open shop
    // did not block the drag.
    run.Drag({540.0f, 1000.0f}, {540.0f, 1200.0f});
    run.Seconds(0.6);
    EXPECT_NEAR(camera->GetNode().Position().y, 5.0f, 1e-4);
}

TEST_F(DragMapTest, TheOverviewDistanceIsTheStraightLineTravelAndClearsOnRelease) {
    Stored(0);
    Start();
    run.Press({540.0f, 1000.0f});
    engine.input.QueueMove({600.0f, 1080.0f});
    run.Frame();
    // 60 across and 80 up give a straight line of 100.
    EXPECT_FLOAT_EQ(drag->dragDis, 100.0f);
    EXPECT_EQ(drag->curOperate, Operate::Lock);
    run.Release({600.0f, 1080.0f});
    EXPECT_FLOAT_EQ(drag->dragDis, 0.0f);
    EXPECT_EQ(drag->curOperate, Operate::Scroll);
}

TEST_F(DragMapTest, ASwipeOfMoreThan300PixelsBringsTheNeighbouringUnlockedRoom) {
    Stored(0, 2);
    Start();
    InRoomView(0);
    const float here = Height(0);
    run.Drag({540.0f, 1200.0f}, {540.0f, 899.0f});  // 301 pixels down
    EXPECT_EQ(ui->roomIndex, 1);
    EXPECT_TRUE(drag->isMove);
    run.Seconds(0.5);
    // Room 2 is unlocked as well, so the index stays at 1 only because the move is still running.
    run.Drag({540.0f, 1200.0f}, {540.0f, 700.0f});  // ignored while the rooms move
    EXPECT_EQ(ui->roomIndex, 1);
    run.Seconds(0.6);
    EXPECT_FALSE(drag->isMove);
    EXPECT_FLOAT_EQ(drag->dragDis, 0.0f);
    EXPECT_NEAR(Height(1), here, 1e-4);
    EXPECT_NEAR(Height(0), here - 10.0f, 1e-4);
    // Up by more than 300 pixels: back to the room below.
    run.Drag({540.0f, 700.0f}, {540.0f, 1100.0f});
    EXPECT_EQ(ui->roomIndex, 0);
    run.Seconds(1.1);
    EXPECT_NEAR(Height(0), here, 1e-4);
    EXPECT_NEAR(Height(1), here + 10.0f, 1e-4);
}

TEST_F(DragMapTest, SwipesStopAtTheEndsOfTheUnlockedRooms) {
    Stored(0, 2);
    Start();
    InRoomView(2);
    run.Drag({540.0f, 1200.0f}, {540.0f, 800.0f});  // down, but no room above 2 is unlocked
    EXPECT_EQ(ui->roomIndex, 2);
    EXPECT_FALSE(drag->isMove);
    EXPECT_FLOAT_EQ(drag->dragDis, 0.0f);
    // Exactly 300 pixels moves nothing and the distance stays until a second later.
    run.Drag({540.0f, 800.0f}, {540.0f, 1100.0f});
    EXPECT_EQ(ui->roomIndex, 2);
    // Inside a room the distance is signed, start minus end: 800 - 1100 = -300.
    EXPECT_FLOAT_EQ(drag->dragDis, -300.0f);
    run.Seconds(1.1);
    EXPECT_FLOAT_EQ(drag->dragDis, 0.0f);

    ui->roomIndex = 0;
    run.Drag({540.0f, 800.0f}, {540.0f, 1200.0f});  // up from room 0: nothing below
    EXPECT_EQ(ui->roomIndex, 0);
    EXPECT_FLOAT_EQ(drag->dragDis, 0.0f);
}

}  // namespace
}  // namespace sn::test
