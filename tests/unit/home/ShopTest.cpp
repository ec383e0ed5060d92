#include <gmock/gmock.h>

#include "unit/home/HomeFixture.h"

namespace sn::test {
namespace {

using ::testing::ElementsAre;

// The light red of a price the balance does not cover (it reads at 4.5:1 on the dark buttons).
constexpr glm::vec4 kRed{1.0f, 0.64f, 0.64f, 1.0f};
// Colours are compared exactly, so the parts are the float values of 171/255 and 113/255.
constexpr glm::vec4 kOrange{1.0f, 0.67058825f, 0.44313726f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

using ShopTest = HomeFixture;

TEST_F(ShopTest, CardsShowThePriceAndWhatTheBalanceAffords) {
    // Piece 4 of the first room costs 250, 125 after an ad.
    struct Case {
        int coins;
        bool discount, full;
    };
    Stored(0);
    Lists(0, {1, 2, 3, 5, 7, 8, 9, 10, 11}, {4, 6});
    Start();
    EnterRoom(0);
    ASSERT_TRUE(ShopOpen());
    Build& card = *cards[0];
    EXPECT_EQ(card.originalP, 250);
    EXPECT_EQ(card.currentP, 125);
    EXPECT_EQ(card.originalPriceOne->text, "250");
    EXPECT_EQ(card.currentPrice->text, "125");
    EXPECT_EQ(card.incomeText->text, "+2");
    EXPECT_EQ(card.nameText->text, "refrigerator");
    EXPECT_EQ(card.commodities->sprite.texture, "One_4");
    EXPECT_EQ(cards[1]->originalP, 300);
    // 124 is one short of the discount price, 130 lies between the two prices, and 250 equals the
    // full one, so an exact balance is enough.
    for (const Case c : {Case{124, false, false}, Case{130, true, false}, Case{250, true, true}}) {
        prefs().SetInt("Coin", c.coins);
        // The balance was written straight to the store, so the card has to be filled again to
        // take it in.
        card.Show();
        EXPECT_EQ(card.currentPriceBtn->interactable, c.discount) << c.coins;
        EXPECT_EQ(card.currentPrice->color, c.discount ? kOrange : kRed) << c.coins;
        EXPECT_EQ(card.originalPriceBtn->interactable, c.full) << c.coins;
        EXPECT_EQ(card.originalPriceTwo->color, c.full ? kWhite : kRed) << c.coins;
    }
}

TEST_F(ShopTest, AFullPricePurchasePlacesThePieceAndRefillsItsCard) {
    Stored(1000);
    Lists(0, {3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2});
    Start();
    const int income = save->income[0];
    EnterRoom(0);
    cards[0]->Price();
    // Piece 1 costs 100 at full price.
    EXPECT_EQ(Coins(), 900);
    EXPECT_EQ(ui->coinText->text, "900");
    EXPECT_TRUE(Shown(0, 1));
    EXPECT_EQ(save->income[0], income + 2);
    EXPECT_EQ(rooms[0]->coinText->text, fmt::format("+{}", income + 2));
    EXPECT_THAT(save->oneRoom, ElementsAre(1));
    // One of the nine pool pieces moved into the freed place; the other card keeps piece 2.
    EXPECT_EQ(save->one.size(), 8u);
    ASSERT_EQ(save->randomOne.size(), 2u);
    EXPECT_EQ(save->randomOne[1], 2);
    EXPECT_NE(save->randomOne[0], 1);
    // oneCurrentPrice holds the full price despite its name. Pieces count from 1, hence the - 1.
    EXPECT_EQ(cards[0]->originalP, data->oneCurrentPrice[size_t(save->randomOne[0] - 1)]);
    EXPECT_EQ(prefs().GetInt("Purchase", 0), 1);
    // Only purchases through an ad touch the AD counter.
    EXPECT_FALSE(prefs().HasKey("AD"));
    // Everything is in the stores, as a restart would find it.
    EXPECT_EQ(saves().ReadIntList("OneRoom", {}), save->oneRoom);
    EXPECT_EQ(saves().ReadIntList("One", {}), save->one);
    EXPECT_EQ(saves().ReadIntList("RandomOne", {}), save->randomOne);
    EXPECT_EQ(saves().ReadIntArray("Income", {}), save->income);
    // The placement effect stands where the piece is.
    EXPECT_NE(cards[0]->obj, nullptr);
    EXPECT_EQ(cards[0]->obj, ui->room[0]->Child(1));
}

TEST_F(ShopTest, AHalfPricePurchaseAfterTheAdCountsTheAdToo) {
    Stored(100);
    Lists(0, {3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2});
    Start();
    EnterRoom(0);
    EXPECT_FALSE(cards[1]->originalPriceBtn->interactable);
    EXPECT_TRUE(cards[1]->currentPriceBtn->interactable);
    cards[1]->DiscountAd();
    // Piece 2 costs 75 after the ad: 100 - 75 = 25. The full price is out of reach, as the
    // disabled button above shows.
    EXPECT_EQ(Coins(), 25);
    EXPECT_TRUE(Shown(0, 2));
    EXPECT_EQ(prefs().GetInt("AD", 0), 1);
    EXPECT_EQ(prefs().GetInt("Purchase", 0), 1);
    EXPECT_EQ(save->randomOne[0], 1);
}

TEST_F(ShopTest, WithThePoolEmptyTheCardsMoveUpAndTheLastPieceCompletesTheRoom) {
    Stored(5000);
    // Nine pieces are placed and two on offer, which makes up all 11 and leaves nothing to refill
    // from.
    Lists(0, {}, {4, 6}, {1, 2, 3, 5, 7, 8, 9, 10, 11});
    Start();
    EnterRoom(0);
    cards[0]->Price();
    // Piece 6 moves from the second place to the first, so card 0 now sells it for 300 and card 1
    // disappears.
    EXPECT_THAT(save->randomOne, ElementsAre(6));
    EXPECT_EQ(cards[0]->originalP, 300);
    EXPECT_TRUE(cards[0]->GetNode().ActiveSelf());
    EXPECT_FALSE(cards[1]->GetNode().ActiveSelf());
    EXPECT_FALSE(save->isBuild[0]);

    // The same card sells the last piece, which also marks the room complete and closes the shop.
    cards[0]->Price();
    EXPECT_TRUE(save->randomOne.empty());
    EXPECT_TRUE(save->isBuild[0]);
    EXPECT_EQ(saves().ReadBoolArray("IsBuild", {})[0], true);
    EXPECT_EQ(Coins(), 5000 - 250 - 300);
    EXPECT_EQ(drag->curOperate, Operate::Exit);
    EXPECT_FALSE(drag->isMove);
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    EXPECT_FALSE(ui->buildBg->ActiveSelf());
    // The shop never opens again for the room; its offer countdown stops.
    ui->Build();
    run.Seconds(0.6);
    EXPECT_FALSE(ShopOpen());
    EXPECT_EQ(drag->curOperate, Operate::Exit);
    // Taken after the room is complete, so that any further ticking would show as a difference.
    const float timer = save->timer[0];
    run.Seconds(3.0);
    EXPECT_FLOAT_EQ(save->timer[0], timer);
}

// A redraw refreshes every card, also the second one while the shop has never shown it: it must hide
// when the new offer has one piece, not read a second.
TEST_F(ShopTest, ARedrawOfOnePieceHidesTheSecondCardEvenBeforeTheShopShowedIt) {
    Stored(5000);
    Lists(0, {}, {4}, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11});
    Start();
    Node* n = ui->build->CreateChild("2");
    n->SetActive(false);
    auto* unseen = n->AddComponent<Build>();
    unseen->Show();
    EXPECT_FALSE(n->ActiveSelf());
    EXPECT_EQ(unseen->index, 1);
}

TEST_F(ShopTest, APaymentTheBalanceNoLongerCoversBuysNothing) {
    // The discount button was clickable for piece 1 (50 after the ad); while the ad played the offer
    // was redrawn and the card now shows piece 11, 325 after the ad.
    Stored(200);
    Lists(0, {3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2});
    Start();
    EnterRoom(0);
    ASSERT_TRUE(cards[0]->currentPriceBtn->interactable);
    // Stands for the redraw: piece 11 enters the offer and piece 1 goes back to the pool, so each
    // piece is still in one list.
    save->randomOne = {11, 2};
    save->one = {1, 3, 4, 5, 6, 7, 8, 9, 10};
    cards[0]->Show();
    // Drops earlier warnings, so that the count below belongs to the refused payment alone.
    warnings.clear();
    // 325 is more than the 200 in hand, so the payment is refused although the button was enabled
    // when it was pressed.
    cards[0]->DiscountAd();
    EXPECT_EQ(Coins(), 200);
    EXPECT_THAT(save->randomOne, ElementsAre(11, 2));
    EXPECT_EQ(save->one.size(), 9u);
    EXPECT_TRUE(save->oneRoom.empty());
    EXPECT_FALSE(Shown(0, 11));
    EXPECT_FALSE(prefs().HasKey("Purchase"));
    EXPECT_FALSE(prefs().HasKey("AD"));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(cards[0]->originalP, 650);

    // The same at the full price: the balance fell after the card was filled.
    prefs().SetInt("Coin", 99);
    cards[1]->Price();
    EXPECT_EQ(Coins(), 99);
    EXPECT_FALSE(Shown(0, 2));
    // The refusal also refreshes the card, which disables the button for the lower balance.
    EXPECT_FALSE(cards[1]->originalPriceBtn->interactable);
}

TEST_F(ShopTest, TheCountdownLabelFollowsTheOfferTimer) {
    Stored(0);
    Lists(0, {3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2});
    saves().WriteFloatArray("Timer", std::vector<float>{3, 600, 600, 600, 600});
    Start();
    EnterRoom(0);
    // Entering took a second; the label shows the timer each frame (as the frame began), and
    // 00:10:00 after the redraw.
    run.Frame();
    EXPECT_EQ(ui->timerText->text, "00:00:01");
    run.Seconds(1.0);
    run.Frame();
    EXPECT_EQ(ui->timerText->text, "00:10:00");
    run.Seconds(60.0);
    run.Frame();
    // 600 - 60 = 540 seconds, which is nine minutes.
    EXPECT_EQ(ui->timerText->text, "00:09:00");
    // The label drops fractions: 3725.5 reads as 1 hour, 2 minutes and 5 seconds. The half second
    // also leaves room for a frame's time to be taken off.
    save->timer[0] = 3725.5f;
    run.Frame();
    EXPECT_EQ(ui->timerText->text, "01:02:05");
}

}  // namespace
}  // namespace sn::test
