// The game's background search (is the board still winnable, and its next move): boards sampled by
// random play from every level of the pack, sometimes with spare floors, each solved by one reused
// solver under the game's limit; and the main thread's share, taking a copy of the largest board.
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/GameContent.h"
#include "content/LevelData.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "puzzle/BoardSearch.h"
#include "puzzle/GameControl.h"
#include "rules/Board.h"
#include "rules/PlayState.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double At(const std::vector<double>& sorted, double q) {
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

// A board of the level after a random number of random moves (merges included), with a spare
// floor now and then, as a player who watched the ad has.
sn::rules::PlayState RandomBoard(const sn::rules::LevelFile& level, const sn::rules::Deal& deal,
                                 std::mt19937& random) {
    sn::rules::Deal d = deal;
    if (random() % 4 == 0) d.floors.resize(d.floors.size() + 1 + random() % 2);
    sn::rules::Board b(d);
    const int steps = int(random() % unsigned(2 * level.optimalMoves + 1));
    for (int s = 0; s < steps; ++s) {
        std::vector<std::pair<int, int>> moves;
        for (int i = 0; i < b.FloorCount(); ++i)
            for (int j = 0; j < b.FloorCount(); ++j)
                if (b.MoveSize(i, j) > 0) moves.emplace_back(i, j);
        if (moves.empty() || b.Merges() + 1 >= level.winNum) break;
        const auto [from, to] = moves[random() % moves.size()];
        b.Move(from, to);
    }
    sn::rules::PlayState state;
    state.level = level.level;
    state.capacity = d.capacity;
    for (int f = 0; f < b.FloorCount(); ++f) {
        state.floors.push_back(b.Pieces(f));
        state.merged.push_back(b.IsMerged(f));
    }
    return state;
}

}  // namespace

int main() {
    sn::SetLogQuiet(true);
    const std::string levels = std::string(STACKNEST_SOURCE_ASSETS) + "/levels";
    constexpr int kBoardsPerLevel = 400;
    std::mt19937 random(20261231);
    sn::rules::Solver solver(sn::rules::SolveLimits{sn::BoardSearch::kMaxStates});
    std::vector<double> all, won, lost;
    int unsettled = 0, hardest = 0;
    sn::rules::PlayState worst;
    double hardestMs = 0.0;
    uint64_t peakStates = 0, peakBytes = 0;
    for (int n = 1; n <= sn::rules::kPackLevels; ++n) {
        auto level = sn::content::LoadLevelFile(levels, n);
        sn::rules::Deal deal;
        if (!level || !sn::rules::LevelDeal(*level, deal).Ok()) {
            fmt::print("level {} could not be read\n", n);
            return 1;
        }
        for (int k = 0; k < kBoardsPerLevel; ++k) {
            const sn::rules::PlayState state = RandomBoard(*level, deal, random);
            const auto t0 = Clock::now();
            const sn::rules::Analysis a = sn::rules::Analyse(solver, state);
            const double ms = Ms(t0);
            all.push_back(ms);
            if (a.verdict == sn::rules::Verdict::Winnable) won.push_back(ms);
            if (a.verdict == sn::rules::Verdict::Lost) lost.push_back(ms);
            unsettled += a.verdict == sn::rules::Verdict::Unsettled;
            if (ms > hardestMs) hardestMs = ms, hardest = n, worst = state;
        }
    }
    // The solver's own figures for the slowest board, solved again.
    {
        std::vector<int> boardIndex;
        const auto r = solver.Solve(sn::rules::LiveDeal(worst, boardIndex));
        peakStates = r.statesStored;
        peakBytes = r.peakBytes;
    }
    for (auto* v : {&all, &won, &lost}) std::sort(v->begin(), v->end());
    fmt::print("board search: {} boards from {} levels ({} winnable, {} lost, {} unsettled)\n", all.size(),
               sn::rules::kPackLevels, won.size(), lost.size(), unsettled);
    fmt::print("  all:       median {:.3f} ms  p99 {:.3f} ms  max {:.3f} ms (level {})\n", At(all, 0.5),
               At(all, 0.99), all.back(), hardest);
    fmt::print("  winnable:  median {:.3f} ms  p99 {:.3f} ms\n", At(won, 0.5), At(won, 0.99));
    fmt::print("  lost:      median {:.3f} ms  p99 {:.3f} ms\n", At(lost, 0.5), At(lost, 0.99));
    fmt::print("  the slowest board solved again: {} states, {:.2f} MB of tables\n", peakStates,
               double(peakBytes) / 1e6);

    // The main thread's part of a search: the copy of the board it hands over, and the stored form.
    sn::Engine engine;
    sn::HeadlessRunner run(engine, 1080, 1920);
    engine.SetStores(std::make_unique<sn::PreferenceStore>(std::make_unique<sn::MemoryBackend>()),
                     std::make_unique<sn::SaveStore>(std::make_unique<sn::MemoryBackend>()));
    engine.app.assetsDir = STACKNEST_SOURCE_ASSETS;
    sn::content::RegisterGameTemplates(engine, levels);
    sn::content::RegisterGameScene(engine);
    engine.Prefs().SetInt("nowLevel", 53);  // 14 floors, the most pieces
    engine.scenes.LoadNow(2);
    run.Frames(5);
    sn::GameControl* gc = sn::GameControl::instance;
    if (!gc) return 1;
    std::vector<double> copy;
    for (int i = 0; i < 2000; ++i) {
        const auto t0 = Clock::now();
        const sn::rules::PlayState s = gc->Snapshot();
        const std::vector<int> stored = sn::rules::EncodePlayState(s);
        copy.push_back(Ms(t0));
        if (stored.empty()) return 1;
    }
    std::sort(copy.begin(), copy.end());
    fmt::print(
        "  main thread, copy of level 53's board and its stored form: median {:.4f} ms  p99 {:.4f} ms\n",
        At(copy, 0.5), At(copy, 0.99));
    return 0;
}
