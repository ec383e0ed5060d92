/*
 * Turns a step of the difficulty curve into a level, and a range of steps into numbered files.
 * Random boards are dealt and passed to the solver, and those it solves within the move limit
 * become candidates, which are sorted by difficulty so that one can be picked by relative
 * position. A step with a fixed deal takes the same path with a single attempt. The order of the
 * random draws is part of the result: adding or moving one changes the levels a seed gives.
 */
#include "levels/LevelGenerator.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "levels/Rng.h"
#include "rules/ColourTag.h"

namespace sn::levels {

namespace {

struct Candidate {
    Deal deal;
    int moves = 0;
    int gap = 0;
    uint64_t explored = 0;
    int order = 0;

    // Compared left to right, smaller meaning easier. The attempt number comes last and differs
    // for each candidate, so no two ranks tie and the unstable std::sort still has only one
    // possible result.
    auto Rank() const { return std::make_tuple(gap, explored, moves, order); }
};

// A phone held upright fits five floors a row and four rows; rows are kept even.
int RowsFor(int floors) {
    // Both divisions round up, so floors must be at least 1. Seven floors need 2 rows and get 4 a
    // row (4 + 3) rather than 5 + 2.
    int rowCount = (floors + kMaxColumns - 1) / kMaxColumns;
    return (floors + rowCount - 1) / rowCount;
}

Deal DealBoard(const CurveStep& step, Rng& rng) {
    std::vector<int> tags(kColourTagCount);
    for (int i = 0; i < kColourTagCount; ++i) tags[static_cast<size_t>(i)] = i;
    rng.Shuffle(tags);
    std::vector<int> pieces;
    for (int c = 0; c < step.colours; ++c) {
        for (int k = 0; k < kPackCapacity; ++k) pieces.push_back(tags[static_cast<size_t>(c)]);
    }
    rng.Shuffle(pieces);

    // Each filled floor starts with one piece and the rest land at random where there is room.
    // With 5 colours on 6 floors, 20 pieces leave 14 to spread over 18 places. The filled floors
    // must number no more than the pieces and have room for them all, or the loop below would
    // never end.
    int filled = step.floors == 0 ? step.colours : step.floors;
    std::vector<int> heights(static_cast<size_t>(filled), 1);
    for (int left = static_cast<int>(pieces.size()) - filled; left > 0;) {
        auto f = static_cast<size_t>(rng.Below(static_cast<uint64_t>(filled)));
        if (heights[f] < kPackCapacity) {
            ++heights[f];
            --left;
        }
    }
    Deal deal;
    deal.capacity = kPackCapacity;
    size_t next = 0;
    for (int h : heights) {
        deal.floors.emplace_back(pieces.begin() + static_cast<long>(next),
                                 pieces.begin() + static_cast<long>(next + static_cast<size_t>(h)));
        next += static_cast<size_t>(h);
    }
    deal.floors.resize(deal.floors.size() + static_cast<size_t>(step.empty));
    return deal;
}

}  // namespace

Status LevelGenerator::Generate(int level, const CurveStep& step, LevelFile& out) {
    if (std::string fault = CheckCurveStep(step); !fault.empty()) {
        return Status::Fail(fmt::format("level {}: {}", level, fault));
    }
    Deal fixed;
    if (!step.deal.empty()) StepDeal(step, fixed);  // read and checked by CheckCurveStep above

    std::vector<Candidate> solved;
    Rng rng(seed_ ^ (0xA24BAED4963EE407ull * static_cast<uint64_t>(level)));
    // A random step may use up 50 deals per wanted candidate, so 40 candidates allow 2000; fewer
    // solved boards than asked for is still enough to go on.
    const int attempts = step.deal.empty() ? 50 * step.candidates : 1;
    for (int attempt = 0; attempt < attempts && static_cast<int>(solved.size()) < step.candidates;
         ++attempt) {
        Candidate c;
        c.order = attempt;
        c.deal = step.deal.empty() ? DealBoard(step, rng) : fixed;
        // A deal with a floor already merged is dealt again; a fixed one is reported by the solver.
        if (step.deal.empty() && !CheckDeal(c.deal).Ok()) continue;
        SolveResult result = solver_.Solve(c.deal);
        if (result.outcome == SolveOutcome::BadDeal) {
            return Status::Fail(fmt::format("level {}: {}", level, result.error));
        }
        // A maxMoves of 0 means no limit. Boards on which the solver gave up are dropped here too,
        // like the unsolvable ones.
        if (!result.Solved() || (step.maxMoves > 0 && result.MoveCount() > step.maxMoves)) continue;
        c.moves = result.MoveCount();
        c.gap = c.moves - Solver::LowerBound(c.deal);
        c.explored = result.statesExplored;
        solved.push_back(std::move(c));
    }
    if (solved.empty()) {
        return Status::Fail(fmt::format(
            "level {}: no board dealt in {} tries is solvable within the curve's limits", level, attempts));
    }
    std::sort(solved.begin(), solved.end(),
              [](const Candidate& a, const Candidate& b) { return a.Rank() < b.Rank(); });
    // Adding 0.5 rounds to the nearest index: with 40 boards a pick of 0.25 gives 9.75 + 0.5, so
    // index 10.
    const auto index = static_cast<size_t>(step.pick * static_cast<double>(solved.size() - 1) + 0.5);
    const Candidate& chosen = solved[std::min(index, solved.size() - 1)];

    out = LevelFile{};
    out.level = level;
    out.layerNum = chosen.deal.capacity;
    out.winNum = ColourCount(chosen.deal);
    const int floorCount = static_cast<int>(chosen.deal.floors.size());
    out.rows = RowsFor(floorCount);
    out.point = ColumnPoints(out.rows);
    for (const auto& floor : chosen.deal.floors) {
        std::vector<std::string> tags;
        for (int colour : floor) tags.emplace_back(ColourTagName(colour));
        out.floors.push_back(std::move(tags));
    }
    out.hand = HandOverFirstFloor(out.point.front(), floorCount, out.rows);
    out.optimalMoves = chosen.moves;
    out.statesExplored = static_cast<int64_t>(chosen.explored);
    if (Status status = CheckLevel(out); !status.Ok()) {
        return Status::Fail(fmt::format("level {}: {}", level, status.Error()));
    }
    return {};
}

// Stops at the first level that fails; files already written stay on disk and their lines stay in
// the log.
Status GeneratePack(uint64_t seed, const DifficultyCurve& curve, const std::string& dir, int first, int last,
                    std::string* log) {
    // The whole range is checked first: a pack is never left half written by a range past the curve.
    if (first < 1 || last < first || last > static_cast<int>(curve.steps.size()))
        return Status::Fail(
            fmt::format("levels {} to {} are not all on the curve (1..{})", first, last, curve.steps.size()));
    LevelGenerator generator(seed);
    for (int level = first; level <= last; ++level) {
        LevelFile file;
        if (Status status = generator.Generate(level, curve.steps[static_cast<size_t>(level - 1)], file);
            !status.Ok()) {
            return status;
        }
        std::string path = fmt::format("{}/{}.json", dir, level);
        if (Status status = WriteLevelFile(path, file); !status.Ok()) return status;
        if (log != nullptr) {
            *log += fmt::format(
                "level {:2}: {:2} colours, {:2} floors ({} empty), {:2} moves, {:6} states explored\n", level,
                file.winNum, file.floors.size(),
                std::count_if(file.floors.begin(), file.floors.end(),
                              [](const auto& f) { return f.empty(); }),
                file.optimalMoves, file.statesExplored);
        }
    }
    return {};
}

}  // namespace sn::levels
