#include <functional>
#include <limits>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "state/DailyProgress.h"
#include "state/LevelWin.h"
#include "state/PreferenceKeys.h"
#include "state/Save.h"
#include "unit/state/StateFixture.h"

namespace sn::test {
namespace {

using ::testing::ElementsAre;

struct SaveTestF : StateTest {
    Save* MakeSave() { return scene().CreateNode("Save")->AddComponent<Save>(); }
    // Both stores emptied and reopened, the balance set, a new save on them.
    Save* FreshSaveWithCoins(int coins) {
        prefRows->clear();
        saveRows->clear();
        Reopen();
        prefs().SetInt("Coin", coins);
        return MakeSave();
    }
    // Runs a step across both stores, then takes back whichever store's commit the stop being
    // modelled kept from landing, and checks what two starts in a row find.
    void StopAndRestartTwice(const std::function<void()>& step, bool saveLanded, bool prefsLanded,
                             const std::function<void(Save*)>& check) {
        const MemoryBackend::Rows prefsBefore = *prefRows, saveBefore = *saveRows;
        step();
        if (!saveLanded) *saveRows = saveBefore;
        if (!prefsLanded) *prefRows = prefsBefore;
        for (int restart = 0; restart < 2; ++restart) {
            Reopen();
            check(MakeSave());
        }
    }
};

TEST_F(SaveTestF, FreshInstallHoldsTheCataloguesStartValues) {
    Save* s = MakeSave();
    EXPECT_EQ(Save::instance, s);
    const rules::SaveStart st = rules::SaveStart::Shipped();
    EXPECT_EQ(s->timer, st.timer);
    EXPECT_EQ(s->times, st.times);
    EXPECT_EQ(s->isBuild, st.isBuild);
    EXPECT_EQ(s->isIncome, st.isIncome);
    EXPECT_EQ(s->income, st.income);
    EXPECT_EQ(s->level, 1);
    EXPECT_FALSE(s->isIll);
    EXPECT_FALSE(s->isTask);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(int(s->Pool(r).size()), rules::kRoomPieces[size_t(r)]);
        EXPECT_TRUE(s->Placed(r).empty());
        EXPECT_TRUE(s->Offer(r).empty());
    }
    EXPECT_EQ(s->RepairCount(), 0);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SaveTestF, FreshInstallPreferenceDefaults) {
    // Every key of the table, read the way its users read it, on an empty store.
    struct Expect {
        const char* key;
        int i;
    };
    const std::vector<Expect> ints = {
        {"Coin", 0},  {"nowLevel", 1}, {"Levels", 0},        {"UseProp", 0},
        {"AD", 0},    {"Purchase", 0}, {"Illustrations", 0}, {"CurrentLanguage", 1},
        {"Music", 1}, {"Sound", 1},    {"Vibrations", 1},    {"Voice", 1}};
    for (const auto& e : ints) {
        const PreferenceKey* k = PreferenceKeys::Find(e.key);
        ASSERT_NE(k, nullptr) << e.key;
        EXPECT_EQ(k->type, PreferenceKey::Type::Int) << e.key;
        EXPECT_EQ(k->intDefault, e.i) << e.key;
        EXPECT_EQ(prefs().GetInt(e.key, k->intDefault), e.i) << e.key;
    }
    for (const char* key : {"Daily0", "Daily1", "Daily2", "Daily3", "signInTime", "LastTime", "Novice"})
        EXPECT_FALSE(prefs().HasKey(key)) << key;
    EXPECT_EQ(PreferenceKeys::Find("SilhouettesSchedule")->type, PreferenceKey::Type::Float);
    EXPECT_EQ(PreferenceKeys::Find("LastTime")->absent, PreferenceKey::Absent::Now);
    EXPECT_EQ(PreferenceKeys::All().size(), 27u);
    EXPECT_EQ(PreferenceKeys::Find("Unknown"), nullptr);
}

TEST_F(SaveTestF, SaveDateWritesTwentyKeysAndLeavesLevelIllAndTask) {
    saves().WriteInt("Level", 7);
    saves().WriteBool("IsIll", true);
    saves().WriteBool("IsTask", true);
    Save* s = MakeSave();
    EXPECT_EQ(s->level, 7);
    EXPECT_TRUE(s->isIll);
    EXPECT_TRUE(s->isTask);
    s->level = 99;
    s->isIll = false;
    s->isTask = false;
    s->timer[2] = 12.5f;
    s->oneRoom = {3};
    s->one.erase(s->one.begin() + 2);
    s->SaveDate();
    EXPECT_EQ(saves().ReadInt("Level", 0), 7);
    EXPECT_TRUE(saves().ReadBool("IsIll", false));
    EXPECT_TRUE(saves().ReadBool("IsTask", false));
    for (const char* key :
         {"Timer",       "Times",      "One",        "Two",      "Three",    "Four",      "Five",
          "OneRoom",     "TwoRoom",    "ThreeRoom",  "FourRoom", "FiveRoom", "RandomOne", "RandomTwo",
          "RandomThree", "RandomFour", "RandomFive", "IsBuild",  "IsIncome", "Income"})
        EXPECT_TRUE(saves().HasKey(key)) << key;

    Reopen();
    Save* again = MakeSave();
    EXPECT_EQ(Save::instance, again);
    EXPECT_EQ(again->level, 7);
    EXPECT_FLOAT_EQ(again->timer[2], 12.5f);
    EXPECT_THAT(again->oneRoom, ElementsAre(3));
    EXPECT_EQ(again->RepairCount(), 0);
}

// The daily progress step, for each counter of the table.
struct StepCase {
    const char* counter;
    int threshold;
    const char* claim;
};
class DailyStep : public StateTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DailyStep, StopsAtTheGoalUntilClaimedThenGrows) {
    const StepCase c = GetParam();
    scene().CreateNode("Save")->AddComponent<Save>();
    Node* red = scene().CreateNode("point");
    red->SetActive(false);
    for (int i = 0; i < c.threshold; ++i) DailyProgress::Step(engine, c.counter, c.threshold, c.claim, red);
    EXPECT_EQ(prefs().GetInt(c.counter, 0), c.threshold);
    EXPECT_FALSE(red->ActiveSelf());
    EXPECT_FALSE(saves().HasKey("IsTask"));

    DailyProgress::Step(engine, c.counter, c.threshold, c.claim, red);
    EXPECT_EQ(prefs().GetInt(c.counter, 0), c.threshold + 1);
    EXPECT_TRUE(red->ActiveSelf());
    EXPECT_TRUE(Save::instance->isTask);
    EXPECT_TRUE(saves().ReadBool("IsTask", false));

    // Unclaimed: the counter stays at the goal and every event raises the point again.
    red->SetActive(false);
    DailyProgress::Step(engine, c.counter, c.threshold, c.claim, red);
    EXPECT_EQ(prefs().GetInt(c.counter, 0), c.threshold + 1);
    EXPECT_TRUE(red->ActiveSelf());

    // Claimed: it grows without limit and raises nothing.
    prefs().SetString(c.claim, "true");
    red->SetActive(false);
    DailyProgress::Step(engine, c.counter, c.threshold, c.claim, red);
    DailyProgress::Step(engine, c.counter, c.threshold, c.claim, nullptr);
    EXPECT_EQ(prefs().GetInt(c.counter, 0), c.threshold + 3);
    EXPECT_FALSE(red->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Counters, DailyStep,
                         ::testing::Values(StepCase{"Levels", 9, "Daily0"}, StepCase{"UseProp", 2, "Daily1"},
                                           StepCase{"AD", 4, "Daily2"}, StepCase{"Purchase", 2, "Daily3"}),
                         [](const auto& p) { return std::string(p.param.counter); });

TEST_F(SaveTestF, DailyStepOnATamperedCounterAtTheTopDoesNotWrap) {
    prefs().SetString("Daily0", "true");
    prefs().SetInt("Levels", 2147483647);
    DailyProgress::Step(engine, "Levels", 9, "Daily0", nullptr);
    EXPECT_EQ(prefs().GetInt("Levels", 0), 2147483647);
    // Without a Save holder the step still counts.
    DailyProgress::Step(engine, "AD", 4, "Daily2", nullptr);
    EXPECT_EQ(prefs().GetInt("AD", 0), 1);
}

// Tampered save data: the game starts, keeps what is valid, logs one line per repair.
TEST_F(SaveTestF, TamperedListsAreRepairedToAPartition) {
    // Room one: 3 placed twice, 12 out of range, 5 both placed and on offer, an offer of three, -4 in the
    // pool.
    const std::vector<int> placed = {3, 3, 12, 5}, offer = {5, 7, 8, 9}, pool = {-4, 1, 2, 9};
    saves().WriteIntList("OneRoom", placed);
    saves().WriteIntList("RandomOne", offer);
    saves().WriteIntList("One", pool);
    Save* s = MakeSave();
    EXPECT_THAT(s->oneRoom, ElementsAre(3, 5));
    EXPECT_THAT(s->randomOne, ElementsAre(7, 8));
    EXPECT_THAT(s->one, ElementsAre(1, 2, 9, 4, 6, 10, 11));
    EXPECT_EQ(s->RepairCount(), 3);
    EXPECT_EQ(WarningsContaining("repaired"), 3u);
    // The repair is stored, so the next start finds nothing to mend.
    Reopen();
    EXPECT_EQ(MakeSave()->RepairCount(), 0);
}

TEST_F(SaveTestF, HugeListsAndBadArraysAreMended) {
    std::vector<int> huge(1'000'000, 4);
    huge[10] = 1;
    saves().WriteIntList("Two", huge);
    const std::vector<float> timer = {600.0f, -30.0f, 1e9f, std::numeric_limits<float>::quiet_NaN()};
    saves().WriteFloatArray("Timer", timer);
    saves().WriteIntArray("Income", std::vector<int>{20, -5, 40, 50, 60, 70});
    saves().WriteInt("Level", -3);
    saves().WriteBoolArray("IsBuild", std::vector<bool>{true, false, false, false, false});
    saves().WriteBool("IsIll", true);
    saves().WriteInt("IsTask", 1);  // the wrong type reads as the default
    Save* s = MakeSave();
    std::vector<int> two = {4, 1};
    for (int f = 2; f <= 20; ++f)
        if (f != 4) two.push_back(f);
    EXPECT_EQ(s->two, two);
    // A negative countdown is valid (time away is taken off before the first tick).
    EXPECT_THAT(s->timer, ElementsAre(600.0f, -30.0f, 600.0f, 600.0f, 600.0f));
    EXPECT_THAT(s->income, ElementsAre(20, 30, 40, 50, 60));
    EXPECT_EQ(s->level, 1);
    EXPECT_THAT(s->isBuild, ElementsAre(false, false, false, false, false));
    EXPECT_TRUE(s->isIll);
    EXPECT_FALSE(s->isTask);
    EXPECT_EQ(s->RepairCount(),
              6);  // "Timer" twice (short, bad entries), "Income", "Level", "Two", "IsBuild"
    EXPECT_EQ(saves().ReadInt("Level", 0), 1);
}

TEST_F(SaveTestF, ACompleteRoomIsRecognisedFromItsLists) {
    std::vector<int> all;
    for (int f = 11; f >= 1; --f) all.push_back(f);
    saves().WriteIntList("OneRoom", all);
    saves().WriteIntList("One", std::vector<int>{});
    Save* s = MakeSave();
    EXPECT_TRUE(s->isBuild[0]);
    EXPECT_EQ(s->oneRoom.size(), 11u);
    EXPECT_EQ(s->RepairCount(), 1);
}

TEST_F(SaveTestF, APurchaseRefillsThenShortensTheOfferThenCompletesTheRoom) {
    // Room one with two pieces on offer and one left in the pool.
    saves().WriteIntList("OneRoom", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
    saves().WriteIntList("RandomOne", std::vector<int>{9, 10});
    saves().WriteIntList("One", std::vector<int>{11});
    prefs().SetInt("Coin", 100);
    Save* s = MakeSave();
    auto b = s->Buy(0, 1, 30);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->piece, 10);
    EXPECT_FALSE(b->offerShortened);
    EXPECT_THAT(s->randomOne, ElementsAre(9, 11));
    b = s->Buy(0, 0, 30);
    EXPECT_TRUE(b->offerShortened && !b->roomComplete);
    EXPECT_THAT(s->randomOne, ElementsAre(11));
    b = s->Buy(0, 0, 30);
    EXPECT_TRUE(b->roomComplete);
    EXPECT_TRUE(s->isBuild[0]);
    EXPECT_EQ(s->income[0], 20 + 3 * 2);
    EXPECT_EQ(prefs().GetInt("Coin"), 10);
    // Everything went to the stores: a restart sees the same.
    Reopen();
    Save* again = MakeSave();
    EXPECT_EQ(again->oneRoom.size(), 11u);
    EXPECT_TRUE(again->isBuild[0]);
    EXPECT_EQ(prefs().GetInt("Coin"), 10);
    EXPECT_FALSE(s->Buy(0, 0, 30)) << "a complete room has nothing to buy";
    EXPECT_FALSE(s->Buy(5, 0, 30));
}

// A stop is modelled by restoring the rows of a store to what they held before the purchase, as if
// its commit had never reached the file; the save store is written first, so it is never behind.
TEST_F(SaveTestF, APurchaseStoppedAtAnyPointIsMadeOnceOrNotAtAll) {
    struct Case {
        const char* stop;
        bool saveLanded, prefsLanded;
        int coins;
        size_t placed;
    };
    for (const Case& c : {Case{"before the save commit", false, false, 100, 0},
                          Case{"between the two commits", true, false, 60, 1},
                          Case{"after both commits", true, true, 60, 1}}) {
        SCOPED_TRACE(c.stop);
        Save* s = FreshSaveWithCoins(100);
        s->randomOne = {3, 4};
        s->one.erase(std::remove_if(s->one.begin(), s->one.end(), [](int f) { return f == 3 || f == 4; }),
                     s->one.end());
        s->SaveDate();
        StopAndRestartTwice([&] { ASSERT_TRUE(s->Buy(0, 0, 40)); }, c.saveLanded, c.prefsLanded,
                            [&](Save* after) {
                                EXPECT_EQ(prefs().GetInt("Coin"), c.coins);
                                EXPECT_EQ(after->oneRoom.size(), c.placed);
                            });
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Stops modelled as for a purchase: the save store takes the cleared flag first, then the coins follow.
TEST_F(SaveTestF, ACollectionStoppedAtAnyPointPaysOnceOrNotAtAll) {
    struct Case {
        const char* stop;
        bool saveLanded, prefsLanded;
        int coins;
        bool waiting;
    };
    for (const Case& c : {Case{"before the save commit", false, false, 100, true},
                          Case{"between the two commits", true, false, 120, false},
                          Case{"after both commits", true, true, 120, false}}) {
        SCOPED_TRACE(c.stop);
        Save* s = FreshSaveWithCoins(100);
        ASSERT_EQ(s->income[0], 20);
        EXPECT_FALSE(s->Collect(0)) << "nothing waits yet";
        s->isIncome[0] = true;
        s->SaveDate();
        StopAndRestartTwice([&] { ASSERT_EQ(s->Collect(0), 20); }, c.saveLanded, c.prefsLanded,
                            [&](Save* after) {
                                EXPECT_EQ(prefs().GetInt("Coin"), c.coins);
                                EXPECT_EQ(after->isIncome[0], c.waiting);
                            });
        // The next cycle's collection pays once more, on top of whatever the stop left.
        Save* next = MakeSave();
        next->isIncome[0] = true;
        ASSERT_EQ(next->Collect(0), 20);
        Reopen();
        MakeSave();
        EXPECT_EQ(prefs().GetInt("Coin"), c.coins + 20);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A stop anywhere between a level's payout and the move on to the next level pays it once and
// still moves on: the start after it finishes what the stop cut short.
TEST_F(SaveTestF, AWinStoppedBeforeItsMoveOnIsPaidOnceAndMovedOnFromAtTheNextStart) {
    struct Case {
        const char* stop;
        bool advanced, saveLanded, prefsLanded;
    };
    for (const Case& c : {Case{"after the payout", false, false, false},
                          Case{"after \"Level\", before the record is cleared", true, true, false},
                          Case{"after the move on", true, true, true}}) {
        SCOPED_TRACE(c.stop);
        FreshSaveWithCoins(100);
        saves().WriteInt("Level", 9);
        Reopen();
        MakeSave();
        LevelWin::Pay(engine, 60, 4);
        StopAndRestartTwice(
            [&] {
                if (c.advanced) LevelWin::Advance(engine, 4, nullptr);
            },
            c.saveLanded, c.prefsLanded,
            [&](Save* after) {
                EXPECT_EQ(prefs().GetInt("Coin"), 160);
                EXPECT_EQ(prefs().GetInt("WonCoins"), 60);
                EXPECT_EQ(prefs().GetInt("nowLevel"), 5);
                EXPECT_EQ(prefs().GetInt("Levels"), 1);
                EXPECT_EQ(after->level, 10);
                EXPECT_EQ(saves().ReadInt("Level", 0), 10);
                EXPECT_FALSE(prefs().HasKey("WonLevel"));
            });
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// A preference store lost or replaced apart from the save store is not a stopped collection.
TEST_F(SaveTestF, CollectionTotalsThatCannotComeFromOneStopPayNothing) {
    for (int paid : {0, 500}) {
        SCOPED_TRACE(paid);
        saves().WriteInt("Collected", 300);
        prefs().SetInt("Coin", 100);
        prefs().SetInt("CollectedPaid", paid);
        MakeSave();
        EXPECT_EQ(prefs().GetInt("Coin"), 100);
        EXPECT_EQ(prefs().GetInt("CollectedPaid"), 300);
    }
    EXPECT_EQ(WarningsContaining("\"CollectedPaid\""), 2u);
}

TEST_F(SaveTestF, StoredPreferencesOutsideTheirMeaningAreRepairedOnceAndTheRepairIsStored) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        float stored;  // as a float for "SilhouettesSchedule", as an int otherwise
        float repaired;
    };
    for (const Case& c :
         {Case{"SilhouettesSchedule", nan, 0.0f}, Case{"SilhouettesSchedule", -inf, 0.0f},
          Case{"SilhouettesSchedule", -3e38f, 0.0f}, Case{"SilhouettesSchedule", -5.0f, 0.0f},
          Case{"SilhouettesSchedule", 7.5f, 1.0f}, Case{"nowLevel", 0, 1}, Case{"nowLevel", 100000, 1},
          Case{"Levels", -2, 0}, Case{"Illustrations", -1, 0}, Case{"Coin", -2147483358.0f, 0}}) {
        SCOPED_TRACE(fmt::format("{} = {}", c.key, c.stored));
        prefRows->clear();
        saveRows->clear();
        warnings.clear();
        Reopen();
        const bool isFloat = std::string_view(c.key) == "SilhouettesSchedule";
        if (isFloat)
            prefs().SetFloat(c.key, c.stored);
        else
            prefs().SetInt(c.key, int(c.stored));
        MakeSave();
        EXPECT_EQ(WarningsContaining(c.key), 1u);
        for (int restart = 0; restart < 2; ++restart) {
            Reopen();
            if (isFloat)
                EXPECT_EQ(prefs().GetFloat(c.key, -1.0f), c.repaired);
            else
                EXPECT_EQ(prefs().GetInt(c.key, -1), int(c.repaired));
            MakeSave();
        }
        EXPECT_EQ(warnings.size(), 1u) << "the repair is stored: no warning at the next starts";
    }
    // A value of another type is replaced by its default; sound values are left as they are.
    prefRows->clear();
    warnings.clear();
    Reopen();
    prefs().SetString("Coin", "lots");
    prefs().SetInt("nowLevel", 37);
    prefs().SetFloat("SilhouettesSchedule", 0.5f);
    prefs().SetInt("Novice", 1);
    MakeSave();
    EXPECT_EQ(prefs().GetInt("Coin", -1), 0);
    EXPECT_EQ(prefs().GetInt("nowLevel"), 37);
    EXPECT_EQ(prefs().GetFloat("SilhouettesSchedule"), 0.5f);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace sn::test
