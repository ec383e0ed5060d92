// stacknest-levels: solves boards, checks the level pack and deals it from a seed.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "levels/DifficultyCurve.h"
#include "levels/LevelGenerator.h"
#include "levels/PackVerifier.h"
#include "rules/LevelFile.h"
#include "rules/Solver.h"
#include "rules/TextFile.h"

namespace {

using namespace sn::levels;
using namespace sn::rules;

// Holds literal braces in the curve example, so it must be printed as an argument and not used as
// a format string. It also repeats limits and defaults that the code keeps elsewhere, such as the
// column reach and gap, the output directory and the built-in curve; a change to one of those has
// to be made here as well.
constexpr const char* kUsage = R"(usage: stacknest-levels <command> [options]

Commands:
  solve FILE            print a shortest winning sequence of moves for a board, or
                        "unsolvable". FILE is a level file (JSON, as in assets/levels)
                        or a plain deal: a first line H=<capacity>, then one line per
                        floor with its pieces from bottom to top as 0-9, A-Z (colour 0 is
                        "Red" ... B is "Grey"), or "-" for an empty floor.
                        Moves print as "FROM -> TO", floors numbered from 1 in the
                        file's order.
  verify DIR            check the level files DIR/1.json .. DIR/55.json: each exists,
                        parses, is valid, and is solvable without a spare floor with the
                        optimal move count it records; prints the optimal moves and the
                        states explored for each level, and every fault with its file.
  generate --seed S     deal the 55 levels and write them as DIR/<n>.json; the same seed
                        and curve always give byte-identical files.
      --out DIR         where to write (default assets/levels)
      --curve FILE      the difficulty curve to follow, or "built-in" (the default)
      --levels A-B      only levels A to B (or one level, --levels N)
  curve                 print the built-in difficulty curve as JSON, a start for --curve
  --help                this text

Options of solve and verify:
  --max-states N        give up after storing N states (default 30000000)

Rules the solver and verify apply: a move takes the top run (the same-coloured
pieces on top) of a floor onto another floor that is empty or has that colour on
top, as many pieces as fit; a floor filled with one colour merges and leaves play
(it never serves as an empty floor again); the level is won when every colour has
merged. Every colour has exactly layerNum pieces, so winNum must equal the number of
colours. verify also asks that no floor starts merged, every tag is one of "Red",
"Orange", "Yellow", "Green", "Cyan", "Blue", "Purple", "Pink", "Brown", "White",
"Black", "Grey", and the board fits a phone held upright: at most 5 floors a row
(rows) and 4 rows, point with rows entries, |x| <= 1.3 and columns >= 0.55 apart.
A difference in the states explored is only noted: it follows the solver, not the
level.

Curve file: {"levels": [{"deal": ["0055", "00", "55"]},
                        {"colours": 5, "floors": 6, "empty": 1, "pick": 0.5, "candidates": 40}, ...]}
  deal        a fixed board in deal text, one string per floor ("-" empty)
  colours     colours on the board (1-12)
  floors      floors holding pieces at the start (default: one full floor per colour)
  empty       empty floors (default 2)
  pick        0 takes the easiest of the candidates, 1 the hardest (default 0.5);
              harder means more moves beyond the solver's lower bound, then more
              states explored
  candidates  solvable deals to choose from (default 40)

Exit status: 0 fine; 1 unsolvable (solve) or a faulty level (verify); 2 bad input or
options.
)";

// Succeeds only when the whole text is one number that fits T: "12x", an empty text and a leading
// space or plus sign all fail. After a failure the value in out must not be used, since "12x" has
// already stored 12 by the time the leftover x is noticed.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    int base = 10;
    // std::from_chars does not accept a 0x prefix, so it is cut off here and "0x1F" reads as 31. A
    // bare "0x" is too short to qualify, is read as decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Returns the exit status for bad options, so a caller can report and leave in one statement.
int Usage(std::string_view error) {
    fmt::print(stderr, "stacknest-levels: {}\n(see stacknest-levels --help)\n", error);
    return 2;
}

// Returns the exit status: 0 with the moves printed, 1 when the board is unsolvable or the solver
// gave up, 2 when the input cannot be used. Results go to stdout and input errors to stderr.
int Solve(const std::string& path, const SolveLimits& limits) {
    std::string text;
    if (Status status = ReadTextFile(path, text); !status.Ok()) {
        fmt::print(stderr, "{}\n", status.Error());
        return 2;
    }
    Deal deal;
    size_t first = text.find_first_not_of(" \t\r\n");
    // The first character that is not blank decides the format, whatever the file is called: a
    // brace means JSON, anything else is read as deal text. A blank file gives npos, which must be
    // ruled out before indexing, and also goes to the deal parser.
    if (first != std::string::npos && text[first] == '{') {
        LevelFile level;
        if (Status status = ParseLevelJson(text, path, ReadMode::Strict, level); !status.Ok()) {
            fmt::print(stderr, "{}\n", status.Error());
            return 2;
        }
        if (Status status = LevelDeal(level, deal); !status.Ok()) {
            fmt::print(stderr, "{}: {}\n", path, status.Error());
            return 2;
        }
    } else if (Status status = ParseDealText(text, deal); !status.Ok()) {
        fmt::print(stderr, "{}: {}\n", path, status.Error());
        return 2;
    }

    Solver solver(limits);
    SolveResult result = solver.Solve(deal);
    switch (result.outcome) {
        case SolveOutcome::Solved:
            break;
        case SolveOutcome::Unsolvable:
            fmt::print("unsolvable\nstates explored: {}\n", result.statesExplored);
            return 1;
        // Giving up shares status 1 with an unsolvable board, so only the printed text tells the
        // two apart.
        case SolveOutcome::LimitReached:
            fmt::print("gave up after storing {} states (see --max-states)\n", result.statesStored);
            return 1;
        case SolveOutcome::BadDeal:
            fmt::print(stderr, "{}: {}\n", path, result.error);
            return 2;
    }
    fmt::print("optimal: {} moves\n", result.MoveCount());
    // Moves count floors from 0 and the output from 1, so a move from 0 to 3 prints as "1 -> 4".
    for (const Move& move : result.moves) fmt::print("{} -> {}\n", move.from + 1, move.to + 1);
    fmt::print("states explored: {}\n", result.statesExplored);
    return 0;
}

// Prints one table row a level to stdout, while the text of each fault goes to stderr. Returns 1
// if a level is at fault and 2 if there is no directory to check.
int Verify(const std::string& dir, const SolveLimits& limits) {
    std::error_code ec;
    // The error_code overload does not throw. A missing path simply gives false, which ends the
    // run here instead of reporting every level as a fault.
    if (!std::filesystem::is_directory(dir, ec)) {
        fmt::print(stderr, "{}: not a directory\n", dir);
        return 2;
    }
    Solver solver(limits);
    std::vector<LevelReport> reports;
    int faults = VerifyPack(dir, kPackLevels, solver, reports);
    fmt::print("level colours floors moves   explored       ms\n");
    double total = 0;
    for (const LevelReport& r : reports) {
        total += r.milliseconds;
        if (!r.Ok()) {
            fmt::print("{:5}  fault\n", r.level);
            fmt::print(stderr, "{}\n", r.fault);
            continue;
        }
        fmt::print("{:5} {:7} {:6} {:5} {:10} {:8.2f}{}\n", r.level, r.colours, r.floors, r.optimalMoves,
                   r.statesExplored, r.milliseconds, r.note.empty() ? "" : "  note: " + r.note);
    }
    if (faults > 0) {
        fmt::print("{} of {} levels at fault\n", faults, kPackLevels);
        return 1;
    }
    fmt::print("all {} levels valid and solvable ({:.1f} ms solving)\n", kPackLevels, total);
    return 0;
}

// Reads all options first, then the curve, then settles the range, and only after that touches the
// output directory, so a bad option or curve leaves the disk as it was. Every failure returns 2.
int Generate(const std::vector<std::string_view>& args) {
    uint64_t seed = 0;
    bool haveSeed = false;
    std::string out = "assets/levels";
    std::string curvePath = "built-in";
    int first = 1;
    // Zero marks that --levels was not given. The option can't produce it, because it refuses a
    // first level below 1 and a last level below the first.
    int last = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // An option standing last has no value to take, so it falls through to the final branch
        // and is reported as incomplete.
        bool hasValue = i + 1 < args.size();
        if (arg == "--seed" && hasValue) {
            if (!ParseNumber(args[++i], seed))
                return Usage(fmt::format("--seed wants a whole number, not {}", args[i]));
            haveSeed = true;
        } else if (arg == "--out" && hasValue) {
            out = std::string(args[++i]);
        } else if (arg == "--curve" && hasValue) {
            curvePath = std::string(args[++i]);
        } else if (arg == "--levels" && hasValue) {
            std::string_view range = args[++i];
            size_t dash = range.find('-');
            // Without a dash the one number serves as both ends, so "7" means 7 to 7, while "3-9"
            // splits at the first dash. "-5" and "3-" leave an empty half, which ParseNumber
            // refuses. The upper end is checked against the curve later, in GeneratePack.
            bool ok = dash == std::string_view::npos ? ParseNumber(range, first) && ParseNumber(range, last)
                                                     : ParseNumber(range.substr(0, dash), first) &&
                                                           ParseNumber(range.substr(dash + 1), last);
            if (!ok || first < 1 || last < first)
                return Usage(fmt::format("--levels wants A-B, not {}", range));
        } else {
            return Usage(fmt::format("generate: unknown or incomplete option {}", arg));
        }
    }
    if (!haveSeed) return Usage("generate needs --seed S");

    DifficultyCurve curve;
    if (curvePath == "built-in") {
        curve = BuiltInCurve();
    } else if (Status status = ReadCurveFile(curvePath, curve); !status.Ok()) {
        fmt::print(stderr, "{}\n", status.Error());
        return 2;
    }
    // Dealing the whole pack needs a curve with exactly one step per level. With --levels a curve
    // of another length will do, as long as it covers the range.
    if (last == 0) {
        if (curve.steps.size() != static_cast<size_t>(kPackLevels)) {
            fmt::print(stderr, "{}: the pack has {} levels but the curve has {} (or use --levels)\n",
                       curvePath, kPackLevels, curve.steps.size());
            return 2;
        }
        last = kPackLevels;
    }
    std::error_code ec;
    // A directory that already exists is no error, although the call then returns false; that is
    // why ec is tested and not the result.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        fmt::print(stderr, "{}: cannot be created ({})\n", out, ec.message());
        return 2;
    }
    std::string log;
    Status status = GeneratePack(seed, curve, out, first, last, &log);
    // Printed before the status is looked at, so that levels written ahead of a failure are still
    // listed.
    fmt::print("{}", log);
    if (!status.Ok()) {
        fmt::print(stderr, "{}\n", status.Error());
        return 2;
    }
    fmt::print("wrote levels {} to {} in {}\n", first, last, out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command");
    // Help wins wherever it stands, even after another command or in the place of an option's
    // value.
    for (std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            fmt::print("{}", kUsage);
            return 0;
        }
    }
    // The view points into argv and not into the vector, so it stays valid when the first element
    // is erased.
    std::string_view command = args.front();
    args.erase(args.begin());

    if (command == "generate") return Generate(args);
    if (command == "curve") {
        if (!args.empty()) return Usage("curve takes no arguments");
        fmt::print("{}", FormatCurveJson(BuiltInCurve()));
        return 0;
    }
    if (command == "solve" || command == "verify") {
        // Keeps its default limits unless --max-states is given.
        SolveLimits limits;
        std::string target;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--max-states" && i + 1 < args.size()) {
                if (!ParseNumber(args[++i], limits.maxStoredStates) || limits.maxStoredStates == 0) {
                    return Usage("--max-states wants a positive whole number");
                }
            } else if (target.empty() && !args[i].starts_with("--")) {
                // The first word without leading dashes is the target, before or after the option.
                // A second such word, an unknown option or a --max-states with no value ends in
                // the error below.
                target = std::string(args[i]);
            } else {
                return Usage(fmt::format("{}: unexpected argument {}", command, args[i]));
            }
        }
        if (target.empty())
            return Usage(fmt::format("{} needs a {}", command, command == "solve" ? "FILE" : "DIR"));
        return command == "solve" ? Solve(target, limits) : Verify(target, limits);
    }
    return Usage(fmt::format("unknown command {}", command));
}
