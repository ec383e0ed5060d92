#pragma once
#include <cstdint>

namespace sn {

// The interface language. Nothing selects AR; texts chosen by language leave it alone.
enum class Language : std::int32_t { CN = 0, EN = 1, AR = 2 };

}  // namespace sn
