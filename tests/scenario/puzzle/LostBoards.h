/*
 * Searches for boards one move away from being unwinnable by playing random moves from a level's
 * deal and asking the solver about each position reached. FindLostAhead drives the walks,
 * DeadRuleShows sorts the lost positions by whether the notice would appear, and Tags turns the
 * board before the losing move into colour tags. The seed fixes the walks, so the same level and
 * seed give the same result.
 */
#pragma once
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "rules/Board.h"
#include "rules/ColourTag.h"
#include "rules/LevelFile.h"
#include "rules/PlayState.h"

namespace sn::test {

using Floors = std::vector<std::vector<std::string>>;

inline std::string LevelsDir() {
    return SourcePath("assets/levels");
}

// A board reached by random play from a pack level, one move before it can no longer be won, and
// whether the dead-end notice shows after that move (it does not while a floor stays empty or a
// run still fits somewhere).
struct LostAhead {
    Floors floors;
    rules::PlayedMove move;
};

inline bool DeadRuleShows(const rules::Board& b) {
    for (int i = 0; i < b.FloorCount(); ++i)
        if (b.Pieces(i).empty()) return false;
    // The empty-floor check above must come first, since back() needs a piece. A run fits when the
    // total stays within four: two greens fit on two (4) but not on three (5).
    for (int i = 0; i < b.FloorCount(); ++i)
        for (int j = 0; j < b.FloorCount(); ++j)
            if (i != j && b.Pieces(i).back() == b.Pieces(j).back() &&
                int(b.Pieces(j).size()) + b.TopRun(i) < 5)
                return false;
    return true;
}

inline Floors Tags(const rules::Board& b) {
    Floors out;
    for (int f = 0; f < b.FloorCount(); ++f) {
        out.emplace_back();
        for (int c : b.Pieces(f)) out.back().emplace_back(rules::ColourTagName(c));
    }
    return out;
}

inline std::optional<LostAhead> FindLostAhead(const rules::LevelFile& level, unsigned seed, bool deadShows) {
    rules::Deal deal;
    if (!rules::LevelDeal(level, deal).Ok()) return std::nullopt;
    std::mt19937 random(seed);
    rules::Solver solver;
    for (int walk = 0; walk < 200; ++walk) {
        rules::Board b(deal);
        for (int step = 0; step < 40; ++step) {
            std::vector<rules::PlayedMove> moves;
            for (int i = 0; i < b.FloorCount(); ++i)
                for (int j = 0; j < b.FloorCount(); ++j) {
                    // Each move is tried on a copy, and moves that merge are left out, so no floor
                    // is ever merged during a walk.
                    rules::Board t = b;
                    const int n = t.Move(i, j);
                    if (n > 0 && t.Merges() == 0) moves.push_back({i, j, n});
                }
            if (moves.empty()) break;
            const rules::PlayedMove m = moves[random() % moves.size()];
            rules::Board next = b;
            next.Move(m.from, m.to);
            rules::PlayState s{level.level, deal.capacity, {}, {}, 0, {}};
            for (int f = 0; f < next.FloorCount(); ++f) s.floors.push_back(next.Pieces(f));
            s.merged.assign(s.floors.size(), false);
            if (rules::Analyse(solver, s).verdict == rules::Verdict::Lost) {
                // A lost position of the other kind ends this walk, because every position after
                // it would be lost too.
                if (DeadRuleShows(next) == deadShows) return LostAhead{Tags(b), m};
                break;
            }
            b = next;
        }
    }
    return std::nullopt;
}

}  // namespace sn::test
