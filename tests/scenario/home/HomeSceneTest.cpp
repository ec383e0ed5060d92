/*
 * Plays the home scene through real taps and drags: scrolling, entering rooms, buying pieces,
 * collecting income and being told that saving fails. Each test seeds the stores through Player,
 * and often the saved piece lists, before Enter loads the scene. After that it works through the
 * live UIManager, DragMap and Save singletons and compares them with the stored values. A room's
 * pieces are split between the offer on the two cards (RandomOne), the pool that refills them
 * (One) and those already placed (OneRoom).
 */
#include <gmock/gmock.h>

#include "scenario/home/HomeFixture.h"
#include "services/SaveNotice.h"

namespace sn::test {
namespace {

using ::testing::ElementsAre;

TEST_F(HomeScene, TheOverviewScrollsWithinItsBoundsAndADragSelectsNoRoom) {
    // Four unlocked rooms on top of the first make all five visible.
    Player(0, 4);
    Enter();
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(ui().room[size_t(r)]->ActiveSelf());
    // Dragging up lowers the camera, dragging down raises it, never past its bounds.
    run.Drag({540.0f, 600.0f}, {540.0f, 1800.0f}, 20);
    run.Seconds(0.6);
    EXPECT_NEAR(camera().GetNode().Position().y, DragMap::kLowest, 1e-4);
    run.Drag({540.0f, 1800.0f}, {540.0f, 200.0f}, 20);
    run.Seconds(0.6);
    EXPECT_NEAR(camera().GetNode().Position().y, DragMap::kHighest, 1e-4);
    // RoomPoint projects through the camera, so the camera goes back to the overview's height
    // before a room is picked on screen.
    camera().GetNode().SetPosition({0.0f, UIManager::kOverviewHeight, camera().GetNode().Position().z});

    // A press and release on the same room, 120 pixels apart, was a drag: no room is entered.
    const glm::vec2 p = RoomPoint(2);
    run.Drag(p, p + glm::vec2(120.0f, 0.0f));
    run.Seconds(1.5);
    EXPECT_FLOAT_EQ(camera().orthographicSize, UIManager::kOverviewSize);
    // The drag is made on room 2 because an entered room would then change this index from its
    // initial 0.
    EXPECT_EQ(ui().roomIndex, 0);
    EXPECT_FALSE(ShopOpen());
}

TEST_F(HomeScene, BuyingAtFullPriceShowsThePieceAndRefillsTheCard) {
    Player(1000);
    EnterRoomOneOfferingItsFirstPieces();
    EXPECT_FLOAT_EQ(camera().orthographicSize, UIManager::kRoomViewSize);
    ASSERT_TRUE(ShopOpen());
    EXPECT_TRUE(ui().returnBtn->ActiveSelf());
    EXPECT_FALSE(ui()._canvas[0]->ActiveSelf());
    Build& card = *ui()._build[0];
    // Read before the tap, because the purchase refills the card and changes both the offer and
    // the income.
    const int piece = save().randomOne[0], price = card.originalP, income = save().income[0];
    // Pieces are numbered from 1 and prices are stored from 0, so piece 1 has its price at index
    // 0.
    ASSERT_EQ(price, DataManager::instance->oneCurrentPrice[size_t(piece - 1)]);
    TapElement(&card.originalPriceBtn->GetNode());
    EXPECT_EQ(Coins(), 1000 - price);
    EXPECT_EQ(ui().coinText->text, std::to_string(1000 - price));
    // The piece number is used as the child index without subtracting 1, unlike in the price list.
    EXPECT_TRUE(ui().room[0]->Child(piece)->ActiveSelf());
    EXPECT_EQ(save().income[0], income + 2);
    EXPECT_THAT(save().oneRoom, ElementsAre(piece));
    // The pool started with nine pieces and gave one to the emptied card.
    EXPECT_EQ(save().one.size(), 8u);
    EXPECT_NE(save().randomOne[0], piece);
    EXPECT_EQ(prefs().GetInt("Purchase", 0), 1);
    // The placement sparkle appears and removes itself.
    run.Seconds(1.5);
    EXPECT_EQ(ui().room[0]->Find("Place"), nullptr);
}

TEST_F(HomeScene, SwipesGoToTheNextUnlockedRoomAndNeverPastIt) {
    // One unlocked room beyond the first: rooms 0 and 1 can be visited, room 2 cannot.
    Player(0, 1);
    saves().WriteIntList("RandomTwo", std::vector<int>{1, 2});
    saves().WriteIntList("Two",
                         std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    EnterRoomOneOfferingItsFirstPieces();
    ASSERT_TRUE(ShopOpen());
    // A tap beside the shop closes it, and the view takes swipes.
    run.Tap({540.0f, 1800.0f});
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(drag().curOperate, Operate::Exit);
    run.Drag({540.0f, 1500.0f}, {540.0f, 1000.0f});
    // The index changes as soon as the swipe ends; the view needs the following 1.2 s to arrive.
    EXPECT_EQ(ui().roomIndex, 1);
    run.Seconds(1.2);
    // In the overview room 1 stands one kRoomSpacing above the manager; in its own view it is
    // brought level with it.
    EXPECT_NEAR(ui().room[1]->Position().y, ui().roomManager->Position().y, 1e-4);
    run.Drag({540.0f, 1500.0f}, {540.0f, 1000.0f});
    run.Seconds(1.2);
    EXPECT_EQ(ui().roomIndex, 1);
    // A tap on the room opens its shop.
    TapRoom(1);
    run.Seconds(0.6);
    EXPECT_TRUE(ShopOpen());
}

TEST_F(HomeScene, TheLastPieceCompletesTheRoomAndItsShopNeverOpensAgain) {
    Player(100000);
    std::vector<int> placed;
    for (int f = 3; f <= 11; ++f) placed.push_back(f);
    // With the pool stored as empty, nothing can refill a card, so the two pieces on offer are the
    // last of the room's eleven.
    saves().WriteIntList("One", std::vector<int>{});
    saves().WriteIntList("RandomOne", std::vector<int>{1, 2});
    saves().WriteIntList("OneRoom", placed);
    Enter();
    EnterRoom(0);
    for (int f = 3; f <= 11; ++f) EXPECT_TRUE(ui().room[0]->Child(f)->ActiveSelf());
    TapElement(&ui()._build[0]->originalPriceBtn->GetNode());
    // The remaining offer moves to the first card and the second disappears, which is why the next
    // tap is on card 0 again.
    EXPECT_FALSE(ui()._build[1]->GetNode().ActiveSelf());
    TapElement(&ui()._build[0]->originalPriceBtn->GetNode());
    EXPECT_TRUE(save().isBuild[0]);
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    // Pieces 1 and 2 cost 100 and 150, leaving 99750.
    EXPECT_EQ(Coins(), 100000 - 100 - 150);
    TapRoom(0);
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(drag().curOperate, Operate::Exit);
}

TEST_F(HomeScene, AHalfPricePieceRedrawnDearerDuringTheAdIsNotPaidFor) {
    Player(60);
    EnterRoomOneOfferingItsFirstPieces();
    Build& card = *ui()._build[0];
    ASSERT_TRUE(card.currentPriceBtn->interactable);  // 50 of 60
    // While the ad plays the offer is redrawn, as its countdown does, and brings piece 11 (650).
    save().one = {1, 3, 4, 5, 6, 7, 8, 9, 10};
    // Pool and offer together still hold each of the eleven pieces once, as piece 11 has changed
    // places with piece 1.
    save().randomOne = {11, 2};
    // The cards have to be redrawn from the changed lists, or card 0 would go on showing piece 1.
    ui().ShowShopCards();
    // Earlier warnings are dropped so that the count at the end covers the refused purchase alone.
    warnings.clear();
    // Called directly in place of the ad's end. Even half of 650, 325, is more than the 60 coins,
    // so the price must be checked again here and not only when the button was enabled.
    card.DiscountAd();
    EXPECT_EQ(Coins(), 60);
    EXPECT_TRUE(save().oneRoom.empty());
    EXPECT_FALSE(ui().room[0]->Child(11)->ActiveSelf());
    EXPECT_THAT(save().randomOne, ElementsAre(11, 2));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(HomeScene, IncomeIsCollectedOncePerCycleAlsoAfterTimeAway) {
    Player(5, 0, 5000);
    // Room 0 had 1000 s to go and the player was away for 5000. The 4000 s left over would fill
    // two more cycles of 1800 s, yet only one income is paid.
    saves().WriteFloatArray("Times", std::vector<float>{1000, 1800, 1800, 1800, 1800});
    Enter();
    EXPECT_TRUE(save().isIncome[0]);
    EXPECT_FLOAT_EQ(ui().img[0]->fillAmount, 1.0f);
    Node* bubble = ui().img[0]->GetNode().Parent();
    TapElement(bubble);
    const int paid = save().income[0];
    EXPECT_EQ(Coins(), 5 + paid);
    TapElement(bubble);
    EXPECT_EQ(Coins(), 5 + paid);
    EXPECT_TRUE(ui().timesTextObj->ActiveSelf());
    // Collecting starts a whole new cycle: 1800 s is 30 minutes.
    EXPECT_THAT(ui().timesText->text, ::testing::Eq("Available in 00:30:00"));
}

}  // namespace
}  // namespace sn::test

namespace sn::test {
namespace {

TEST_F(HomeScene, ARunBuysInTwoRoomsAndReturnsToTheOverviewBetween) {
    // The 2000 s away outlast the 1000 s that room 1 still had to wait, so its income is ready at
    // the end of the run.
    Player(5000, 2, 2000);
    saves().WriteFloatArray("Times", std::vector<float>{1800, 1000, 1800, 1800, 1800});
    Enter();
    for (int r : {1, 2}) {
        EnterRoom(r);
        ASSERT_TRUE(ShopOpen()) << r;
        EXPECT_FLOAT_EQ(ui().lights[size_t(r)]->range, 7.0f);
        Build& card = *ui()._build[0];
        // Offer and coins are taken before the tap, since buying replaces the piece on the card.
        const int piece = save().Offer(r)[0], coins = Coins();
        TapElement(&card.originalPriceBtn->GetNode());
        EXPECT_EQ(Coins(), coins - DataManager::instance->Prices(r)[size_t(piece - 1)]);
        EXPECT_TRUE(ui().room[size_t(r)]->Child(piece)->ActiveSelf());
        TapElement(ui().returnBtn);
        run.Seconds(2.0);
        EXPECT_FLOAT_EQ(camera().orthographicSize, UIManager::kOverviewSize);
        EXPECT_FALSE(ShopOpen());
        EXPECT_EQ(drag().curOperate, Operate::Scroll);
        // Returning must put the rooms back at their overview spacing, or the next TapRoom would
        // miss its target.
        for (int i = 0; i <= 2; ++i)
            EXPECT_NEAR(ui().room[size_t(i)]->Position().y,
                        ui().roomManager->Position().y + float(i) * UIManager::kRoomSpacing, 1e-4);
    }
    EXPECT_EQ(save().twoRoom.size(), 1u);
    EXPECT_EQ(save().threeRoom.size(), 1u);
    // Room 1's income came in while the game was away; its badge collects it.
    ASSERT_TRUE(save().isIncome[1]);
    const int coins = Coins();
    TapElement(ui().img[1]->GetNode().Parent());
    EXPECT_EQ(Coins(), coins + save().income[1]);
}

}  // namespace
}  // namespace sn::test

namespace sn::test {
namespace {

TEST_F(HomeScene, TheDiscountButtonBuysAtHalfPriceOnceTheAdIsWatched) {
    Player(60);
    EnterRoomOneOfferingItsFirstPieces();
    Build& card = *ui()._build[0];
    ASSERT_EQ(card.currentP, 50);
    TapElement(&card.currentPriceBtn->GetNode());
    EXPECT_EQ(Coins(), 60);  // nothing until the ad has been watched
    // Leaves the ad time to play through; the half price of 50 then comes off the 60 coins.
    run.Seconds(8.0);
    EXPECT_EQ(Coins(), 10);
    EXPECT_TRUE(ui().room[0]->Child(1)->ActiveSelf());
    EXPECT_EQ(prefs().GetInt("AD", 0), 1);
    EXPECT_EQ(prefs().GetInt("Purchase", 0), 1);
}

// Memory rows that refuse every write while *full is set, as a full data folder does.
class FullableBackend final : public StoreBackend {
  public:
    // The flag is shared, so the test can fill and empty the "disk" under both stores while they
    // are in use.
    FullableBackend(std::shared_ptr<MemoryBackend::Rows> rows, std::shared_ptr<bool> full)
        : inner_(std::move(rows)), full_(std::move(full)) {}
    bool LoadAll(const RowVisitor& visit) override { return inner_.LoadAll(visit); }
    // The flag is tested first, so a refused write never reaches the rows and the earlier value
    // stays.
    bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) override {
        return !*full_ && inner_.Put(key, type, bytes);
    }
    bool Delete(std::string_view key) override { return !*full_ && inner_.Delete(key); }
    bool DeleteAll() override { return !*full_ && inner_.DeleteAll(); }
    // Begin and Commit are not passed on to inner_: a Put inside a batch takes effect at once,
    // whatever Commit returns.
    bool Begin() override { return !*full_; }
    bool Commit() override { return !*full_; }
    std::string LastError() const override { return "no room left"; }
    void Flush() override {}
    std::string_view Describe() const override { return "fullable"; }

  private:
    MemoryBackend inner_;
    std::shared_ptr<bool> full_;
};

TEST_F(HomeScene, ThePlayerIsToldOnceEachTimeProgressCannotBeSaved) {
    Player(100);
    auto full = std::make_shared<bool>(false);
    // Replaces the fixture's stores before the scene loads, over the same rows, so that the home
    // saves through the refusing backend.
    engine.SetStores(std::make_unique<PreferenceStore>(std::make_unique<FullableBackend>(prefRows, full)),
                     std::make_unique<SaveStore>(std::make_unique<FullableBackend>(saveRows, full)));
    Enter();
    Node* notice = ui().canvas->Find("Safe/SaveNotice");
    ASSERT_NE(notice, nullptr);
    // Runs 60 frames a second and reports whether the notice was visible in any of them; looking
    // only at the end could miss one that has already hidden itself.
    const auto shownOverSeconds = [&](double seconds) {
        bool shown = false;
        for (int f = 0; f < int(seconds * 60); ++f) {
            run.Frame();
            shown = shown || notice->ActiveInHierarchy();
        }
        return shown;
    };
    EXPECT_FALSE(shownOverSeconds(3.0));
    *full = true;  // the rooms' countdowns are stored every second
    EXPECT_TRUE(shownOverSeconds(2.0));
    EXPECT_EQ(notice->Find("Label")->GetComponent<Text>()->text, "Progress cannot be saved right now");
    // Only passes the time until the notice hides; the result is not needed.
    shownOverSeconds(SaveNotice::kShownSeconds);
    EXPECT_FALSE(notice->ActiveInHierarchy());
    EXPECT_FALSE(shownOverSeconds(30.0)) << "told once, not at every refused write";
    *full = false;
    // A minute of successful saves shows nothing, and it ends the first failure so that the next
    // one counts as new.
    EXPECT_FALSE(shownOverSeconds(60.0));
    *full = true;
    EXPECT_TRUE(shownOverSeconds(2.0)) << "told again when saving fails anew";
    warnings.clear();
}

}  // namespace
}  // namespace sn::test
