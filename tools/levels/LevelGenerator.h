#pragma once
#include <cstdint>
#include <string>

#include "levels/DifficultyCurve.h"
#include "rules/LevelFile.h"
#include "rules/Solver.h"

namespace sn::levels {

using namespace sn::rules;

// Every shipped level has floors of four.
inline constexpr int kPackCapacity = 4;

// Deals levels from a seed: each level draws from its own stream (seed and level
// number), so any one level comes out the same whether or not the others are made.
class LevelGenerator {
  public:
    explicit LevelGenerator(uint64_t seed) : seed_(seed) {}

    // Deals `step.candidates` solvable boards, ranks them from easiest to hardest
    // (first by the moves needed beyond the lower bound, then by the states the
    // solver explored, then by length), and keeps the one at `step.pick`.
    Status Generate(int level, const CurveStep& step, LevelFile& out);

  private:
    uint64_t seed_;
    Solver solver_;
};

// Writes levels first..last of the curve to `dir` as <n>.json; `log` gets one line a level.
Status GeneratePack(uint64_t seed, const DifficultyCurve& curve, const std::string& dir, int first, int last,
                    std::string* log);

}  // namespace sn::levels
