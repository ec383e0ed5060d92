/*
 * Checks what follows a win: the reward paid into the balance, the daily counters, the choice of
 * the next level, replay, and the spare floor. The fixture wins a three-floor board by taps and
 * stops with the result open; each test then taps a button or calls ButtonManager directly. Paying
 * happens at once, while the level counters move only with the scene change about a second later,
 * so tests must let time run before reading them.
 */
#include <climits>

#include "PuzzleFixture.h"
#include "engine/ui/UiRect.h"
#include "puzzle/ButtonManager.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn::test {
namespace {

// A level won with one move, its result open.
struct ResultTest : PuzzleTest {
    // The board is registered and stored under the given level number, which lets a test start
    // from any point in the level order.
    void Win(int level = 1) {
        Play({{"Red", "Red", "Red"}, {"Red"}, {}}, 1, 3, level);
        MakeTheWinningMove();
    }
    // The red on floor 1 onto the reds of floor 0, then the result.
    void MakeTheWinningMove() {
        TapFloor(1);
        Settle();
        TapFloor(0);
        Settle();
        run.Seconds(3.5);
        ASSERT_TRUE(gc().HasWon());
        ASSERT_TRUE(ui().winOne->ActiveInHierarchy());
    }
    // Taps the centre of the element's screen rectangle, so the press goes through the same input
    // as a player's and a hidden button does not react.
    void Tap(Node* element) {
        glm::vec2 lo, hi;
        ASSERT_TRUE(element->GetComponent<UiRect>()->ScreenRect(lo, hi));
        run.Tap((lo + hi) * 0.5f);
    }
    Node* Canvas() { return &ui().GetNode(); }
    // The default fallback of -1 keeps a key that was never written apart from a stored 0.
    int Pref(const char* key, int fallback = -1) { return engine.Prefs().GetInt(key, fallback); }
};

TEST_F(ResultTest, CollectPaysTheRewardOnceCountsTheDayAndPlaysTheNextLevelASecondLater) {
    engine.Prefs().SetInt("Coin", 10);
    Win();
    const int coin = ui().winCoin;
    // Kept only to compare addresses: a different active scene later shows that the next level was
    // loaded.
    Scene* won = engine.scenes.Active();
    Tap(Canvas()->Find("WinOne/Collect"));
    EXPECT_EQ(Pref("Coin"), 10 + coin);
    EXPECT_EQ(ui().coinOneText->text, std::to_string(10 + coin));
    EXPECT_FALSE(ui().winOne->ActiveSelf());
    Tap(Canvas()->Find("WinOne/Collect"));  // hidden now: pays nothing more
    EXPECT_EQ(Pref("Coin"), 10 + coin);
    EXPECT_EQ(Pref("Levels", 0), 0);  // counted when the level moves on
    // Together the two waits bracket the delay: the old scene is still active after 0.9 s and gone
    // by 1.4 s.
    run.Seconds(0.9);
    EXPECT_EQ(engine.scenes.Active(), won);
    run.Seconds(0.5);
    EXPECT_NE(engine.scenes.Active(), won);
    EXPECT_EQ(Pref("Levels"), 1);
    EXPECT_EQ(Pref("nowLevel"), 2);
    EXPECT_EQ(engine.Saves().ReadInt("Level", 0), 2);
    EXPECT_EQ(ui().levelText->text, "LEVEL 2");
    EXPECT_EQ(Pref("Coin"), 10 + coin);
}

TEST_F(ResultTest, ARewardOnABalanceNearTheTopStopsAtTheLargestBalanceInsteadOfWrapping) {
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled);
        // Only 47 coins fit below the top, and a reward is at least 60, so both the single and the
        // doubled reward would overflow an int.
        engine.Prefs().SetInt("Coin", INT_MAX - 47);
        Win();
        if (doubled)
            ButtonManager::instance->GetWinCoinDoubleAd();
        else
            Tap(Canvas()->Find("WinOne/Collect"));
        EXPECT_EQ(Pref("Coin"), INT_MAX);
        // Lets the delayed level change finish before the next pass loads its own board.
        run.Seconds(1.5);
    }
}

TEST_F(ResultTest, NowLevelPlaysOneToFourOnceThenFiveToFiftyFiveInALoop) {
    const std::pair<int, int> cases[] = {{1, 2}, {4, 5}, {54, 55}, {55, 5}};
    for (auto [from, to] : cases) {
        SCOPED_TRACE(from);
        // Reset on every pass, so each case expects 71 whatever nowLevel does, including the step
        // from 55 back to 5.
        engine.Saves().WriteInt("Level", 70);
        Win(from);
        Tap(Canvas()->Find("WinOne/Collect"));
        run.Seconds(1.5);
        EXPECT_EQ(Pref("nowLevel"), to);
        EXPECT_EQ(engine.Saves().ReadInt("Level", 0), 71);  // the title counts on through the loop
    }
}

TEST_F(ResultTest, TheDoubleRewardPaysTwiceTheCoinsAndCountsAnAdOnTheDay) {
    engine.Prefs().SetInt("AD", 4);  // the task's goal: its red point comes up
    Win();
    const int coin = ui().winCoin;
    ButtonManager::instance->GetWinCoinDoubleAd();
    // No balance was stored beforehand, so the whole balance is the doubled reward.
    EXPECT_EQ(Pref("Coin", 0), 2 * coin);
    EXPECT_EQ(Pref("AD"), 5);
    EXPECT_TRUE(ui().buildPoint->ActiveSelf());
    EXPECT_TRUE(engine.Saves().ReadBool("IsTask", false));
    run.Seconds(1.5);
    EXPECT_EQ(Pref("nowLevel"), 2);
    EXPECT_EQ(Pref("Levels"), 1);
}

TEST_F(ResultTest, ReplayLoadsTheSameBoardAndStoresNothing) {
    engine.Prefs().SetInt("Coin", 33);
    // The board level (7) and the title's level (9) differ, so a replay that advanced or mixed up
    // either one would show.
    Play({{"Red", "Red", "Red"}, {"Red"}, {}}, 1, 3, 7);
    engine.Saves().WriteInt("Level", 9);
    TapFloor(1);
    Settle();
    TapFloor(0);  // the winning move, then replay before the result
    Scene* played = engine.scenes.Active();
    Tap(Canvas()->Find("Safe/ReplayButton"));
    run.Seconds(1.0);
    // The scene must have been replaced first, or the checks below would be reading the board
    // already played.
    ASSERT_NE(engine.scenes.Active(), played);
    EXPECT_EQ(Pref("nowLevel"), 7);
    EXPECT_EQ(engine.Saves().ReadInt("Level", 0), 9);
    EXPECT_EQ(Pref("Coin"), 33);
    EXPECT_EQ(Tags(0), (std::vector<std::string>{"Red", "Red", "Red"}));
    EXPECT_FALSE(gc().HasWon());
}

TEST_F(ResultTest, TheSpareFloorAfterAnAdCountsTwoDailyStepsAndClearsTheDeadEnd) {
    engine.Prefs().SetInt("AD", 4);
    engine.Prefs().SetInt("UseProp", 2);
    Play({{"Red", "Blue", "Red", "Blue"}, {"Blue", "Red", "Blue", "Red"}}, 2, 2);
    // The dead-end notice is switched on by hand, so the test needs no play to reach it and looks
    // only at what the spare floor does.
    ui().dead->SetActive(true);
    const size_t floors = gc().floor.size();
    ButtonManager::instance->AddFloorAd();
    EXPECT_EQ(Pref("AD"), 5);
    EXPECT_EQ(Pref("UseProp"), 3);
    EXPECT_TRUE(ui().buildPoint->ActiveSelf());
    EXPECT_FALSE(ui().dead->ActiveSelf());
    EXPECT_EQ(gc().floor.size(), floors + 1);
}

// `--level 7` with level 1 stored.
struct PlayTestingResult : ResultTest {
    // Set in the constructor because GoogleTest calls SetUp after it, and SetUp hands the value to
    // RegisterGameScene.
    PlayTestingResult() { playTestLevel = 7; }
};

TEST_F(PlayTestingResult, ThePlayTestingLevelPlaysUntilItIsWonAndTheNextLevelFollowsIt) {
    // The levels are told apart by their count of empty floors.
    for (auto [level, empty] : {std::pair{1, 1}, {7, 2}, {8, 3}}) {
        // Two floors with pieces plus the empty ones give 3 floors for level 1, 4 for level 7 and
        // 5 for level 8, so the floor count tells which level is loaded.
        std::vector<std::vector<std::string>> floors = {{"Red", "Red", "Red"}, {"Red"}};
        floors.resize(size_t(2 + empty));
        content::RegisterLevel(engine, Board(level, floors));
    }
    engine.Prefs().SetInt("nowLevel", 1);
    ASSERT_TRUE(engine.scenes.LoadNow(2));
    run.Frame();
    EXPECT_EQ(gc().floor.size(), 4u);
    // A replay before the win stays on level 7 and leaves the stored level at 1.
    Tap(Canvas()->Find("Safe/ReplayButton"));
    run.Seconds(1.0);
    EXPECT_EQ(gc().floor.size(), 4u);
    EXPECT_EQ(Pref("nowLevel"), 1);

    MakeTheWinningMove();
    Tap(Canvas()->Find("WinOne/Collect"));
    run.Seconds(1.5);
    // The next level is counted from the 7 just won; counting from the stored 1 would give 2.
    EXPECT_EQ(Pref("nowLevel"), 8);
    EXPECT_EQ(gc().floor.size(), 5u);
    // After the win a replay loads the stored level 8. Four floors here would mean that level 7
    // was still being forced.
    Tap(Canvas()->Find("Safe/ReplayButton"));
    run.Seconds(1.0);
    EXPECT_EQ(gc().floor.size(), 5u);
}

TEST_F(ResultTest, GreatClosesTheUnlockPanel) {
    Win();
    ui().get->SetActive(true);
    // The panel is opened by hand and its tween restarted; the waits give the opening time to run
    // before the tap and the closing time before the check.
    ui().getOpenTween->Restart();
    run.Seconds(0.6);
    Tap(Canvas()->Find("Get/Pop/Close"));
    run.Seconds(0.6);
    EXPECT_FALSE(ui().get->ActiveSelf());
}

}  // namespace
}  // namespace sn::test
