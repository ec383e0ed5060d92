/*
 * Checks how a daily task entry turns its stored count and claim into text, bar, buttons and list
 * position, and when it pays. Tests write counters straight to the preferences, start the home,
 * then reopen the task list so the entries read them. Most of the setup also stores today's
 * sign-in date, because a new day would wipe the very counters under test. Skip ads are called
 * directly, as if the ad had been watched to its end.
 */
#include "DailyFixture.h"

namespace sn::test {
namespace {

struct Shown {
    bool get, skip, mask;
};

// Reads each node's own active flag, so the result doesn't depend on whether the list above it is
// shown.
Shown Buttons(const DailyTasks& t) {
    return {t.get->ActiveSelf(), t.skip->ActiveSelf(), t.mask->ActiveSelf()};
}

TEST_F(DailyTest, EachEntryShowsItsTaskCountBarAndButtonsFromTheStore) {
    struct Case {
        int task;
        int count;
        bool claimed;
        const char* progress;
        // The bar is count over goal, held at 1: 4 of 10 gives 0.4, while 7 of 5 stays at 1.0
        // although the text still says "7/5".
        float fill;
        Shown shown;
        int place;  // among the four entries; -1 unchanged
    } cases[] = {
        {0, 4, false, "4/10", 0.4f, {false, true, false}, -1},
        {1, 3, false, "3/3", 1.0f, {true, false, false}, 0},
        {2, 2, false, "2/5", 0.4f, {false, false, false}, -1},  // the ad task offers no skip
        {2, 7, true, "7/5", 1.0f, {false, false, true}, 3},     // ads after the claim still count
        {3, 0, true, "0/3", 0.0f, {false, false, true}, 3},     // claimed shows claimed, whatever the count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Clears the claim and counters of the previous row, which would otherwise survive the
        // restart.
        prefs().DeleteAll();
        // With today's date stored, the restart isn't a new day and leaves the seeded counter and
        // claim alone.
        prefs().SetString("signInTime", Clock::FormatUtcDate(now));
        prefs().SetInt(DailyTasks::CounterKey(c.task), c.count);
        if (c.claimed) prefs().SetString(DailyTasks::ClaimKey(c.task), "true");
        Restart();
        ReopenTasks();
        DailyTasks& t = *tasks[size_t(c.task)];
        EXPECT_EQ(t.Index(), c.task);  // entry "3" is task 2
        EXPECT_EQ(t.progress->text, c.progress);
        EXPECT_FLOAT_EQ(t.progressImg->fillAmount, c.fill);
        EXPECT_EQ(t.rewardNum->text,
                  "x" + std::to_string(DataManager::instance->dailyReward[size_t(c.task)]));
        EXPECT_EQ(t.taskText->text, DataManager::instance->dailyTasks[size_t(c.task)]);
        const Shown s = Buttons(t);
        EXPECT_EQ(s.get, c.shown.get);
        EXPECT_EQ(s.skip, c.shown.skip);
        EXPECT_EQ(s.mask, c.shown.mask);
        // A task ready to collect moves to the front (0) and a claimed one to the end (3). The
        // position is compared only for rows that name a place.
        if (c.place >= 0) {
            EXPECT_EQ(t.GetNode().SiblingIndex(), c.place);
        }
    }
}

TEST_F(DailyTest, AFinishedTaskPaysOnceADayAndAgainAfterTheNextDaysReset) {
    prefs().SetString("signInTime", Clock::FormatUtcDate(now));
    prefs().SetInt("Coin", 50);
    prefs().SetInt("Purchase", 3);
    Start();
    ReopenTasks();
    DailyTasks& buy = *tasks[3];
    const int reward = DataManager::instance->dailyReward[3];
    buy.GetCoin();
    // The second call finds the claim stored by the first, so the coins rise by one reward and the
    // coin show runs once.
    buy.GetCoin();
    EXPECT_EQ(Coins(), 50 + reward);
    EXPECT_EQ(prefs().GetString("Daily3"), "true");
    EXPECT_TRUE(Buttons(buy).mask);
    EXPECT_EQ(home.coinShows, 1);

    // A restart the same day finds the claim; the next day clears it and the count starts again.
    Restart();
    ReopenTasks();
    tasks[3]->GetCoin();
    EXPECT_EQ(Coins(), 50 + reward);
    // A full day in clock ticks: the same hour on 25 December, so the stored date is now
    // yesterday's.
    now += 24 * 3600 * Clock::kTicksPerSecond;
    Restart();
    // Runs past the half second after which a new day's sign-in opens; by then the old claim and
    // count are gone.
    run.Seconds(0.55);
    ReopenTasks();
    EXPECT_EQ(tasks[3]->progress->text, "0/3");
    tasks[3]->GetCoin();  // not met yet: nothing
    EXPECT_EQ(Coins(), 50 + reward);
    prefs().SetInt("Purchase", 3);
    // Reopening lets the entry take in the count written just above.
    ReopenTasks();
    tasks[3]->GetCoin();
    EXPECT_EQ(Coins(), 50 + 2 * reward);
}

TEST_F(DailyTest, AWatchedSkipAdFinishesTheTaskAndCountsAsAnAd) {
    prefs().SetString("signInTime", Clock::FormatUtcDate(now));
    prefs().SetInt("Levels", 2);
    Start();
    ReopenTasks();
    // The pressed skip button is remembered in DataManager, and OfButton finds the task entry that
    // owns it.
    DataManager::instance->button = tasks[0]->skip;
    DailyTasks::OfButton(DataManager::instance->button.get())->SkipAd();
    // The ad fills the count up to the goal, from 2 to 10, instead of adding one.
    EXPECT_EQ(prefs().GetInt("Levels", 0), 10);
    EXPECT_EQ(tasks[0]->progress->text, "10/10");
    EXPECT_TRUE(Buttons(*tasks[0]).get);
    EXPECT_EQ(prefs().GetInt("AD", 0), 1);
    EXPECT_EQ(tasks[2]->progress->text, "1/5");  // the ad entry shows the ad just watched
    EXPECT_EQ(home.taskRecounts, 1);
    tasks[0]->GetCoin();
    EXPECT_EQ(Coins(), DataManager::instance->dailyReward[0]);
}

TEST_F(DailyTest, TheFifthAdRaisesTheTaskPoint) {
    prefs().SetString("signInTime", Clock::FormatUtcDate(now));
    // One short of the goal of 5, so the ad watched to skip another task is the one that completes
    // the ad task.
    prefs().SetInt("AD", 4);
    Start();
    ReopenTasks();
    EXPECT_FALSE(home.point->ActiveSelf());
    DataManager::instance->button = tasks[1]->skip;
    tasks[1]->SkipAd();
    EXPECT_TRUE(home.point->ActiveSelf());
    EXPECT_EQ(tasks[2]->progress->text, "5/5");
    EXPECT_TRUE(Buttons(*tasks[2]).get);
}

}  // namespace
}  // namespace sn::test
