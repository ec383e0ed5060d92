#pragma once
#include <cstdint>

namespace sn {

// Selection state of the board.
enum class Status : std::int32_t { NotSelected = 0, Chosen = 1 };

}  // namespace sn
