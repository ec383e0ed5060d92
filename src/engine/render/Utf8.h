#pragma once
#include <string_view>
#include <vector>

namespace sn {

// Code points of UTF-8 text. Each malformed sequence (a stray continuation byte, a truncated,
// overlong or surrogate sequence, a value past U+10FFFF) reads as one U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace sn
