#pragma once
#include <optional>
#include <string>

#include "rules/LevelFile.h"

namespace sn::content {

// Level n of the pack in dir, read and checked as the level tool checks it; on a fault, one log line
// naming the file and the fault, and no level (the game then plays its fallback).
std::optional<rules::LevelFile> LoadLevelFile(const std::string& dir, int n);

// The level tool's verify refuses a level whose recorded optimalMoves the solver does not confirm;
// the game, which does not use the count, logs the same line and plays the level. A board the solver
// cannot settle within a small search is left unchecked. Nothing without a record (0).
void CheckRecordedMoves(const rules::LevelFile& level, const std::string& path);

}  // namespace sn::content
