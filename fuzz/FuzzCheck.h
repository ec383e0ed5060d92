#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The plumbing a target needs to run fast (allocators, file systems) is not what it explores:
// uninstrumented, it neither costs a trace call per comparison nor counts as coverage.
#define SN_FUZZ_PLUMBING __attribute__((no_sanitize("coverage")))

namespace sn::fuzz {

// A property every input must keep: libFuzzer keeps and reports the input that breaks it.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// The fuzzer's bytes as the text of a data file.
inline std::string_view AsText(const std::uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace sn::fuzz
