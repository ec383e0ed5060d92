#pragma once
#include <cstdint>

namespace sn {

// What the home map drag is doing: a swipe in a room view, nothing in the overview, nothing in a room
// view, or a camera drag in the overview.
enum class Operate : std::int32_t { Drag = 0, Scroll = 1, Exit = 2, Lock = 3 };

}  // namespace sn
