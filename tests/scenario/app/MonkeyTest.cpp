#include <cstdlib>

#include <gtest/gtest.h>

#include "app/Monkey.h"
#include "scenario/app/SessionRun.h"

namespace sn::test {
namespace {

// Two hours of game time of random taps on a fresh store, on a fixed seed: nothing it checks may
// fail, and it must have got as far as winning a level. ./dev monkey HOURS [SEED] runs it longer
// (STACKNEST_MONKEY_HOURS, STACKNEST_MONKEY_SEED).
TEST(MonkeyTest, TwoHoursOfRandomTapsFindNothing) {
    StoreDir dir("monkey");
    app::Options o;
    const char* hours = std::getenv("STACKNEST_MONKEY_HOURS");
    o.monkey = 3600.0 * (hours ? std::atof(hours) : 2.0);
    const char* seed = std::getenv("STACKNEST_MONKEY_SEED");
    o.seed = seed ? unsigned(std::strtoul(seed, nullptr, 10)) : 1;
    o.timeScale = 20.0;
    // Short ads, so that the run's taps go mostly to the game rather than to countdowns.
    o.ads.countdown = 1.0;
    // Notifications on the main loop: the same seed makes the same run.
    o.ads.thread = AdKnobs::Thread::Main;
    std::string summary;
    const SessionRun r =
        RunSession(o, dir.Path(), [&](app::Session& s) { summary = s.GetMonkey()->Summary(); });
    std::printf("%s\n", summary.c_str());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(summary.find(" levels won"), std::string::npos);
    EXPECT_EQ(summary.find(" 0 levels won"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" 2 sign-ins"), std::string::npos)
        << "the first day's and the next's: " << summary;
}

}  // namespace
}  // namespace sn::test
