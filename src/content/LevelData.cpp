/*
 * Turns level reading and solving into results the game can carry on with: a failed read becomes a
 * warning and nullopt, and a doubtful move count only a warning.
 */
#include "content/LevelData.h"

#include "engine/core/Log.h"
#include "rules/Deal.h"
#include "rules/Solver.h"

namespace sn::content {

std::optional<rules::LevelFile> LoadLevelFile(const std::string& dir, int n) {
    rules::LevelFile level;
    if (rules::Status status = rules::ReadPackLevel(dir, n, rules::ReadMode::Lenient, level); !status.Ok()) {
        LogWarn(status.Error());
        return std::nullopt;
    }
    return level;
}

void CheckRecordedMoves(const rules::LevelFile& level, const std::string& path) {
    if (level.optimalMoves == 0) return;
    rules::Deal deal;
    // A level that cannot be dealt gives the solver nothing to check, so it passes without a log
    // line.
    if (!rules::LevelDeal(level, deal).Ok()) return;
    // The pack's boards settle within a few hundred states; a garbled one must not stall the game.
    rules::Solver solver(rules::SolveLimits{200'000});
    const rules::SolveResult solved = solver.Solve(deal);
    if (!solved.Solved()) return;
    if (std::string fault = rules::OptimalMovesFault(path, level.optimalMoves, solved.MoveCount());
        !fault.empty())
        LogWarnF("{}; played all the same", fault);
}

}  // namespace sn::content
