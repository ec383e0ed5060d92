/*
 * Covers the daily sign-in: when the panel is offered, what a new day clears, and what a turned
 * card pays. The stored "signInTime" decides the first two: if missing or unreadable, the panel
 * opens at once and progress stays; if from another universal date, the panel opens after a delay
 * and progress is wiped. A claim needs a card turned first, pays once and stores the date of the
 * offer. Tests set `now` before Start or Restart, then run the engine long enough for the delay or
 * the card turn.
 */
#include "DailyFixture.h"

namespace sn::test {
namespace {

// The four claim flags and four counters that a new day removes. KeysLeft therefore gives 8 when
// nothing was cleared and 0 after a full reset.
const char* const kDailyKeys[] = {"Daily0", "Daily1",  "Daily2", "Daily3",
                                  "Levels", "UseProp", "AD",     "Purchase"};

// The values hardly matter here, since KeysLeft asks only whether the keys exist.
void StoreDailyProgress(PreferenceStore& p) {
    for (const char* k : {"Daily0", "Daily1", "Daily2", "Daily3"}) p.SetString(k, "true");
    for (const char* k : {"Levels", "UseProp", "AD", "Purchase"}) p.SetInt(k, 2);
}

int KeysLeft(PreferenceStore& p) {
    int n = 0;
    for (const char* k : kDailyKeys) n += p.HasKey(k);
    return n;
}

TEST_F(DailyTest, AFirstRunOpensThePanelAtOnceAndClearsNothing) {
    StoreDailyProgress(prefs());
    Start();
    EXPECT_EQ(home.opened, 1);
    EXPECT_TRUE(sign->IsOpen());
    EXPECT_EQ(KeysLeft(prefs()), 8);
}

TEST_F(DailyTest, TheDayChangesAtUniversalMidnight) {
    // The stored form is year, month, day and then the time with no gap. The first row is two
    // minutes apart but crosses midnight, so it opens; the second is almost 24 hours apart within
    // one date, so it doesn't.
    struct Case {
        const char* stored;
        std::int64_t now;
        bool opens;
    } cases[] = {
        {"2026122423:59:00", Clock::FromCivil(2026, 12, 25, 0, 1, 0), true},
        {"2026122400:00:00", Clock::FromCivil(2026, 12, 24, 23, 59, 59), false},
        {"2026122410:00:00", Clock::FromCivil(2026, 12, 24, 10, 0, 0), false},
        {"2025122410:00:00", Clock::FromCivil(2026, 12, 24, 10, 0, 0), true},  // a year on, same date
        {"2026112410:00:00", Clock::FromCivil(2026, 12, 24, 10, 0, 0), true},  // a month on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().SetString("signInTime", c.stored);
        StoreDailyProgress(prefs());
        // Set before the restart, so the new home sees this time from its first frame.
        now = c.now;
        Restart();
        EXPECT_EQ(home.opened, 0);  // a new day opens the panel after half a second
        run.Seconds(0.55);
        EXPECT_EQ(home.opened, c.opens ? 1 : 0);
        EXPECT_EQ(KeysLeft(prefs()), c.opens ? 0 : 8);
    }
}

TEST_F(DailyTest, AnUnreadableSignInDateIsOfferedLikeAFirstRunAndClearsNothing) {
    // Doesn't fit the stored form, so it can't be compared with today; one warning is logged and
    // progress is kept.
    prefs().SetString("signInTime", "24/12/2026 10:00");
    StoreDailyProgress(prefs());
    Start();
    EXPECT_EQ(home.opened, 1);
    EXPECT_EQ(KeysLeft(prefs()), 8);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(DailyTest, OneTurnedCardPaysThirtyToFortyNineOnceWhicheverButtonFollows) {
    std::vector<int> paid;
    // Twelve rounds tap each card first four times. The random generator isn't seeded again
    // between rounds, so the rewards can differ, which the last check relies on.
    for (int round = 0; round < 12; ++round) {
        // Removes the sign-in date and the coins, making each round a first run that starts from
        // zero.
        prefs().DeleteAll();
        Restart();
        ASSERT_TRUE(sign->IsOpen());
        EXPECT_FALSE(Interactable("Receive"));
        TapCard(round % 3);
        TapCard((round + 1) % 3);  // a second card, and the same one again, turn nothing
        TapCard(round % 3);
        // Long enough for the card to turn and the two claim buttons to grow to full size.
        run.Seconds(1.2);
        EXPECT_TRUE(Interactable("Receive"));
        EXPECT_TRUE(Interactable("Double"));
        EXPECT_EQ(Claim("Receive")->LocalScale(), glm::vec3(1.0f));
        Node* face = cards[size_t(round % 3)]->Find("GameObject");
        EXPECT_TRUE(face->ActiveSelf());
        EXPECT_EQ(cards[size_t(round % 3)]->GetComponent<Image>()->sprite.texture, "Card_Front");
        EXPECT_FALSE(cards[size_t((round + 1) % 3)]->Find("GameObject")->ActiveSelf());
        const int reward = sign->RewardNum();
        EXPECT_EQ(face->Find("CoinText")->GetComponent<Text>()->text, "x" + std::to_string(reward));
        EXPECT_GE(reward, 30);
        EXPECT_LE(reward, 49);
        sign->ReceiveReward();
        sign->ReceiveReward();
        sign->ReceiveRewardDoubleAd();  // an ad watched after the claim pays nothing more
        EXPECT_EQ(Coins(), reward);
        // The late ad isn't counted for the ad task either, because the claim was already made.
        EXPECT_EQ(prefs().GetInt("AD", 0), 0);
        EXPECT_EQ(prefs().GetString("signInTime"), "2026122410:00:00");
        EXPECT_EQ(home.closed, 1);
        EXPECT_EQ(home.bursts, 1);
        paid.push_back(reward);
    }
    // Fails if all twelve rewards are equal, as a constant reward would still pass the range
    // checks.
    EXPECT_GT(*std::max_element(paid.begin(), paid.end()), *std::min_element(paid.begin(), paid.end()));
}

TEST_F(DailyTest, TheDoubledClaimPaysTwiceOnceAfterAWatchedAdAndCountsTheAd) {
    prefs().SetInt("Coin", 100);
    Start();
    TapCard(1);
    run.Seconds(1.2);
    const int reward = sign->RewardNum();
    // The first call pays double and closes the panel; the two after it add nothing. With a reward
    // of 35 the total is 170, where a second doubled claim would make 240 and a plain one 205.
    sign->ReceiveRewardDoubleAd();
    sign->ReceiveRewardDoubleAd();
    sign->ReceiveReward();
    EXPECT_EQ(Coins(), 100 + 2 * reward);
    EXPECT_EQ(prefs().GetInt("AD", 0), 1);
    EXPECT_EQ(home.closed, 1);
}

TEST_F(DailyTest, WithoutAWatchedAdThePanelStaysAndReceiveStillPays) {
    Start();
    TapCard(0);
    run.Seconds(1.2);
    // "Double" asked for an ad that never paid: nothing was called, the panel is as it was.
    EXPECT_TRUE(sign->IsOpen());
    EXPECT_EQ(Coins(), 0);
    sign->ReceiveReward();
    EXPECT_EQ(Coins(), sign->RewardNum());
    EXPECT_FALSE(sign->IsOpen());
}

TEST_F(DailyTest, AClaimMadeAfterMidnightBelongsToTheDayThePanelWasOfferedFor) {
    // Only assignments move `now`; run.Seconds advances the engine and leaves the universal time
    // at ten seconds to midnight.
    now = Clock::FromCivil(2026, 12, 24, 23, 59, 50);
    Start();
    TapCard(0);
    run.Seconds(1.2);
    now = Clock::FromCivil(2026, 12, 25, 0, 0, 10);
    sign->ReceiveReward();
    // The claim stores the time of the offer, not 00:00:10 of the 25th. Otherwise the new day
    // would count as signed in already.
    EXPECT_EQ(prefs().GetString("signInTime"), "2026122423:59:50");
    // The first visit of the new day offers its own sign-in and clears the day's tasks.
    prefs().SetString("Daily0", "true");
    Restart();
    run.Seconds(0.55);
    EXPECT_EQ(home.opened, 1);
    EXPECT_FALSE(prefs().HasKey("Daily0"));
}

TEST_F(DailyTest, TwoDaysInARowResetTheTasksAndOfferTheSignInOncePerDay) {
    for (int day = 24; day <= 26; ++day) {
        SCOPED_TRACE(day);
        now = Clock::FromCivil(2026, 12, day, 8, 0, 0);
        prefs().SetInt("Levels", 7);
        Restart();
        run.Seconds(0.55);
        ASSERT_EQ(home.opened, 1);
        // Day 24 has no stored date and is a first run, which clears nothing, so the reset is
        // checked from the 25th on.
        if (day > 24) {
            EXPECT_FALSE(prefs().HasKey("Levels"));
        }
        TapCard(2);
        run.Seconds(1.2);
        sign->ReceiveReward();
        // From 8:00 to 12:00, still the same universal date.
        now += 4 * 3600 * Clock::kTicksPerSecond;  // later the same day: nothing new
        // Puts the counter back so that a second reset on the same day would be noticed.
        prefs().SetInt("Levels", 7);
        Restart();
        run.Seconds(0.55);
        EXPECT_EQ(home.opened, 0);
        EXPECT_EQ(prefs().GetInt("Levels", 0), 7);
    }
}

TEST_F(DailyTest, ClosingDuringTheFirstRunGuideShowsTheHandWithTheHintOfTheLanguage) {
    Start();
    // Made after Start because it needs a live scene, and BuildHome leaves the hand null.
    Node* hand = engine.scenes.Active()->CreateNode("Hand");
    hand->SetActive(false);
    home.hand = hand;
    home.handText = hand->AddComponent<Text>();
    // A marker text, so the last check proves that closing the panel wrote the hint.
    home.handText->text = "unchanged";
    TapCard(0);
    run.Seconds(1.2);
    sign->ReceiveReward();
    EXPECT_TRUE(hand->ActiveSelf());
    EXPECT_EQ(home.handText->text, "Click on the room to decorate the interior");
}

}  // namespace
}  // namespace sn::test
