/*
 * Plays small boards to their merges with taps in the game scene, then checks the hidden floor,
 * the figure, the result panel and the stored progress. A merge unfolds over seconds after the
 * move, so the tests advance time in steps and look at the state between them. Random rewards are
 * checked by range or scripted just before the win draws them.
 */
#include <fmt/format.h>

#include "PuzzleFixture.h"
#include "engine/render/LineRenderer.h"
#include "services/DataManager.h"
#include "state/Save.h"

namespace sn::test {
namespace {

using TagList = std::vector<std::string>;

struct WinTest : PuzzleTest {
    // One move to the win: the lone red completes the first floor.
    void PlayOneMoveToWin() { Play({{"Red", "Red", "Red"}, {"Red"}, {}}, 1); }
    // The first tap picks up the lone red and the second drops it on floor 0. Settle after each
    // tap waits until input is free, so the second tap is not made during the lift.
    void MakeTheWinningMove() {
        TapFloor(1);
        Settle();
        TapFloor(0);
        Settle();
    }
};

TEST_F(WinTest, AFullFloorMergesIntoAFigureAndTheLevelIsWonOnce) {
    PlayOneMoveToWin();
    EXPECT_FALSE(engine.Prefs().HasKey("Novice"));
    MakeTheWinningMove();
    run.Seconds(0.5);                      // the check runs 0.1 s after the move
    EXPECT_FALSE(Floor(0)->ActiveSelf());  // merged: hidden, still on the board
    EXPECT_EQ(Floor(0)->ChildCount(), 4);
    EXPECT_EQ(engine.Prefs().GetInt("Novice", 0), 1);
    EXPECT_FALSE(gc().hand->ActiveSelf());
    // The merge is counted only once the figure has grown, so the count is still 0 here although
    // the floor is already hidden.
    EXPECT_EQ(gc().synthesisCount, 0);
    run.Seconds(2.0);  // 1 s of effect, 1 s of the figure growing
    EXPECT_EQ(gc().synthesisCount, 1);
    Node* holder = Floor(0)->Parent();
    Node* doll = holder->Find("Doll Red");
    ASSERT_NE(doll, nullptr);
    EXPECT_NEAR(doll->LocalScale().x, 1.3f, 1e-4f);
    run.Seconds(0.6);
    EXPECT_TRUE(gc().HasWon());
    EXPECT_TRUE(ui().panel->GetNode().ActiveSelf());
    EXPECT_TRUE(ui().winOne->ActiveSelf());
    const int coin = ui().winCoin;
    EXPECT_GE(coin, 60);
    EXPECT_LE(coin, 100);
    EXPECT_EQ(ui().winOneCoinText->text, fmt::format("{}", coin));
    // The fallback of -1 lies outside the expected range, so a missing key fails the check instead
    // of passing as zero progress.
    const float stored = engine.Prefs().GetFloat("SilhouettesSchedule", -1.0f);
    EXPECT_GE(stored, 0.01f);
    EXPECT_LE(stored, 0.05f);
    // A later check of the same level changes nothing.
    engine.random.ScriptInts({61});
    // Win is called a second time directly. The reward and the stored progress must both stay as
    // the first call left them, even with another number waiting in the random source.
    gc().Win();
    EXPECT_EQ(ui().winCoin, coin);
    EXPECT_EQ(engine.Prefs().GetFloat("SilhouettesSchedule", -1.0f), stored);
    // The figure keeps turning about the world up axis.
    glm::vec3 before = doll->Forward();
    run.Seconds(0.5);
    // The dot product of two unit vectors is 0 at 90 degrees, so half a second must turn the
    // figure by a quarter, in either direction.
    EXPECT_NEAR(glm::dot(before, doll->Forward()), 0.0f, 0.05f);  // a quarter turn
    // A spark rides the spin with its trail drawn behind it, round the figure's head.
    const LineRenderer* line = doll->GetComponentInChildren<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->enabled);
    ASSERT_GE(line->PositionCount(), 4);
    const glm::vec3 head = line->GetPosition(0), tail = line->GetPosition(line->PositionCount() - 1);
    EXPECT_GT(glm::distance(head, tail), 0.1f);
    // Height is left out by comparing x and z only. The radius grows with the figure's scale: 0.26
    // * 1.3 = 0.338.
    EXPECT_NEAR(glm::distance(glm::vec2(head.x, head.z), glm::vec2(doll->Position().x, doll->Position().z)),
                0.26f * 1.3f, 0.05f);
    // And the board takes no more taps.
    TapFloor(2);
    // isEnd is true while a lift or move runs, so false after the tap means that none was started.
    EXPECT_FALSE(gc().isEnd);
}

TEST_F(WinTest, AFullBarUnlocksTheNextIllustration) {
    engine.Prefs().SetFloat("SilhouettesSchedule", 0.97f);
    PlayOneMoveToWin();
    MakeTheWinningMove();
    run.Seconds(2.4);
    // Queued shortly before the win so that its progress draw takes this value. 0.97 + 0.04 passes
    // 1: the text and schedule stop at full, and the stored progress starts again from 0.
    engine.random.ScriptFloats({0.04f});
    run.Seconds(0.4);
    ASSERT_TRUE(gc().HasWon());
    EXPECT_EQ(ui().silhouettesSchedule->text, "100%");
    EXPECT_FLOAT_EQ(gc().schedule, 1.0f);
    EXPECT_EQ(engine.Prefs().GetFloat("SilhouettesSchedule", -1.0f), 0.0f);
    // The unlock panel opens a little after the win, so it is checked both before and after the
    // extra wait.
    EXPECT_FALSE(ui().get->ActiveSelf());
    run.Seconds(0.6);
    EXPECT_TRUE(ui().get->ActiveSelf());
    EXPECT_EQ(engine.Prefs().GetInt("Illustrations", 0), 1);
    ASSERT_NE(DataManager::instance, nullptr);
    // The count of illustrations went from 0 to 1, so the picture shown is the one at index 0.
    EXPECT_EQ(ui().unlockSilhouettes->sprite.texture, DataManager::instance->get[0]);
    EXPECT_TRUE(ui().buildPoint->ActiveSelf());
    EXPECT_TRUE(engine.Saves().ReadBool("IsIll", false));
    EXPECT_NEAR(ui().silhouettes->fillAmount, 1.0f, 1e-5f);
}

TEST_F(WinTest, TheProgressTextDropsTheFraction) {
    engine.Prefs().SetFloat("SilhouettesSchedule", 0.0899f);
    PlayOneMoveToWin();
    MakeTheWinningMove();
    run.Seconds(2.4);
    // 0.0899 + 0.01 = 0.0999, or 9.99%. Rounding would show 10%, while the expected text is 9%;
    // the store keeps the full fraction.
    engine.random.ScriptFloats({0.01f});
    run.Seconds(0.4);
    ASSERT_TRUE(gc().HasWon());
    EXPECT_EQ(ui().silhouettesSchedule->text, "9%");
    EXPECT_NEAR(engine.Prefs().GetFloat("SilhouettesSchedule", -1.0f), 0.0999f, 1e-6f);
}

TEST_F(WinTest, WithFourIllustrationsTheOtherPanelOpensAndNothingIsStored) {
    engine.Prefs().SetInt("Illustrations", 4);
    engine.Prefs().SetFloat("SilhouettesSchedule", 0.5f);
    PlayOneMoveToWin();
    MakeTheWinningMove();
    run.Seconds(3.0);
    ASSERT_TRUE(gc().HasWon());
    EXPECT_TRUE(ui().winTwo->ActiveSelf());
    EXPECT_FALSE(ui().winOne->ActiveSelf());
    EXPECT_EQ(ui().winTwoCoinText->text, fmt::format("{}", ui().winCoin));
    // The progress set at the start must come back unchanged, since this panel adds nothing to it.
    EXPECT_EQ(engine.Prefs().GetFloat("SilhouettesSchedule", -1.0f), 0.5f);
}

TEST_F(PuzzleTest, AMergeCarriesOnWhileThePlayerKeepsMoving) {
    Play({{"Red", "Red", "Red"}, {"Red"}, {"Blue", "Blue"}, {"Blue", "Blue"}, {}}, 2);
    TapFloor(1);
    Settle();
    TapFloor(0);
    Settle();  // unlocked before the merge check runs
    // The check for the first merge must still be pending here, otherwise the following taps would
    // not overlap with it.
    EXPECT_TRUE(gc().IsInvoking("Synthesis"));
    TapFloor(2);  // a new selection at once, then a move onto the other blues
    Settle();
    TapFloor(3);
    Settle();
    run.Seconds(3.0);
    EXPECT_FALSE(Floor(0)->ActiveSelf());
    EXPECT_FALSE(Floor(3)->ActiveSelf());
    // Both merges have to be counted for the win, as the board was set up with a winNum of 2.
    EXPECT_EQ(gc().synthesisCount, 2);
    EXPECT_TRUE(gc().HasWon());
}

TEST_F(PuzzleTest, TheFirstRunHandShowsUntilTheFirstMerge) {
    Play({{"Red", "Red", "Red"}, {"Red"}, {}}, 1);
    EXPECT_TRUE(gc().hand->ActiveSelf());
    TapFloor(0);
    Settle();
    EXPECT_NEAR(gc().hand->Position().x, 1.1f, 1e-4f);
    EXPECT_NEAR(gc().hand->Position().z, -1.15f, 1e-4f);
    // Novice is the key a first merge stores. With it set beforehand, the same board loads with
    // the hand hidden.
    engine.Prefs().SetInt("Novice", 1);
    Play({{"Red", "Red", "Red"}, {"Red"}, {}}, 1);
    EXPECT_FALSE(gc().hand->ActiveSelf());
}

}  // namespace
}  // namespace sn::test
