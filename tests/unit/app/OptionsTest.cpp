/*
 * Runs command lines through ParseOptions and checks which ones it accepts, with the argument
 * lists and expected verdicts in one table. Contradictory options, values out of range and an
 * unknown flag must be refused, while near neighbours of the refused rows must pass.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace sn::app {
namespace {

TEST(Options, RefusesWhatCouldNeverRunOrEnd) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--headless", "--seconds", "5", "--time-scale", "0"}, false},  // game time never moves
        {{"--time-scale", "0", "--seconds", "5"}, false},
        {{"--headless", "--seconds", "5", "--time-scale", "0.5"}, true},
        {{"--headless", "--frames", "5", "--time-scale", "0"}, true},  // frames still end
        {{"--seconds", "0", "--time-scale", "0"}, true},
        {{"--frames", "5", "--seconds", "5"}, false},
        {{"--time-scale", "-1"}, false},
        {{"--seconds", "nan"}, false},
        {{"--frobnicate"}, false},
        {{"--autoplay-home", "2", "--time-scale", "100"}, true},
        {{"--autoplay-home", "0"}, false},
        {{"--autoplay", "3", "--autoplay-home", "2"}, false},  // two bots would fight over the taps
        {{"--monkey", "60", "--autoplay", "1"}, false},
        {{"--monkey", "60", "--seed", "42"}, true},
        {{"--monkey", "0"}, false},
        {{"--seed", "-3"}, false},
    };
    for (const Case& c : cases) {
        ParseResult r = ParseOptions(c.args);
        std::string line;
        // The arguments joined back into one line tell which row failed, since all rows share the
        // two checks below.
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(r.ok, c.ok) << line << r.error;
        // An error text must be there exactly when parsing fails.
        EXPECT_EQ(r.error.empty(), c.ok) << line;
    }
}

}  // namespace
}  // namespace sn::app
