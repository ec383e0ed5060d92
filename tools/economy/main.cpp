// stacknest-economy: plays the game's economy over simulated time and prints how it paces.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "economy/EconomyReport.h"
#include "economy/EconomySim.h"
#include "rules/Catalogue.h"

namespace {

using namespace sn::economy;

// The defaults named here are repeated by hand from Options and SimOptions, so a change there
// needs the same change in this text.
constexpr const char* kUsage = R"(usage: stacknest-economy [options]

Plays the furniture economy with the game's rules and prints when each room is
furnished and where the coins came from, for a player who plays one session a
day and for one who plays without a break.

  --catalogue FILE        catalogue to read (default assets/catalogue.json)
  --hours H               hours of play before a run gives up (default 40)
  --seconds-per-level N   seconds of play per won level (default 90)
  --session-minutes M     play per day of the daily player (default 60)
  --start-utc H           hour (universal time) at which each day's play starts (default 19)
  --ad-share P            chance 0..1 that the player takes each rewarded ad offered:
                          doubled level reward, doubled sign-in, half-price purchase,
                          the daily prop task skipped (default 0)
  --seed S                seed of the first run (default 1)
  --runs N                runs per play pattern, seeds S, S+1, ... (default 20)
  --trace                 print the events of the first run of the daily player
  --check                 also check the pacing targets; exit status 1 when one is missed
  --help                  this text

Exit status: 0 fine, 1 bad catalogue or a missed target, 2 bad options.
)";

// Accepts the text only when the number uses up all of it: 90 passes, 90s leaves ptr before end
// and fails. Empty text, a leading plus sign, a value too large for T and a minus sign for the
// unsigned seed fail as well.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Session length and start hour stay in the units of the command line and are turned into seconds
// after parsing; the other simulation settings are written straight into sim.
struct Options {
    std::string catalogue;
    SimOptions sim;
    int sessionMinutes = 60;
    int startUtcHour = 19;
    std::uint64_t seed = 1;
    int runs = 20;
    bool check = false;
    bool trace = false;
};

// Returns the exit status for bad options, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    fmt::print(stderr, "stacknest-economy: {}\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // This sets just the default; --catalogue is read later and replaces it.
    if (const char* root = std::getenv("STACKNEST_SOURCE_DIR")) {
        o.catalogue = std::string(root) + "/assets/catalogue.json";
    } else {
        o.catalogue = "assets/catalogue.json";
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the value, whatever it looks like, and moves i past it so
        // that the loop does not read it as an option. Returns false when the option was the last
        // argument.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            fmt::print("{}", kUsage);
            return 0;
        } else if (arg == "--trace") {
            o.trace = true;
        } else if (arg == "--check") {
            o.check = true;
        } else if (arg == "--catalogue") {
            if (!value(v)) return Fail("--catalogue needs a file");
            o.catalogue = std::string(v);
        } else if (arg == "--hours") {
            if (!value(v) || !ParseNumber(v, o.sim.hours) || o.sim.hours <= 0 || o.sim.hours > 10000) {
                return Fail("--hours needs a number of hours above 0");
            }
        } else if (arg == "--seconds-per-level") {
            // The simulation takes the second of the session modulo this number, so zero would
            // divide by zero.
            if (!value(v) || !ParseNumber(v, o.sim.secondsPerLevel) || o.sim.secondsPerLevel < 1) {
                return Fail("--seconds-per-level needs a whole number of seconds, 1 or more");
            }
        } else if (arg == "--session-minutes") {
            // Zero minutes would select continuous play, as a session length of 0 seconds means no
            // break. The upper limit of 1440 minutes is exactly one day; a longer session would
            // run past the start of the next one and make the time away negative.
            if (!value(v) || !ParseNumber(v, o.sessionMinutes) || o.sessionMinutes < 1 ||
                o.sessionMinutes > 1440) {
                return Fail("--session-minutes needs 1 to 1440");
            }
        } else if (arg == "--start-utc") {
            if (!value(v) || !ParseNumber(v, o.startUtcHour) || o.startUtcHour < 0 || o.startUtcHour > 23) {
                return Fail("--start-utc needs an hour from 0 to 23");
            }
        } else if (arg == "--ad-share") {
            if (!value(v) || !ParseNumber(v, o.sim.adShare) || o.sim.adShare < 0 || o.sim.adShare > 1) {
                return Fail("--ad-share needs a number from 0 to 1");
            }
        } else if (arg == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return Fail("--seed needs a whole number");
        } else if (arg == "--runs") {
            if (!value(v) || !ParseNumber(v, o.runs) || o.runs < 1 || o.runs > 100000)
                return Fail("--runs needs 1 or more");
        } else {
            return Fail(fmt::format("unknown option {} (see --help)", arg));
        }
    }

    sn::rules::Catalogue catalogue;
    sn::rules::Status status = sn::rules::ReadCatalogue(o.catalogue, sn::rules::ReadMode::Strict, catalogue);
    // A catalogue that cannot be used ends with status 1, apart from the 2 for bad options.
    if (!status.Ok()) {
        fmt::print(stderr, "{}\n", status.Error());
        return 1;
    }

    o.sim.sessionStartUtc = o.startUtcHour * 3600;
    // Whole hours are named as hours: 120 gives "2 h a day", 90 gives "90 min a day". The share
    // target is checked for this pattern and not for continuous play.
    Scenario daily{o.sessionMinutes % 60 == 0 ? fmt::format("{} h a day", o.sessionMinutes / 60)
                                              : fmt::format("{} min a day", o.sessionMinutes),
                   o.sim,
                   true,
                   {}};
    daily.options.sessionSeconds = o.sessionMinutes * 60;
    Scenario continuous{"continuous play", o.sim, false, {}};
    // Zero makes the whole time one session, so no time away is made up and the offers are not
    // redrawn by a later session start.
    continuous.options.sessionSeconds = 0;
    if (o.trace) {
        fmt::print("events of the first run, {}:\n", daily.name);
        // A separate simulation with the seed of run 0. Tracing draws no random numbers, so these
        // are the same events that the first daily run below goes through silently.
        EconomySim(catalogue, daily.options, o.seed, [](const std::string& line) {
            fmt::print("{}\n", line);
        }).Run();
        fmt::print("\n");
    }
    std::vector<Scenario> scenarios{daily, continuous};
    for (Scenario& s : scenarios) {
        // Each run gets a fresh simulator, because Run leaves its state behind. Seed 5 with 3 runs
        // uses 5, 6 and 7, and both patterns use the same seeds.
        for (int r = 0; r < o.runs; ++r)
            s.runs.push_back(EconomySim(catalogue, s.options, o.seed + static_cast<std::uint64_t>(r)).Run());
    }

    // The level reward range is written out in this text and must follow the numbers in
    // EconomySim::LevelEnd.
    fmt::print(
        "catalogue {} (version {}); {} s per level, level rewards 60-100, ad share {:.0f}%, play starts "
        "{:02}:00 UTC\n\n",
        o.catalogue, catalogue.version, o.sim.secondsPerLevel, 100 * o.sim.adShare, o.startUtcHour);
    // The report refers to the catalogue without copying it, which holds because both live until
    // main returns. The scenarios are moved out and must not be used below.
    EconomyReport report(catalogue, std::move(scenarios));
    report.Print(stdout);
    if (o.check) {
        fmt::print("\n");
        // The table is already printed at this point, so a missed target changes the exit status
        // but not the output above.
        if (!report.Check(stdout, Targets{})) return 1;
    }
    return 0;
}
