#pragma once
#include <cstdint>

namespace sn {

// The unit of an offline-time measurement.
enum class TimeType : std::int32_t { Hour = 0, Minute = 1, Second = 2 };

}  // namespace sn
