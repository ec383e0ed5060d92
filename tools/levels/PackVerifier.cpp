/*
 * Solves the levels of a pack one after another and compares each file's recorded figures with
 * what the solver finds. VerifyPack builds one report per level and hands it to CheckOne, which
 * stops at that level's first fault. A fault does not end the run, so later levels are still
 * checked, all with the caller's one solver.
 */
#include "levels/PackVerifier.h"

#include <chrono>

#include <fmt/format.h>

#include "rules/LevelFile.h"

namespace sn::levels {

namespace {

// Fills the report step by step, so a level that faults keeps the figures gathered up to then; a
// failed read leaves them at zero.
void CheckOne(const std::string& dir, const std::string& path, int level, Solver& solver,
              LevelReport& report) {
    LevelFile file;
    if (Status status = ReadPackLevel(dir, level, ReadMode::Strict, file); !status.Ok()) {
        report.fault = status.Error();
        return;
    }
    Deal deal;
    LevelDeal(file, deal);
    report.colours = ColourCount(deal);
    report.floors = static_cast<int>(deal.floors.size());

    // Times the solve alone, without file reading or deal building.
    auto start = std::chrono::steady_clock::now();
    SolveResult result = solver.Solve(deal);
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    report.statesExplored = result.statesExplored;
    switch (result.outcome) {
        case SolveOutcome::Solved:
            break;
        case SolveOutcome::Unsolvable:
            report.fault = fmt::format("{}: cannot be won without a spare floor", path);
            return;
        case SolveOutcome::LimitReached:
            report.fault = fmt::format("{}: the solver gave up after {} states", path, result.statesStored);
            return;
        case SolveOutcome::BadDeal:
            report.fault = fmt::format("{}: {}", path, result.error);
            return;
    }
    report.optimalMoves = result.MoveCount();
    if (std::string fault = OptimalMovesFault(path, file.optimalMoves, report.optimalMoves); !fault.empty()) {
        report.fault = std::move(fault);
        return;
    }
    // A differing count is only a note: Ok() stays true and VerifyPack does not count the level.
    if (static_cast<uint64_t>(file.statesExplored) != result.statesExplored) {
        report.note = fmt::format("records {} states explored, this solver explores {}", file.statesExplored,
                                  result.statesExplored);
    }
}

}  // namespace

int VerifyPack(const std::string& dir, int count, Solver& solver, std::vector<LevelReport>& reports) {
    int faults = 0;
    reports.clear();
    // Level n lands at reports[n - 1]; a count of 0 leaves the list empty and returns 0.
    for (int level = 1; level <= count; ++level) {
        LevelReport report;
        report.level = level;
        report.path = fmt::format("{}/{}.json", dir, level);
        CheckOne(dir, report.path, level, solver, report);
        if (!report.Ok()) ++faults;
        reports.push_back(std::move(report));
    }
    return faults;
}

}  // namespace sn::levels
