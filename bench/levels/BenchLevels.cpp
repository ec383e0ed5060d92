// The level solver's speed and memory: the shipped pack, random boards of two sizes
// with two empty floors, and proofs that boards with one empty floor cannot be won.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "levels/LevelGenerator.h"
#include "levels/Rng.h"
#include "rules/ColourTag.h"
#include "rules/Deal.h"
#include "rules/LevelFile.h"
#include "rules/Solver.h"

namespace {

using namespace sn::levels;
using namespace sn::rules;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Full floors of four, shuffled, then the empty floors; a deal with a floor already
// merged is dealt again.
Deal RandomDeal(int colours, int empty, Rng& rng) {
    for (;;) {
        std::vector<int> pieces;
        for (int c = 0; c < colours; ++c) pieces.insert(pieces.end(), 4, c);
        rng.Shuffle(pieces);
        Deal deal;
        deal.capacity = 4;
        for (int f = 0; f < colours; ++f)
            deal.floors.emplace_back(pieces.begin() + 4 * f, pieces.begin() + 4 * f + 4);
        deal.floors.resize(static_cast<size_t>(colours + empty));
        if (CheckDeal(deal).Ok()) return deal;
    }
}

// The pieces spread at random heights over `filled` floors, then one empty floor: the
// shape of the pack's levels with one free floor, nearly always winnable.
Deal LooseDeal(int colours, int filled, Rng& rng) {
    for (;;) {
        std::vector<int> pieces;
        for (int c = 0; c < colours; ++c) pieces.insert(pieces.end(), 4, c);
        rng.Shuffle(pieces);
        Deal deal;
        deal.capacity = 4;
        deal.floors.resize(static_cast<size_t>(filled + 1));
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Every filled floor gets one piece first, the rest go where there is room.
            for (;;) {
                auto f = i < static_cast<size_t>(filled) ? i : rng.Below(static_cast<uint64_t>(filled));
                if (deal.floors[f].size() < 4) {
                    deal.floors[f].push_back(pieces[i]);
                    break;
                }
            }
        }
        if (CheckDeal(deal).Ok()) return deal;
    }
}

struct Figures {
    std::vector<double> ms;
    std::vector<double> unsolvableMs;
    uint64_t peakBytes = 0;
    uint64_t maxStored = 0;
    uint64_t explored = 0;
    int solved = 0;
    int unsolvable = 0;
    int gaveUp = 0;

    static double Quantile(std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0
                         : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    }
    double Quantile(double q) const { return Quantile(ms, q); }
};

Figures Run(Solver& solver, const std::vector<Deal>& deals) {
    Figures f;
    for (const Deal& deal : deals) {
        auto start = Clock::now();
        SolveResult r = solver.Solve(deal);
        f.ms.push_back(Ms(start));
        f.peakBytes = std::max(f.peakBytes, r.peakBytes);
        f.maxStored = std::max(f.maxStored, r.statesStored);
        f.explored += r.statesExplored;
        if (r.Solved()) ++f.solved;
        if (r.outcome == SolveOutcome::Unsolvable) {
            ++f.unsolvable;
            f.unsolvableMs.push_back(f.ms.back());
        }
        if (r.outcome == SolveOutcome::LimitReached) ++f.gaveUp;
    }
    return f;
}

void PrintRandom(const char* name, const Figures& f, const char* target) {
    fmt::print("{:<38} {:>5} {:>8.3f} {:>8.3f} {:>8.3f} {:>9} {:>8.2f}  {:>3}/{:>3}/{}  {}\n", name,
               f.ms.size(), f.Quantile(0.5), f.Quantile(0.9), f.Quantile(1.0), f.maxStored,
               static_cast<double>(f.peakBytes) / (1024.0 * 1024.0), f.solved, f.unsolvable, f.gaveUp,
               target);
}

void PrintProofs(const char* name, const Figures& f) {
    fmt::print("{:<38} {:>5} {:>8.3f} {:>8.3f} {:>8.3f} {:>9} {:>8.2f}\n", name, f.unsolvableMs.size(),
               Figures::Quantile(f.unsolvableMs, 0.5), Figures::Quantile(f.unsolvableMs, 0.9),
               Figures::Quantile(f.unsolvableMs, 1.0), f.maxStored,
               static_cast<double>(f.peakBytes) / (1024.0 * 1024.0));
}

}  // namespace

int main() {
    Solver solver;

    // (1) The pack as shipped.
    const std::string dir = std::string(STACKNEST_SOURCE_DIR) + "/assets/levels";
    std::vector<Deal> pack;
    for (int level = 1; level <= kPackLevels; ++level) {
        LevelFile file;
        Deal deal;
        if (!ReadLevelFile(fmt::format("{}/{}.json", dir, level), ReadMode::Strict, file).Ok() ||
            !LevelDeal(file, deal).Ok()) {
            fmt::print(stderr, "bench_levels: cannot read level {} from {}\n", level, dir);
            return 1;
        }
        pack.push_back(std::move(deal));
    }
    auto start = Clock::now();
    Figures shipped = Run(solver, pack);
    double packMs = Ms(start);
    fmt::print("Level solver\n\n");
    fmt::print("{:<38} {:>5} {:>10} {:>10} {:>10}  target\n", "shipped pack", "levels", "total ms", "max ms",
               "explored");
    fmt::print("{:<38} {:>5} {:>10.2f} {:>10.3f} {:>10}  55 solved optimally in <= 1000 ms\n",
               "assets/levels 1..55", shipped.solved, packMs, shipped.Quantile(1.0), shipped.explored);

    // (2), (3) Random boards from a fixed seed, all floors full but two; and the pack's
    // part-filled shape.
    fmt::print("\n{:<38} {:>5} {:>8} {:>8} {:>8} {:>9} {:>8}  {}  target\n", "random deals", "deals",
               "median", "p90", "max ms", "states", "peak MB", "solved/unsolvable/gave up");
    Rng rng(20240601);
    std::vector<Deal> ten, fourteen, oneEmpty8, oneEmpty12, loose;
    for (int i = 0; i < 200; ++i) ten.push_back(RandomDeal(10, 2, rng));
    for (int i = 0; i < 200; ++i) fourteen.push_back(RandomDeal(14, 2, rng));
    for (int i = 0; i < 200; ++i) oneEmpty8.push_back(RandomDeal(8, 1, rng));
    for (int i = 0; i < 200; ++i) oneEmpty12.push_back(RandomDeal(12, 1, rng));
    for (int i = 0; i < 200; ++i) loose.push_back(LooseDeal(10, 11, rng));
    PrintRandom("10 colours on 12 floors", Run(solver, ten),
                "median <= 2.8, p90 <= 5.5, max <= 9.8 ms, <= 16 MB");
    PrintRandom("14 colours on 16 floors", Run(solver, fourteen), "");
    PrintRandom("10 colours, 11 part-filled + 1 empty", Run(solver, loose), "");

    // (4) One empty floor: most such boards cannot be won; the time is that of the proof.
    fmt::print("\n{:<38} {:>5} {:>8} {:>8} {:>8} {:>9} {:>8}\n", "proofs of no win, one empty floor", "deals",
               "median", "p90", "max ms", "states", "peak MB");
    PrintProofs("8 colours on 9 floors", Run(solver, oneEmpty8));
    PrintProofs("12 colours on 13 floors", Run(solver, oneEmpty12));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    fmt::print("\npeak resident memory of this run: {:.1f} MB\n",
               static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
