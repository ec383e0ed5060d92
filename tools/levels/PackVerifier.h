#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rules/Solver.h"

namespace sn::levels {

using namespace sn::rules;

struct LevelReport {
    int level = 0;
    std::string path;
    std::string fault;  // empty when the level is fine
    std::string note;   // worth saying, but not a fault
    int colours = 0;
    int floors = 0;
    int optimalMoves = 0;
    uint64_t statesExplored = 0;
    double milliseconds = 0;

    bool Ok() const { return fault.empty(); }
};

// Checks levels 1..count of the pack in `dir`: each file exists, parses, keeps the
// rules of CheckLevel, is solvable without a spare floor, and records the true
// optimal move count. Returns the number of faulty levels.
int VerifyPack(const std::string& dir, int count, Solver& solver, std::vector<LevelReport>& reports);

}  // namespace sn::levels
