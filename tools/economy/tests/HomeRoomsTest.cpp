/*
 * Drives HomeRooms one tick at a time and checks its income clocks, its offers of pieces and its
 * purchases. The tests set the public lists and clocks directly, call BuildIncome or BuildRoom as
 * a tick, and read the same fields back. Pieces move between pool, offer and placed, and together
 * these lists must hold a room's full set.
 */
#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "economy/HomeRooms.h"

namespace sn::economy {
namespace {

rules::SaveStart FreshStart() {
    return rules::SaveStart::Shipped();
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Joins the three lists a piece can be in and sorts them, so a lost piece shows as a gap and a
// doubled one as a repeat.
std::vector<int> AllOf(const HomeRooms& rooms, int r) {
    std::vector<int> all = rooms.pool[r];
    all.insert(all.end(), rooms.offer[r].begin(), rooms.offer[r].end());
    all.insert(all.end(), rooms.placed[r].begin(), rooms.placed[r].end());
    return Sorted(all);
}

class HomeRoomsTest : public ::testing::Test {
  protected:
    // GoogleTest builds the fixture anew for each test, so each starts from the shipped save and
    // the same random seed.
    HomeRooms rooms{FreshStart()};
    HomeRooms::Rng rng{7};
};

TEST_F(HomeRoomsTest, WaitingIncomeFreezesItsRoomAndTheRoomsAboveUntilCollected) {
    rooms.isIncome[0] = true;
    rooms.times[1] = 100;
    rooms.BuildIncome(1);
    EXPECT_EQ(rooms.times[1], 100);
    EXPECT_EQ(rooms.CollectIncome(1), 20);
    rooms.BuildIncome(1);
    EXPECT_EQ(rooms.times[0], 1799);
    EXPECT_EQ(rooms.times[1], 99);
}

TEST_F(HomeRoomsTest, RoomBecomingReadyStopsTheRoomsAboveOnlyFromTheNextTick) {
    // Room 0 runs out and restarts at 1800 while room 1 still drops from 50 to 49 in that tick. In
    // the second tick the waiting income holds room 1 at 49.
    rooms.times[0] = 1;
    rooms.times[1] = 50;
    rooms.BuildIncome(1);
    EXPECT_TRUE(rooms.isIncome[0]);
    EXPECT_EQ(rooms.times[0], 1800);
    EXPECT_EQ(rooms.times[1], 49);
    rooms.BuildIncome(1);
    EXPECT_EQ(rooms.times[1], 49);
}

TEST_F(HomeRoomsTest, LongTimeAwayYieldsOneIncomeAndOneRedrawOnlyInUnlockedRooms) {
    rooms.Refresh(rng);
    rooms.times[0] = 1000;
    rooms.timer[0] = 300;
    // Income would fall due after 1000, 2800 and 4600, which is three times within 5000.
    rooms.MakeUpTimeAway(0, 5000);
    rooms.BuildRoom(0, rng);
    rooms.BuildIncome(0);
    EXPECT_TRUE(rooms.isIncome[0]);
    EXPECT_EQ(rooms.times[0], 1800);
    EXPECT_EQ(rooms.timer[0], 600);
    EXPECT_EQ(rooms.CollectIncome(0), 20);  // one cycle, not the three the time away would cover
    EXPECT_EQ(rooms.times[1], 1800);        // room 1 is locked at k = 0
    EXPECT_EQ(rooms.timer[1], 600);
}

TEST_F(HomeRoomsTest, CompleteRoomKeepsItsOfferTimerWhileItsIncomeCycles) {
    rooms.isBuild[0] = true;
    rooms.timer[0] = 123;
    rooms.times[0] = 1;
    rooms.BuildRoom(0, rng);
    rooms.BuildIncome(0);
    EXPECT_EQ(rooms.timer[0], 123);
    EXPECT_TRUE(rooms.isIncome[0]);
}

TEST_F(HomeRoomsTest, DrawPutsTheOfferBackAndDrawsTwoOfAllRemaining) {
    // Any two of the five remaining pieces may come up, 1 and 5 included, so only the sizes and
    // the union are checked.
    rooms.pool[0] = {3, 7, 9};
    rooms.offer[0] = {1, 5};
    rooms.Draw(0, rng);
    ASSERT_EQ(rooms.offer[0].size(), 2u);
    EXPECT_NE(rooms.offer[0][0], rooms.offer[0][1]);
    EXPECT_EQ(rooms.pool[0].size(), 3u);
    std::vector<int> both = rooms.pool[0];
    both.insert(both.end(), rooms.offer[0].begin(), rooms.offer[0].end());
    EXPECT_EQ(Sorted(both), (std::vector<int>{1, 3, 5, 7, 9}));

    rooms.pool[0] = {};
    rooms.offer[0] = {4};
    rooms.Draw(0, rng);
    EXPECT_EQ(rooms.offer[0], std::vector<int>{4});
    EXPECT_TRUE(rooms.pool[0].empty());
}

TEST_F(HomeRoomsTest, PurchaseRefillsFromThePoolThenEmptiesTheOfferThenCompletes) {
    rooms.Refresh(rng);
    const int first = rooms.offer[0][0];
    const int other = rooms.offer[0][1];
    EXPECT_FALSE(rooms.Buy(0, 0, rng));
    EXPECT_EQ(rooms.placed[0], std::vector<int>{first});
    // Each placed piece adds 2 to the room's income, here 20 + 2.
    EXPECT_EQ(rooms.income[0], 22);
    EXPECT_EQ(rooms.pool[0].size(), 8u);
    EXPECT_EQ(rooms.offer[0][1], other);  // the other card keeps its piece

    // An empty pool cannot refill the slot, so the offer shrinks to {6}. Buying that last piece
    // returns true and marks the room complete.
    rooms.pool[0] = {};
    rooms.offer[0] = {4, 6};
    rooms.placed[0] = {};
    EXPECT_FALSE(rooms.Buy(0, 0, rng));
    EXPECT_EQ(rooms.offer[0], std::vector<int>{6});
    EXPECT_TRUE(rooms.Buy(0, 0, rng));
    EXPECT_TRUE(rooms.isBuild[0]);
    EXPECT_TRUE(rooms.offer[0].empty());
}

TEST_F(HomeRoomsTest, EveryPieceStaysInExactlyOneListThroughLongPlay) {
    rooms.Refresh(rng);
    for (int step = 0; step < 20000; ++step) {
        const int r = step % rules::kRoomCount;
        // Purchases fall on steps 0, 7, 14, 21 and 28, in rooms 0, 2, 4, 1 and 3, so each room
        // gets one every 35 steps. Complete rooms are skipped because their empty offer would give
        // index -1 below.
        if (step % 7 == 0 && !rooms.isBuild[r]) {
            rooms.Buy(r, static_cast<int>(rooms.offer[r].size()) - 1, rng);
        }
        rooms.BuildRoom(4, rng);
    }
    for (int r = 0; r < rules::kRoomCount; ++r) {
        // Pieces are numbered from 1 within their room.
        std::vector<int> expected(rules::kRoomPieces[r]);
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(AllOf(rooms, r), expected) << "room " << r;
        EXPECT_TRUE(rooms.isBuild[r]);
        EXPECT_EQ(rooms.income[r], FreshStart().income[r] + 2 * rules::kRoomPieces[r]);
    }
}

}  // namespace
}  // namespace sn::economy
