// Deal text: the reader never fails on garbage; what it reads writes back to the same deal; and
// whatever the solver calls a solution replays on the board to a clear.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "rules/Board.h"
#include "rules/Deal.h"
#include "rules/Solver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sn::rules;
    using sn::fuzz::Require;
    const std::string_view text = sn::fuzz::AsText(data, size);
    Deal deal;
    if (!ParseDealText(text, deal).Ok()) return 0;
    Deal again;
    Require(ParseDealText(FormatDealText(deal), again).Ok());
    Require(again == deal);
    if (!CheckDeal(deal).Ok()) return 0;

    // A small budget keeps each input quick; a board past it is simply not judged.
    static Solver solver(SolveLimits{20'000});
    const SolveResult result = solver.Solve(deal);
    Require(result.outcome != SolveOutcome::BadDeal);
    if (!result.Solved()) return 0;
    Require(result.MoveCount() >= Solver::LowerBound(deal));
    Board board(deal);
    for (const Move& move : result.moves) Require(board.Move(move.from, move.to) > 0);
    Require(board.IsCleared());
    Require(board.Merges() == ColourCount(deal));
    return 0;
}
