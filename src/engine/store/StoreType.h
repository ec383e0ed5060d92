#pragma once
#include <cstdint>
#include <string_view>

namespace sn {

// The type tag kept with every stored value. The numbers are written into the files: never reuse one.
enum class StoreType : std::uint8_t {
    Int = 1,
    Float = 2,
    String = 3,
    Bool = 4,
    FloatArray = 5,
    BoolArray = 6,
    IntArray = 7,
    IntList = 8,
};

// The tag's name for log lines; "unknown" for a number that is not a tag.
std::string_view StoreTypeName(std::int64_t tag);
// True when tag is one of the StoreType numbers.
bool IsStoreType(std::int64_t tag);

}  // namespace sn
