#include <fmt/format.h>

#include "HomeFixture.h"

namespace sn::test {
namespace {

constexpr std::int64_t kMinute = 60 * Clock::kTicksPerSecond;

// Turns the first card and waits for the claim buttons to come back.
void TurnACard(HomeTest& t) {
    t.Tap("Sign/Cards/Card1");
    t.Seconds(1.2);
}

int Revealed(HomeTest& t) {
    const std::string shown = t.Label("Sign/Cards/Card1/GameObject/CoinText");
    EXPECT_EQ(shown.substr(0, 1), "x");
    return std::stoi(shown.substr(1));
}

TEST_F(HomeTest, EachUniversalDayOpensTheSignInOnceAndClearsTheDaysTasks) {
    // 23:59 on the first day: a first run offers the sign-in at once.
    Open();
    Seconds(0.6);
    ASSERT_TRUE(Shown("Sign"));
    TurnACard(*this);
    const int reward = Revealed(*this);
    EXPECT_GE(reward, 30);
    EXPECT_LE(reward, 49);
    Tap("Sign/Content/Receive");
    Seconds(0.6);
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_EQ(Coins(), reward);
    EXPECT_EQ(Label("Safe/CoinBar/CoinText"), std::to_string(reward));

    // Later that day the home opens on its overview and the day's progress stays.
    prefs().SetInt("Levels", 4);
    prefs().SetString("Daily3", "true");
    Open();
    Seconds(1.0);
    EXPECT_FALSE(Shown("Sign"));
    EXPECT_EQ(prefs().GetInt("Levels", 0), 4);

    // Two minutes on it is the next universal day: the tasks start again and the sign-in opens.
    now += 2 * kMinute;
    Open();
    EXPECT_FALSE(prefs().HasKey("Levels"));
    EXPECT_FALSE(prefs().HasKey("Daily3"));
    Seconds(1.0);
    ASSERT_TRUE(Shown("Sign"));
    TurnACard(*this);
    const int second = Revealed(*this);
    Tap("Sign/Content/Receive");
    Seconds(0.6);
    EXPECT_EQ(Coins(), reward + second);
    EXPECT_EQ(prefs().GetString("signInTime"), "2026122500:01:00");
}

TEST_F(HomeTest, DoubleDoublesOnlyAfterTheAdIsWatchedToTheEnd) {
    struct Case {
        const char* knobs;
        bool paysDouble;
    } cases[] = {{"watch=end", true}, {"watch=skip", false}, {"fill=0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knobs);
        Wipe();
        adKnobs = c.knobs;
        Open();
        EXPECT_EQ(AdReady(), std::string(c.knobs) != "fill=0");
        TurnACard(*this);
        const int reward = Revealed(*this);
        Tap("Sign/Content/Double");
        Seconds(3.0);
        if (c.paysDouble) {
            EXPECT_EQ(Coins(), 2 * reward);
            EXPECT_EQ(prefs().GetInt("AD", 0), 1);
            EXPECT_FALSE(Shown("Sign"));
            continue;
        }
        // A skipped ad, or none to show, pays nothing and leaves the panel for "Receive".
        EXPECT_EQ(Coins(), 0);
        ASSERT_TRUE(Shown("Sign"));
        Tap("Sign/Content/Receive");
        Seconds(0.6);
        EXPECT_EQ(Coins(), reward);
        EXPECT_EQ(prefs().GetInt("AD", 0), 0);
    }
}

}  // namespace
}  // namespace sn::test
