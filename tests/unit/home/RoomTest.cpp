/*
 * Runs the home scene through what a room does outside buying: showing placed pieces, collecting
 * income, the countdown label, entering a room, the task point and the ad buttons. Stored values
 * go in before Start, since the scene picks them up as it comes to life. Later steps call the UI
 * and room methods directly, as a tap would, and check both the live fields and what was written
 * back to the stores.
 */
#include <gmock/gmock.h>

#include "unit/home/HomeFixture.h"

namespace sn::test {
namespace {

using RoomTest = HomeFixture;

TEST_F(RoomTest, TheSceneShowsTheUnlockedRoomsWithTheirPlacedPiecesAndIncome) {
    Stored(0, 1);
    // Pool, offer and placed pieces together hold each of the room's 20 pieces once: 16 + 2 + 2.
    Lists(1, {1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {19, 20}, {5, 3});
    Start();
    EXPECT_TRUE(ui->room[1]->ActiveSelf());
    EXPECT_FALSE(ui->room[2]->ActiveSelf());
    EXPECT_FLOAT_EQ(ui->roomManager->Position().y, data->y[1]);
    EXPECT_EQ(rooms[1]->index, 1);
    EXPECT_TRUE(Shown(1, 3));
    EXPECT_TRUE(Shown(1, 5));
    EXPECT_FALSE(Shown(1, 4));
    EXPECT_FALSE(Shown(0, 1));
    EXPECT_EQ(rooms[1]->coinText->text, fmt::format("+{}", save->income[1]));
}

TEST_F(RoomTest, TheIncomeControlCollectsWhatWaitsOnce) {
    Stored(10);
    saves().WriteBoolArray("IsIncome", std::vector<bool>{true, false, false, false, false});
    Start();
    EXPECT_FLOAT_EQ(save->times[0], 1800.0f);  // frozen while the coins wait
    rooms[0]->Income();
    EXPECT_EQ(Coins(), 10 + save->income[0]);
    EXPECT_EQ(ui->coinText->text, std::to_string(Coins()));
    EXPECT_FALSE(save->isIncome[0]);
    // The flag is cleared in the store as well, so a restart could not pay the same income again.
    EXPECT_FALSE(saves().ReadBoolArray("IsIncome", {})[0]);
    EXPECT_FLOAT_EQ(ui->img[0]->fillAmount, 0.0f);
    // A second tap before the next cycle pays nothing and shows the time left.
    rooms[0]->Income();
    EXPECT_EQ(Coins(), 10 + save->income[0]);
    EXPECT_TRUE(ui->timesTextObj->ActiveSelf());
    run.Seconds(2.0);
    EXPECT_GT(ui->img[0]->fillAmount, 0.0f);
    // Collecting set the countdown going from its full 1800 seconds: 1800 - 2 = 1798.
    EXPECT_FLOAT_EQ(save->times[0], 1798.0f);
}

TEST_F(RoomTest, TheCountdownShowsHoursMinutesAndSecondsForThreeSecondsAfterTheLastTap) {
    Stored(0);
    Start();
    // 3725 = 3600 + 2 * 60 + 5. No frame runs before the tap, so nothing is taken off the value.
    save->times[0] = 3725.0f;
    rooms[0]->Income();
    EXPECT_EQ(ui->timesText->text, "Available in 01:02:05");
    EXPECT_TRUE(ui->timesTextObj->ActiveSelf());
    run.Seconds(2.0);
    rooms[0]->Income();  // restarts the three seconds
    // This is 4.5 seconds after the first tap but 2.5 after the second, so the label still shows;
    // 0.6 more makes 3.1 and hides it.
    run.Seconds(2.5);
    EXPECT_TRUE(ui->timesTextObj->ActiveSelf());
    run.Seconds(0.6);
    EXPECT_FALSE(ui->timesTextObj->ActiveSelf());
}

TEST_F(RoomTest, EnteringARoomZoomsInAndOpensTheShopUnlessTheRoomIsComplete) {
    Stored(0, 2);
    std::vector<int> all;
    for (int f = 1; f <= 20; ++f) all.push_back(f);
    Lists(1, {}, {}, all);
    // Room 1 counts as complete: all its pieces are placed and its flag is set.
    saves().WriteBoolArray("IsBuild", std::vector<bool>{false, true, false, false, false});
    Start();
    EnterRoom(2);
    EXPECT_FLOAT_EQ(camera->orthographicSize, UIManager::kRoomViewSize);
    // Local height of room 2, plus 1.7, plus the offset of the node that holds the rooms.
    EXPECT_NEAR(camera->GetNode().Position().y, 2.0f * UIManager::kRoomSpacing + 1.7f + data->y[2], 1e-4);
    EXPECT_TRUE(ShopOpen());
    // While the shop is open isMove stays true, which keeps swipes from changing the room.
    EXPECT_TRUE(drag->isMove);
    // Closing the shop leaves the view ready for swipes.
    ui->Build();
    EXPECT_EQ(drag->curOperate, Operate::Exit);
    EXPECT_FALSE(drag->isMove);
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    // A complete room in the room view opens nothing.
    ui->roomIndex = 1;
    ui->Build();
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(drag->curOperate, Operate::Exit);
    EXPECT_FALSE(drag->isMove);
}

TEST_F(RoomTest, TheTaskPointFollowsTheUnclaimedTasks) {
    Stored(0);
    Start();
    ui->taskPoint = scene().CreateNode("TaskPoint");
    struct Case {
        const char* counter;
        int value;
        const char* claim;
        bool shown;
    };
    for (const Case c : {Case{"Purchase", 3, nullptr, true}, Case{"Purchase", 3, "Daily3", false},
                         Case{"AD", 5, nullptr, true}, Case{"Levels", 9, nullptr, false},
                         Case{"UseProp", 3, nullptr, true}}) {
        // Without this a counter from an earlier case would still light the point.
        for (const char* k : {"Purchase", "AD", "Levels", "UseProp", "Daily0", "Daily1", "Daily2", "Daily3"})
            prefs().DeleteKey(k);
        prefs().SetInt(c.counter, c.value);
        if (c.claim) prefs().SetInt(c.claim, 1);
        ui->Task();
        EXPECT_EQ(ui->taskPoint->ActiveSelf(), c.shown) << c.counter;
        // The default is the opposite of the expected value, so a missing key fails the check.
        EXPECT_EQ(saves().ReadBool("IsTask", !c.shown), c.shown) << c.counter;
    }
}

TEST_F(RoomTest, AdButtonsFollowTheReadiness) {
    Stored(0);
    Start();
    Node* b = scene().CreateNode("AdButton");
    b->CreateChild("Label");
    Node* marker = b->CreateChild("Unavailable");
    ui->btn.push_back(b->AddComponent<Button>());
    ui->RefreshAdBtn(false);
    EXPECT_FALSE(ui->btn[0]->interactable);
    // The marker is active exactly when the button cannot be pressed.
    EXPECT_TRUE(marker->ActiveSelf());
    ui->RefreshAdBtn(true);
    EXPECT_TRUE(ui->btn[0]->interactable);
    EXPECT_FALSE(marker->ActiveSelf());
}

}  // namespace
}  // namespace sn::test
