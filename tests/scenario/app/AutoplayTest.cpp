// The bot plays through the real scenes from a fresh store, tapping as a player would.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/adsdk/AdKnobs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "scenario/app/SessionRun.h"

namespace sn::test {
namespace {

struct Played {
    int status = -1;
    long coinsPrinted = 0;
    int lines = 0;
    long homeCoins = 0;  // the day's sign-in, taken on the way to the first level
    std::vector<int> paid;
    int coin = 0, nowLevel = 0, level = 0, illustrations = 0;
    float schedule = 0.0f;
};

// Runs the game headless with --autoplay and reads what it printed and stored.
Played Autoplay(int levels, const std::string& dir, const char* ads = "") {
    app::Options o;
    std::string error;
    if (*ads) {
        EXPECT_TRUE(ParseAdKnobs(ads, o.ads, error)) << error;
    }
    o.autoplay = levels;
    Played p;
    const SessionRun run = RunSession(o, dir, [&](app::Session& session) {
        Engine& e = session.GetEngine();
        p.coin = e.Prefs().GetInt("Coin", 0);
        p.nowLevel = e.Prefs().GetInt("nowLevel", 0);
        p.level = e.Saves().ReadInt("Level", 0);
        p.illustrations = e.Prefs().GetInt("Illustrations", 0);
        p.schedule = e.Prefs().GetFloat("SilhouettesSchedule", 0.0f);
        p.homeCoins = session.GetAutoplay() ? session.GetAutoplay()->HomeCoins() : 0;
    });
    p.status = run.status;
    std::istringstream out(run.out);
    const std::regex line(R"(level (\d+) template (\d+) moves (\d+) coins (\d+))");
    for (std::string l; std::getline(out, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        ++p.lines;
        EXPECT_EQ(std::stoi(m[1]), p.lines);
        const int paid = std::stoi(m[4]);
        p.paid.push_back(paid);
        p.coinsPrinted += paid;
    }
    return p;
}

TEST(AutoplayTest, SixtyLevelsFromAFreshStoreWrapFromFiftyFiveToFiveAndPayWhatTheyPrint) {
    const StoreDir dir("autoplay");
    const Played p = Autoplay(60, dir.Path());
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.lines, 60);
    EXPECT_EQ(p.nowLevel, 10);  // 1..55, then 5..9 played, 10 next
    EXPECT_EQ(p.level, 61);
    EXPECT_EQ(p.coin, p.coinsPrinted + p.homeCoins);
    for (int paid : p.paid) {
        EXPECT_GE(paid, 120);  // a rewarded ad is always ready by the win: every reward doubled
        EXPECT_LE(paid, 200);
    }
    // Each win adds 1 to 5 percent of an illustration: 60 wins unlock one to three.
    EXPECT_GE(p.illustrations, 1);
    EXPECT_LE(p.illustrations, 3);
    EXPECT_GE(p.schedule, 0.0f);
    EXPECT_LT(p.schedule, 1.0f);
}

TEST(AutoplayTest, EachRewardIsPaidOnceWhateverTheAdNetworkDoes) {
    struct Case {
        const char* ads;
        int levels, min, max;
    };
    const Case cases[] = {
        {"fill=0", 60, 60, 100},               // no ad ever ready: collected single
        {"reward=after-close", 10, 120, 200},  // the reward comes after the close: still doubled once
        {"reward=twice", 10, 120, 200},        // reported twice: doubled once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        const StoreDir dir("autoplay");
        const Played p = Autoplay(c.levels, dir.Path(), c.ads);
        EXPECT_EQ(p.status, 0);
        EXPECT_EQ(p.lines, c.levels);
        EXPECT_EQ(p.coin, p.coinsPrinted + p.homeCoins);
        for (int paid : p.paid) {
            EXPECT_GE(paid, c.min);
            EXPECT_LE(paid, c.max);
        }
    }
}

}  // namespace
}  // namespace sn::test
