/*
 * Turns finished runs into a text table and into lines that say whether a target was met. Print
 * and Check both reduce the runs of a scenario to a few numbers, through SpreadOf for median and
 * extremes or Mean for averages, and then format them. A negative time in a run means that the
 * event did not happen, and SpreadOf sets such runs apart from the rest. Nothing is simulated
 * here, so the runs must be filled in before the scenarios are handed over.
 */
#include "economy/EconomyReport.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include <fmt/format.h>

namespace sn::economy {
namespace {

// The unit is that of the value asked for, seconds or percent for example. All three numbers are
// -1 when no run reached the value.
struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
    bool complete = true;  // every run reached the value
};

// Runs with a negative value are left out of the numbers and merely clear complete. The values 10,
// 40, -1 and 20 give median 20, min 10, max 40 and complete false.
Spread SpreadOf(const std::vector<RunResult>& runs, const std::function<double(const RunResult&)>& value) {
    std::vector<double> values;
    Spread s;
    for (const RunResult& r : runs) {
        const double v = value(r);
        if (v < 0) {
            s.complete = false;
            continue;
        }
        values.push_back(v);
    }
    // The indexing below needs at least one value. Callers recognise this result by its negative
    // median.
    if (values.empty()) return {-1, -1, -1, false};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the two middle values: 10, 20, 40, 50 gives (20 + 40) / 2 = 30.
    s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

std::string TimeCell(const Spread& s) {
    if (s.median < 0) return "not within the hours";
    std::string cell = fmt::format("{} ({}-{})", FormatPlayTime(static_cast<long long>(s.median)),
                                   FormatPlayTime(static_cast<long long>(s.min)),
                                   FormatPlayTime(static_cast<long long>(s.max)));
    // The range covers just the runs that got there, so the suffix is what tells the reader that
    // others did not.
    return s.complete ? cell : cell + " some runs: never";
}

// Takes negative values as they are, unlike SpreadOf, so it suits coins and counts but not times
// that may be -1.
double Mean(const std::vector<RunResult>& runs, const std::function<double(const RunResult&)>& value) {
    if (runs.empty()) return 0;
    double sum = 0;
    for (const RunResult& r : runs) sum += value(r);
    return sum / static_cast<double>(runs.size());
}

// The column widths are minimums: a longer cell is not cut but pushes the rest of its row to the
// right.
void PrintRow(std::FILE* out, const std::string& label, const std::vector<std::string>& cells) {
    std::string line = fmt::format("{:<30}", label);
    for (const std::string& c : cells) line += fmt::format("{:<32}  ", c);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    fmt::print(out, "{}\n", line);
}

}  // namespace

// Rounds to the nearest minute: 3569 s gives 3599 / 60 = 59, shown as 0:59, while 3570 s gives
// 1:00. Hours run on past 24. A time of -1 would come out as 0:00, so callers must test for it
// first.
std::string FormatPlayTime(long long seconds) {
    const long long minutes = (seconds + 30) / 60;
    return fmt::format("{}:{:02}", minutes / 60, minutes % 60);
}

// The result is a fraction, not a percentage: 150 sign-in and 250 task coins out of 2000 give 0.2.
// A run without coins gives 0 instead of dividing by zero.
double SignInAndTasksShare(const RunResult& run) {
    const long long total = run.coins.Total();
    return total > 0 ? static_cast<double>(run.coins.signIn + run.coins.tasks) / static_cast<double>(total)
                     : 0;
}

// The catalogue is kept by reference and must outlive the report; the scenarios are moved in.
EconomyReport::EconomyReport(const rules::Catalogue& catalogue, std::vector<Scenario> scenarios)
    : catalogue_(catalogue), scenarios_(std::move(scenarios)) {}

void EconomyReport::Print(std::FILE* out) const {
    std::vector<std::string> names;
    std::vector<std::string> heads;
    for (const Scenario& s : scenarios_) {
        names.push_back(s.name);
        heads.push_back(fmt::format("median (min-max) of {} runs", s.runs.size()));
    }
    PrintRow(out, "hours of play (h:mm)", names);
    PrintRow(out, "", heads);
    auto timeRow = [&](const std::string& label, const std::function<double(const RunResult&)>& value) {
        std::vector<std::string> cells;
        for (const Scenario& s : scenarios_) cells.push_back(TimeCell(SpreadOf(s.runs, value)));
        PrintRow(out, label, cells);
    };
    for (int r = 0; r < rules::kRoomCount; ++r) {
        // The first room is open from the start of a run, so an unlock row for it would show
        // nothing but zeros.
        if (r > 0) {
            timeRow(fmt::format("room {} ({}) unlocked", r + 1, rules::RoomWord(r)),
                    [r](const RunResult& x) { return static_cast<double>(x.unlockedAt[r]); });
        }
        timeRow(fmt::format("room {} ({}) furnished", r + 1, rules::RoomWord(r)),
                [r](const RunResult& x) { return static_cast<double>(x.furnishedAt[r]); });
    }
    {
        std::vector<std::string> cells;
        for (const Scenario& s : scenarios_) {
            Spread d = SpreadOf(s.runs, [](const RunResult& x) { return static_cast<double>(x.days); });
            cells.push_back(fmt::format("{:.0f} ({:.0f}-{:.0f})", d.median, d.min, d.max));
        }
        PrintRow(out, "calendar days played", cells);
    }
    PrintRow(out, "coins earned until then (mean)", {});
    auto coinRow = [&](const std::string& label, const std::function<double(const RunResult&)>& value) {
        std::vector<std::string> cells;
        for (const Scenario& s : scenarios_) {
            const double coins = Mean(s.runs, value);
            // The percentage compares two means, so runs with more coins weigh more. With 100 of
            // 1000 coins in one run and 300 of 2000 in another it is 200 / 1500 = 13.3%, not the
            // 12.5% average of the two shares.
            const double total =
                Mean(s.runs, [](const RunResult& x) { return static_cast<double>(x.coins.Total()); });
            cells.push_back(fmt::format("{:>8.0f}  {:5.1f}%", coins, total > 0 ? 100 * coins / total : 0));
        }
        PrintRow(out, label, cells);
    };
    coinRow("  levels", [](const RunResult& x) { return static_cast<double>(x.coins.levels); });
    coinRow("  sign-in", [](const RunResult& x) { return static_cast<double>(x.coins.signIn); });
    coinRow("  daily tasks", [](const RunResult& x) { return static_cast<double>(x.coins.tasks); });
    coinRow("  room income", [](const RunResult& x) { return static_cast<double>(x.coins.rooms); });
    coinRow("  total", [](const RunResult& x) { return static_cast<double>(x.coins.Total()); });
    {
        std::vector<std::string> cells;
        for (const Scenario& s : scenarios_) {
            // Here the share is worked out per run before the median is taken, so it need not
            // equal the sum of the sign-in and daily task percentages above.
            Spread d = SpreadOf(s.runs, [](const RunResult& x) { return 100 * SignInAndTasksShare(x); });
            cells.push_back(fmt::format("{:.1f}% ({:.1f}-{:.1f})", d.median, d.min, d.max));
        }
        PrintRow(out, "sign-in + tasks share", cells);
    }
    {
        std::vector<std::string> cells;
        for (const Scenario& s : scenarios_) {
            std::string cell;
            for (int i = 0; i < rules::kTaskCount; ++i) {
                // Claims are divided by the run's own days before averaging, so a long run counts
                // no more than a short one.
                const double perDay = Mean(s.runs, [i](const RunResult& x) {
                    return x.days > 0 ? static_cast<double>(x.tasksClaimed[i]) / x.days : 0;
                });
                cell += fmt::format("{}{:.2f}", i > 0 ? " " : "", perDay);
            }
            cells.push_back(cell);
        }
        PrintRow(out, "tasks 0-3 claimed per day", cells);
    }
    {
        std::vector<std::string> cells;
        for (const Scenario& s : scenarios_) {
            cells.push_back(fmt::format(
                "{:.0f} levels, {:.0f} ads, {:.0f} saved",
                Mean(s.runs, [](const RunResult& x) { return static_cast<double>(x.levels); }),
                Mean(s.runs, [](const RunResult& x) { return static_cast<double>(x.ads); }),
                Mean(s.runs, [](const RunResult& x) { return static_cast<double>(x.discountSaved); })));
        }
        PrintRow(out, "per run (mean)", cells);
    }
    long long priceTotal = 0;
    std::string perRoom;
    for (int r = 0; r < rules::kRoomCount; ++r) {
        const auto& p = catalogue_.currentPrice[r];
        // The 0LL start value makes the sum run in long long. These are list prices, before any ad
        // discount.
        const long long sum = std::accumulate(p.begin(), p.end(), 0LL);
        priceTotal += sum;
        perRoom += fmt::format("{}{} {}", r > 0 ? ", " : "", rules::RoomWord(r), sum);
    }
    fmt::print(out, "furniture prices: {} (all {})\n", perRoom, priceTotal);
}

bool EconomyReport::Check(std::FILE* out, const Targets& t) const {
    bool allOk = true;
    // A miss is remembered but does not stop the check, so the remaining lines are still printed.
    auto line = [&](bool ok, const std::string& what) {
        fmt::print(out, "{} {}\n", ok ? "ok    " : "MISSED", what);
        allOk = allOk && ok;
    };
    for (const Scenario& s : scenarios_) {
        Spread one =
            SpreadOf(s.runs, [](const RunResult& x) { return static_cast<double>(x.furnishedAt[0]); });
        // The bounds are inclusive and compared in seconds, while the text shows rounded minutes:
        // with an upper bound of 4500 s, a median of 4510 s prints as 1:15 and still misses. One
        // run that did not furnish the room is enough to miss too.
        line(one.complete && one.median >= static_cast<double>(t.roomOneMin) &&
                 one.median <= static_cast<double>(t.roomOneMax),
             fmt::format("{}: room 1 furnished after {} of play (median), wanted {} to {}", s.name,
                         one.median < 0 ? "never" : FormatPlayTime(static_cast<long long>(one.median)),
                         FormatPlayTime(t.roomOneMin), FormatPlayTime(t.roomOneMax)));
        Spread all =
            SpreadOf(s.runs, [](const RunResult& x) { return static_cast<double>(x.allFurnishedAt); });
        // Tests the fastest and the slowest run instead of the median, so a single run outside the
        // range misses the target.
        line(
            all.complete && all.min >= static_cast<double>(t.allMin) &&
                all.max <= static_cast<double>(t.allMax),
            fmt::format("{}: all five rooms furnished after {} of play in every run, wanted {} to {}", s.name,
                        all.median < 0 ? "never"
                                       : fmt::format("{}-{}", FormatPlayTime(static_cast<long long>(all.min)),
                                                     FormatPlayTime(static_cast<long long>(all.max))) +
                                             (all.complete ? "" : " (some runs never)"),
                        FormatPlayTime(t.allMin), FormatPlayTime(t.allMax)));
        if (s.checkShare) {
            Spread share = SpreadOf(s.runs, SignInAndTasksShare);
            // Shares and targets are both fractions here and become percentages just for the text.
            line(share.min >= t.shareMin && share.max <= t.shareMax,
                 fmt::format("{}: sign-in + tasks {:.1f}%-{:.1f}% of the coins in every run, wanted {:.0f}% "
                             "to {:.0f}%",
                             s.name, 100 * share.min, 100 * share.max, 100 * t.shareMin, 100 * t.shareMax));
        }
    }
    return allOk;
}

}  // namespace sn::economy
