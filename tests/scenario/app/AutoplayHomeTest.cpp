// The level bot earns coins from a fresh store, then the home bot spends them through the real home
// scene: taps on rooms, shop cards, the return button and the income controls.
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "TestPaths.h"
#include "app/AutoplayHome.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "rules/Catalogue.h"
#include "scenario/app/SessionRun.h"
#include "state/Clock.h"
#include "state/Save.h"

namespace sn::test {
namespace {

TEST(AutoplayHomeTest, CoinsEarnedByLevelsBuyPiecesInTheFirstTwoRoomsAndTheirIncomeIsCollected) {
    const StoreDir store("autoplay-home");
    const std::string& dir = store.Path();

    // Fifty wins fill the first illustration (1 to 5 percent each), which opens the second room.
    app::Options levels;
    levels.autoplay = 50;
    int earned = 0;
    const SessionRun first = RunSession(levels, dir, [&](app::Session& s) {
        Engine& e = s.GetEngine();
        earned = e.Prefs().GetInt("Coin", 0);
        EXPECT_GE(e.Prefs().GetInt("Illustrations", 0), 1);
        // The day's sign-in is taken; a run that crosses midnight must not find it open again.
        e.Prefs().SetString("signInTime", Clock::FormatUtcDate(Clock::System().Now()));
    });
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_GT(earned, 0);

    app::Options home;
    home.autoplayHome = 2;
    home.timeScale = 100;  // an income cycle of 1800 s in 18 s
    std::map<int, std::vector<int>> placed;
    std::vector<int> income;
    int coins = 0;
    const SessionRun second = RunSession(home, dir, [&](app::Session& s) {
        Engine& e = s.GetEngine();
        coins = e.Prefs().GetInt("Coin", 0);
        for (int r : {0, 1}) placed[r] = e.Saves().ReadIntList(r == 0 ? "OneRoom" : "TwoRoom", {});
        income = e.Saves().ReadIntArray("Income", {});
    });
    ASSERT_EQ(second.status, 0) << second.out;

    const rules::Catalogue catalogue = [] {
        rules::Catalogue c;
        rules::ReadCatalogue(test::SourcePath("assets/catalogue.json"), rules::ReadMode::Lenient, c);
        return c;
    }();
    const std::regex boughtLine(R"(bought room (\d) piece (\d+) price (\d+) coins (\d+))");
    const std::regex collectedLine(R"(collected room (\d) income (\d+) coins (\d+))");
    std::map<int, std::vector<int>> bought;
    long spent = 0, collected = 0;
    int collections = 0;
    std::istringstream lines(second.out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (std::regex_match(l, m, boughtLine)) {
            const int room = std::stoi(m[1]) - 1, piece = std::stoi(m[2]), price = std::stoi(m[3]);
            bought[room].push_back(piece);
            // Full price, as the catalogue has it.
            EXPECT_EQ(price, catalogue.currentPrice[size_t(room)][size_t(piece - 1)]) << l;
            spent += price;
        } else if (std::regex_match(l, m, collectedLine)) {
            ++collections;
            collected += std::stoi(m[2]);
        }
    }
    EXPECT_EQ(bought[0], placed[0]);
    EXPECT_EQ(bought[1], placed[1]);
    EXPECT_EQ(placed[0].size(), 2u);
    EXPECT_EQ(placed[1].size(), 2u);
    EXPECT_GE(collections, 1);
    EXPECT_EQ(coins, earned - spent + collected);
    // Each piece bought adds 2 to its room's income.
    const rules::SaveStart start = rules::SaveStart::Shipped();
    ASSERT_EQ(income.size(), 5u);
    EXPECT_EQ(income[0], start.income[0] + 4);
    EXPECT_EQ(income[1], start.income[1] + 4);
}

TEST(AutoplayHomeTest, OnAFreshStoreTheBotTakesTheDaysSignInAndThenFurnishes) {
    const StoreDir store("autoplay-home-fresh");
    app::Options home;
    home.autoplayHome = 1;
    home.timeScale = 100;
    long signedIn = 0, collected = 0, spent = 0;
    int coins = 0;
    std::string signInTime;
    const std::int64_t before = Clock::System().Now();
    const SessionRun run = RunSession(home, store.Path(), [&](app::Session& s) {
        ASSERT_NE(s.GetAutoplayHome(), nullptr);
        signedIn = s.GetAutoplayHome()->CoinsSignedIn();
        collected = s.GetAutoplayHome()->CoinsCollected();
        spent = s.GetAutoplayHome()->CoinsSpent();
        coins = s.GetEngine().Prefs().GetInt("Coin", 0);
        signInTime = s.GetEngine().Prefs().GetString("signInTime");
    });
    ASSERT_EQ(run.status, 0) << run.out;
    // Signed in on the day of the run.
    const std::optional<std::int64_t> signedAt = Clock::ParseUtcDate(signInTime);
    ASSERT_TRUE(signedAt) << signInTime;
    EXPECT_GE(Clock::DayNumber(*signedAt), Clock::DayNumber(before));
    EXPECT_LE(Clock::DayNumber(*signedAt), Clock::DayNumber(Clock::System().Now()));
    // The sign-in comes before the home is furnished, and its coins count in the ledger.
    const std::regex signedLine(R"(signed in reward (\d+) coins (\d+)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, signedLine)) << run.out;
    EXPECT_EQ(std::stol(m[1]), signedIn);
    EXPECT_GT(signedIn, 0);
    EXPECT_LT(size_t(m.position(0)), run.out.find("home ready\n"));
    EXPECT_NE(run.out.find("\nbought room 1 "), std::string::npos) << run.out;
    EXPECT_EQ(coins, signedIn + collected - spent);
}

}  // namespace
}  // namespace sn::test
