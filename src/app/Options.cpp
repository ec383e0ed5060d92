/*
 * Turns the command line's words into an Options value. ParseOptions walks them from left to
 * right, and an option that needs a value takes the next word and moves the loop past it. Numbers
 * go through ParseNumber, which accepts a word only as a whole. The first problem ends the walk
 * with ok set to false and a message. Combinations that clash are refused only after the last
 * word, so the order of options does not matter to them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace sn::app {
namespace {

// The whole string must be used up: "12" passes and "12x" fails. An integer too large for T fails
// as well, through the error code of from_chars.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // Needed for the floating-point branch: strtod would stop where it began, which is also the
    // end of an empty string, and the result would pass as 0.
    if (s.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod also reads "inf" and "nan", and returns infinity for a number too large; none of
        // these may become a duration or a scale.
        if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
        out = T(v);
        return true;
    } else {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && ptr == s.data() + s.size();
    }
}

}  // namespace

// The defaults given in the text are typed by hand. The seed's 1, for one, repeats the initial
// value in Options, so change the two together.
const char* Usage() {
    return "usage: stacknest [--headless] [--frames N | --seconds S] [--data-dir DIR] [--level N]\n"
           "                 [--screenshot FILE] [--time-scale X] [--ads KEY=VALUE,...] [--autoplay N]\n"
           "                 [--autoplay-home N] [--monkey S [--seed N]] [--demo] [--help]\n"
           "\n"
           "  --headless        no window: a virtual clock of exactly 1/60 s per frame\n"
           "  --frames N        stop after N frames, saving as on quit\n"
           "  --seconds S       stop after S seconds of game time, saving as on quit\n"
           "  --data-dir DIR    keep the player's stores in DIR\n"
           "  --level N         start the game scene on level N (play-testing)\n"
           "  --screenshot FILE write the last frame to FILE (PNG) before stopping\n"
           "  --time-scale X    run game time X times as fast\n"
           "  --ads KEY=VALUE,... how the simulated ad network behaves:\n"
           "                    fill=0..1 (share of loads that fill; 1), latency=S (seconds a load\n"
           "                    takes; 0.5), offline=1, fail=N (the first N rewarded loads fail),\n"
           "                    reward=before-close|after-close|twice|never (when the reward is\n"
           "                    reported; before-close), close=twice (the close reported twice),\n"
           "                    thread=main|worker (where notifications arrive; worker),\n"
           "                    watch=end|skip (the viewer of headless runs; end; in a window the\n"
           "                    player decides), countdown=S (seconds before close; 5)\n"
           "  --autoplay N      play N levels by tapping the solver's moves, then stop\n"
           "  --autoplay-home N in the home, collect each waiting income and buy N pieces at full\n"
           "                    price in every unlocked room (waiting for income when short of\n"
           "                    coins), then stop once an income has been collected; one line per\n"
           "                    purchase and collection (a fast --time-scale brings income sooner)\n"
           "  --monkey S        tap at random across every scene for S seconds of game time,\n"
           "                    checking every second what must always hold; a finding ends the\n"
           "                    run with the seed and the last 20 actions (exit status 1)\n"
           "  --seed N          the monkey's seed (1)\n"
           "  --demo            the engine demo scene\n"
           "  --help            this text\n";
}

// Reading starts at the first element, so args must not include the program's name. When an option
// is repeated, the later value replaces the earlier one, except that --ads hands the same knobs to
// ParseAdKnobs again.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r as it stands, with the options read so far still in it, so callers must
    // look at ok before using them.
    auto fail = [&](std::string msg) {
        r.ok = false;
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like, which is how --level -3 gets its negative
        // number. At the end of the list it returns false and leaves out unchanged.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the result
            // a failure.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0)
                return fail("--frames needs a whole number of frames");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || s < 0) return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--level") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n)) return fail("--level needs a level number");
            o.level = n;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--autoplay") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return fail("--autoplay needs a number of levels, 1 or more");
            o.autoplay = n;
        } else if (a == "--autoplay-home") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return fail("--autoplay-home needs a number of pieces, 1 or more");
            o.autoplayHome = n;
        } else if (a == "--monkey") {
            double s = 0;
            if (!value(v) || !ParseNumber(v, s) || s <= 0) return fail("--monkey needs a number of seconds");
            o.monkey = s;
        } else if (a == "--seed") {
            // Read in a wider type than the seed's, so that -1 and 4294967296 are refused with the
            // message instead of wrapping around in the conversion to unsigned.
            long long n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 0 || n > 4294967295LL)
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = unsigned(n);
        } else if (a == "--time-scale") {
            double x = 0;
            // Zero passes here. Whether it goes together with --seconds is settled after the loop,
            // since either option may come first.
            if (!value(v) || !ParseNumber(v, x) || x < 0)
                return fail("--time-scale needs a number of 0 or more");
            o.timeScale = x;
        } else if (a == "--ads") {
            std::string why;
            if (!value(v)) return fail("--ads needs KEY=VALUE[,KEY=VALUE...]");
            if (!ParseAdKnobs(v, o.ads, why)) {
                // Set before the call to fail, which copies r into the returned result.
                r.showUsage = false;
                return fail(why);
            }
        } else {
            return fail(fmt::format("unknown option {}", a));
        }
    }
    // Tests whether both were given, not their values: --frames 0 with --seconds 5 is refused too.
    if (o.frames && o.seconds) return fail("--frames and --seconds cannot be combined");
    // One bot at a time: the level bot leaves the game on the board, the home bot needs the home.
    if ((o.autoplay ? 1 : 0) + (o.autoplayHome ? 1 : 0) + (o.monkey ? 1 : 0) > 1)
        return fail("--autoplay, --autoplay-home and --monkey cannot be combined");
    // Game time stands still at scale 0, so the run would never reach its seconds.
    if (o.seconds && *o.seconds > 0 && o.timeScale == 0)
        return fail("--seconds counts game time, which a --time-scale of 0 stops");
    return r;
}

}  // namespace sn::app
