#pragma once
#include <optional>
#include <string>

#include "rules/LevelFile.h"

namespace sn::content {

// Level n of the pack in dir, read and checked as the level tool checks it; on a fault, one log line
// naming the file and the fault, and no level (the game then plays its fallback).
std::optional<rules::LevelFile> LoadLevelFile(const std::string& dir, int n);

}  // namespace sn::content
