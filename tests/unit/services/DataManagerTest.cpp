/*
 * Checks the data holder of the home scene: the first draw of offers, the offer and income
 * countdowns, the time taken off after an absence, and the loading of the catalogue file. Most
 * tests write stored state first, then call Start, which puts the time manager, the save and the
 * data holder on one node, and then run frames so that the start-up steps and ticks happen.
 * Results are read from the save's lists, from the stores and from a fake home interface that
 * records its calls. The draw and the catalogue loader are static and are tested without that
 * scene.
 */
#include <algorithm>
#include <fstream>

#include <gmock/gmock.h>

#include "TestPaths.h"
#include "services/DataManager.h"
#include "services/HomeInterface.h"
#include "state/OfflineTimeManager.h"
#include "state/Save.h"
#include "unit/state/StateFixture.h"

namespace sn::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr std::int64_t kSec = Clock::kTicksPerSecond;

// Stands in for the home screen: it counts the shop refreshes and keeps the income fills in call
// order, so tests can check both their number and their sequence.
struct FakeHome : HomeInterface {
    int shopShows = 0;
    std::vector<std::pair<int, float>> fills;
    void ShowShopCards() override { ++shopShows; }
    void SetIncomeFill(int room, float fill) override { fills.emplace_back(room, fill); }
};

struct HomeTest : StateTest {
    std::int64_t now = Clock::FromCivil(2024, 6, 1, 8, 0, 0);
    FakeHome home;
    Save* save = nullptr;
    DataManager* data = nullptr;

    void TearDown() override {
        // The static pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes and the next test starts without a home.
        HomeInterface::instance = nullptr;
        StateTest::TearDown();
    }
    // The objects of the home scene; the data holder's start-up steps run at the first frame.
    void Start(bool withHome = true) {
        // The pointer is set before the components exist, so the first tick already finds the
        // home. Stored state has to be written before this call too, because the time manager
        // measures the absence when it is created.
        if (withHome) HomeInterface::instance = &home;
        Node* n = scene().CreateNode("Data");
        n->AddComponent<OfflineTimeManager>(Clock::Manual(&now));
        save = n->AddComponent<Save>();
        data = n->AddComponent<DataManager>();
    }
    // Stored state of a previous run, `away` seconds ago.
    void LeftAgo(int away) {
        // A positive value puts the last run in the past, a negative one in the future;
        // LeftAgo(5000) stores an instant 5000 s before now.
        prefs().SetString("LastTime", OfflineTimeManager::EncodeLastTime(now - away * kSec));
        // With "Novice" set, start-up skips the first-install draw and keeps the stored offers.
        prefs().SetInt("Novice", 1);
    }
};

TEST_F(HomeTest, FreshInstallDrawsTwoPiecesForEveryRoomAndSavesAllLists) {
    Start();
    run.Frame();
    ASSERT_EQ(DataManager::instance, data);
    for (int r = 0; r < 5; ++r) {
        ASSERT_EQ(save->Offer(r).size(), 2u) << r;
        // Drawn pieces leave the pool, so pool and offer together still hold the room's full
        // number of pieces.
        EXPECT_EQ(int(save->Pool(r).size()), rules::kRoomPieces[size_t(r)] - 2);
        EXPECT_NE(save->Offer(r)[0], save->Offer(r)[1]);
    }
    EXPECT_EQ(saves().ReadIntList("RandomFive", {}), save->randomFive);
    EXPECT_EQ(saves().ReadIntList("Three", {}), save->three);
    // The first ticks ran in the same frame: room 0 only (k = 0).
    EXPECT_THAT(save->timer, ElementsAre(599.0f, 600.0f, 600.0f, 600.0f, 600.0f));
    EXPECT_THAT(saves().ReadFloatArray("Times", {}),
                ElementsAre(1799.0f, 1800.0f, 1800.0f, 1800.0f, 1800.0f));
    EXPECT_EQ(data->oneName.size(), 11u);
    EXPECT_EQ(data->oneName[0], "potted plants");  // no Localization: the first-launch language
    EXPECT_EQ(data->dailyGoals, (std::vector<int>{10, 3, 5, 3}));
    EXPECT_EQ(data->oneCurrentPrice.size(), 11u);
    EXPECT_EQ(data->fiveSp[14], "Five_15");
    run.Seconds(3.0);
    // The first frame left 599, and three more one-second ticks make 596.
    EXPECT_FLOAT_EQ(save->timer[0], 596.0f);
}

TEST_F(HomeTest, WithNoviceTheStoredOffersStay) {
    LeftAgo(0);
    saves().WriteIntList("RandomTwo", std::vector<int>{4, 9});
    Start();
    run.Frame();
    EXPECT_THAT(save->randomTwo, ElementsAre(4, 9));
    // Nothing was stored for room 0, and its empty offer shows that no draw took place.
    EXPECT_TRUE(save->randomOne.empty());
}

TEST_F(HomeTest, OnlyOneDataManagerLives) {
    Start();
    Node* copy = scene().CreateNode("Copy");
    auto* second = copy->AddComponent<DataManager>();
    EXPECT_EQ(DataManager::instance, data);
    run.Frame();
    EXPECT_EQ(engine.FindAll<DataManager>(true).size(), 1u);
    // The second pointer is only compared, never followed, since its object may already be
    // destroyed after the frame.
    EXPECT_NE(engine.FindAll<DataManager>(true).front(), second);
}

TEST_F(HomeTest, TimeAwaySkipsCompleteRoomsAndWaitingIncomes) {
    LeftAgo(5000);
    prefs().SetInt("Illustrations", 2);
    // Makes room 1 complete: all 20 pieces placed, an empty pool and a matching "IsBuild" flag.
    // The three must agree, because the save mends a flag that contradicts its lists.
    std::vector<int> all;
    for (int f = 1; f <= 20; ++f) all.push_back(f);
    saves().WriteIntList("Two", std::vector<int>{});
    saves().WriteIntList("TwoRoom", all);
    saves().WriteBoolArray("IsBuild", std::vector<bool>{false, true, false, false, false});
    saves().WriteBoolArray("IsIncome", std::vector<bool>{false, false, true, false, false});
    // Taking 5000 s off gives room 0 an offer timer of -4700 and an income time of -4000, room 1
    // an income time of -3200 and room 2 an offer timer of -4400. However far below zero a
    // countdown is, the first tick restarts it at its full period.
    saves().WriteFloatArray("Timer", std::vector<float>{300, 100, 600, 600, 600});
    saves().WriteFloatArray("Times", std::vector<float>{1000, 1800, 1800, 1800, 1800});
    Start();
    // Start-up takes 5000 s off room 0 (both), room 1 (income only) and room 2 (offer only).
    run.Frame();
    // After the first tick: one redraw for room 0 (timer back at 600) and one income, not several.
    EXPECT_FLOAT_EQ(save->timer[0], 600.0f);
    EXPECT_FLOAT_EQ(save->timer[1], 100.0f);
    EXPECT_TRUE(save->isIncome[0]);
    EXPECT_FLOAT_EQ(save->times[0], 1800.0f);
    EXPECT_TRUE(
        save->isIncome[1]);  // ran out in the same tick: a ready room stops the others only from the next
    EXPECT_FLOAT_EQ(save->times[1], 1800.0f);
    EXPECT_EQ(save->randomOne.size(), 2u);
    EXPECT_TRUE(save->randomTwo.empty());
    // Room 2's timer was taken down by 5000 too (it is unfinished), and redrew once.
    EXPECT_FLOAT_EQ(save->timer[2], 600.0f);
}

TEST_F(HomeTest, WithoutLastTimeTheTimersStayAsConfigured) {
    prefs().SetInt("Novice", 1);
    Start();
    run.Frame();
    // No absence is taken off; the single second missing from 600 and 1800 is the first tick.
    EXPECT_FLOAT_EQ(save->timer[0], 599.0f);
    EXPECT_FLOAT_EQ(save->times[0], 1799.0f);
}

struct DrawCase {
    std::vector<int> pool, offer;
};

TEST(OfferDraw, TheCasesOfTheDraw) {
    Engine engine;
    // A fixed seed makes the draws repeat from run to run.
    engine.random.Seed(3);
    for (int run = 0; run < 50; ++run) {
        std::vector<int> pool = {3, 7, 9}, offer = {1, 5};
        // The old offer goes back to the end of the pool before the draw, giving 3, 7, 9, 1, 5. If
        // 7 and 1 are drawn, the pool is left as 3, 9, 5. An old piece can therefore be offered
        // again.
        DataManager::GetRandomSequence(offer, pool, 0, 2, engine);
        ASSERT_EQ(offer.size(), 2u);
        ASSERT_NE(offer[0], offer[1]);
        // The rest stay in the order left after the removals from 3, 7, 9, 1, 5.
        std::vector<int> rest;
        for (int f : {3, 7, 9, 1, 5})
            if (f != offer[0] && f != offer[1]) rest.push_back(f);
        EXPECT_EQ(pool, rest);
    }
    // With a single candidate the offer comes out shorter than the two asked for, and the pool
    // ends empty.
    std::vector<int> pool, offer = {4};
    DataManager::GetRandomSequence(offer, pool, 0, 2, engine);
    EXPECT_THAT(offer, ElementsAre(4));
    EXPECT_TRUE(pool.empty());
    offer = {4, 6};
    // With two candidates and two places both pieces always come back, so only their order can
    // show that the draw is random.
    bool swapped = false;
    for (int i = 0; i < 40; ++i) {
        DataManager::GetRandomSequence(offer, pool, 0, 2, engine);
        EXPECT_THAT(offer, UnorderedElementsAre(4, 6));
        swapped |= offer[0] == 6;
    }
    EXPECT_TRUE(swapped);
    offer.clear();
    // No pieces anywhere gives an empty offer instead of a failure.
    EXPECT_TRUE(DataManager::GetRandomSequence(offer, pool, 0, 2, engine).empty());
    pool = {1, 2};
    // Asking for none draws none and leaves the pool whole.
    EXPECT_TRUE(DataManager::GetRandomSequence(offer, pool, 0, 0, engine).empty());
    EXPECT_EQ(pool.size(), 2u);
}

TEST_F(HomeTest, OfferTickRedrawsAtZeroAndSkipsCompleteRooms) {
    LeftAgo(0);
    // A count of 1 opens rooms 0 and 1, so room 2 keeps its timer of 1 although it is unfinished.
    prefs().SetInt("Illustrations", 1);
    std::vector<int> all;
    for (int f = 1; f <= 20; ++f) all.push_back(f);
    saves().WriteIntList("Two", std::vector<int>{});
    saves().WriteIntList("TwoRoom", all);
    saves().WriteBoolArray("IsBuild", std::vector<bool>{false, true, false, false, false});
    saves().WriteFloatArray("Timer", std::vector<float>{2, 1, 1, 600, 600});
    Start();
    run.Frame();  // first tick: room 0 2 -> 1, room 1 complete, room 2 locked
    EXPECT_THAT(save->timer, ElementsAre(1.0f, 1.0f, 1.0f, 600.0f, 600.0f));
    EXPECT_EQ(home.shopShows, 0);
    run.Seconds(1.0);
    // Room 0 goes from 1 to 0, gets a new offer and restarts at 600 in the same tick, with one
    // shop refresh.
    EXPECT_THAT(save->timer, ElementsAre(600.0f, 1.0f, 1.0f, 600.0f, 600.0f));
    EXPECT_EQ(save->randomOne.size(), 2u);
    EXPECT_EQ(home.shopShows, 1);
    EXPECT_EQ(saves().ReadFloatArray("Timer", {}), save->timer);
    EXPECT_EQ(saves().ReadIntList("RandomOne", {}), save->randomOne);
}

TEST_F(HomeTest, IncomeTickStopsAtAWaitingRoomAndFillsOnlyInTheHome) {
    LeftAgo(0);
    prefs().SetInt("Illustrations", 2);
    // Rooms 0 to 2 are open, so three fills are expected from one tick; rooms 3 and 4 stay at
    // 1800.
    saves().WriteFloatArray("Times", std::vector<float>{1, 100, 900, 1800, 1800});
    Start();
    run.Frame();
    // Room 0 becomes ready in this tick; the rooms after it still count in this tick.
    EXPECT_TRUE(save->isIncome[0]);
    EXPECT_THAT(save->times, ElementsAre(1800.0f, 99.0f, 899.0f, 1800.0f, 1800.0f));
    ASSERT_EQ(home.fills.size(), 3u);
    EXPECT_EQ(home.fills[0], std::make_pair(0, 1.0f));
    // The fill is the elapsed share of the period: room 2 has 899 s left, so (1800 - 899) / 1800 =
    // 901 / 1800.
    EXPECT_EQ(home.fills[2], std::make_pair(2, 901.0f / 1800.0f));
    EXPECT_EQ(saves().ReadBoolArray("IsIncome", {}), save->isIncome);
    // From now on rooms 1 and 2 are frozen behind room 0.
    run.Seconds(5.0);
    EXPECT_FLOAT_EQ(save->times[1], 99.0f);
    // Collected: both count again.
    save->isIncome[0] = false;
    run.Seconds(1.0);
    EXPECT_FLOAT_EQ(save->times[0], 1799.0f);
    EXPECT_FLOAT_EQ(save->times[1], 98.0f);

    // In the game scene the ticks go on (the holder persists) but leave the interface alone.
    home.fills.clear();
    engine.scenes.LoadNow("Game");
    run.Seconds(2.0);
    EXPECT_TRUE(home.fills.empty());
    // Two ticks in the game scene take 1799 down to 1797.
    EXPECT_FLOAT_EQ(save->times[0], 1797.0f);
}

TEST_F(HomeTest, TicksWithoutAHomeInterfaceStillCount) {
    LeftAgo(0);
    saves().WriteFloatArray("Timer", std::vector<float>{1, 600, 600, 600, 600});
    Start(false);
    run.Frame();
    EXPECT_FLOAT_EQ(save->timer[0], 600.0f);
    // The redraw itself does not depend on a home being present; only its display does.
    EXPECT_EQ(save->randomOne.size(), 2u);
}

TEST_F(HomeTest, ReadersTakeTheStoredValueOrZero) {
    Start();
    EXPECT_EQ(data->ReadCoinData(), 0);
    // Written after the save has loaded and mended the preferences, so the reader meets the
    // negative value and returns it unchanged.
    prefs().SetInt("Coin", -5);
    EXPECT_EQ(data->ReadCoinData(), -5);
    EXPECT_EQ(data->ReadIllustrationsData(), 0);
    EXPECT_FLOAT_EQ(data->ReadSilhouettesScheduleData(), 0.0f);
    prefs().SetFloat("SilhouettesSchedule", 0.25f);
    EXPECT_FLOAT_EQ(data->ReadSilhouettesScheduleData(), 0.25f);
    engine.app.networkReachable = false;
    EXPECT_FALSE(data->IsNetworkReachability());
}

TEST_F(HomeTest, ATamperedIllustrationCountNeverIndexesPastTheRooms) {
    LeftAgo(10);
    prefs().SetInt("Illustrations", 1000);
    Start();
    run.Seconds(2.0);
    // The last room still counts down, so the oversized count opens all five rooms and no more.
    EXPECT_LT(save->timer[4], 600.0f);
}

TEST(CatalogueFile, TheShippedFileEqualsTheBuiltInValues) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it has to be reset before the test returns.
    SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    const rules::Catalogue c = DataManager::LoadCatalogue(test::SourcePath("assets/catalogue.json"));
    const rules::Catalogue s = rules::Catalogue::Shipped();
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_TRUE(c == s);
    SetLogSink({});
}

TEST(CatalogueFile, BadFieldsKeepTheirBuiltInValueWithOneLineEach) {
    std::vector<std::string> lines;
    SetLogSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    const std::string path = ::testing::TempDir() + "/bad_catalogue.json";
    {
        // The enclosing block closes the stream, which puts the text on disk before the loader
        // opens the file.
        std::ofstream out(path);
        out << R"({"version": 1, "dailyReward": [1, 2, 3], "dailyGoals": [10, 3, 5, 4],
                   "oneCurrentPrice": [1,1,1,1,1,1,1,1,1,1,"x"], "adIsRelease": true,
                   "save": {"income": [1, 2, 3, 4, 5], "one": [1, 1], "oneRoom": [], "randomOne": [], "timer": [0, 600, 600, 600, 600]}})";
    }
    const rules::Catalogue c = DataManager::LoadCatalogue(path);
    const rules::Catalogue s = rules::Catalogue::Shipped();
    EXPECT_EQ(c.dailyReward, s.dailyReward);
    EXPECT_EQ(c.dailyGoals, s.dailyGoals);
    EXPECT_EQ(c.currentPrice[0], s.currentPrice[0]);
    // Valid fields next to bad ones are still taken: a bad field costs only itself, not the whole
    // file.
    EXPECT_TRUE(c.adIsRelease);
    EXPECT_EQ(c.save.income, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(c.save.pool[0], s.save.pool[0]);
    EXPECT_EQ(c.save.timer, s.save.timer);
    for (const char* field :
         {"\"dailyReward\"", "\"dailyGoals\"", "\"oneCurrentPrice\"", "\"save.timer\"", "\"save.one\""}) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) {
                                    // The names are searched with their quotes, so "save.one" does
                                    // not also match a line about "save.oneRoom".
                                    return l.find(field) != std::string::npos &&
                                           l.find("bad_catalogue.json") != std::string::npos;
                                }),
                  1)
            << field;
    }
    lines.clear();
    const rules::Catalogue missing =
        DataManager::LoadCatalogue(::testing::TempDir() + "/no_such_catalogue.json");
    EXPECT_EQ(missing.currentPrice, s.currentPrice);
    // A file that cannot be opened gives one line in total, not one for each field.
    EXPECT_EQ(lines.size(), 1u);
    SetLogSink({});
}

// The last run seems to lie in the future (a clock set back): the time away is negative.
struct ClockBackTest : HomeTest, ::testing::WithParamInterface<int> {};

TEST_P(ClockBackTest, NeverStoresACountdownPastItsPeriodAndTheTicksGoOn) {
    // For -86400 the last run lies a day ahead. Subtracting that span unchecked would raise an
    // offer timer of 600 to 87000, so the result has to be held to the period.
    LeftAgo(GetParam());
    Start();
    run.Frame();
    run.Seconds(2.0);
    // Read from the store, not from the save object, because the stored values are what the next
    // start will load.
    const auto timer = saves().ReadFloatArray("Timer", {});
    const auto times = saves().ReadFloatArray("Times", {});
    ASSERT_EQ(timer.size(), 5u);
    ASSERT_EQ(times.size(), 5u);
    EXPECT_LT(timer[0], 600.0f) << "the offer countdown runs";
    EXPECT_LT(times[0], 1800.0f) << "the income countdown runs";
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_LE(timer[r], 600.0f) << r;
        EXPECT_LE(times[r], 1800.0f) << r;
    }
}

// A day, and about a century (where one second is lost to float rounding).
INSTANTIATE_TEST_SUITE_P(HomeTest, ClockBackTest, ::testing::Values(-86400, -2'000'000'000));

}  // namespace
}  // namespace sn::test
