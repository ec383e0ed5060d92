#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/StoreType.h"

namespace sn {

using StoreBytes = std::vector<std::uint8_t>;

// The byte form of stored values, shared by every backend so a file means the same everywhere:
// ints and floats as 4 little-endian bytes (floats bit for bit), bools as one byte 0 or 1,
// arrays and lists as their elements back to back, strings as their bytes.
class StoreCodec {
  public:
    static StoreBytes EncodeInt(int value);
    static StoreBytes EncodeFloat(float value);
    static StoreBytes EncodeString(std::string_view value);
    static StoreBytes EncodeBool(bool value);
    static StoreBytes EncodeFloats(std::span<const float> values);
    static StoreBytes EncodeBools(const std::vector<bool>& values);
    static StoreBytes EncodeInts(std::span<const int> values);

    // Each decoder expects bytes that passed IsValid for its type.
    static int DecodeInt(std::span<const std::uint8_t> bytes);
    static float DecodeFloat(std::span<const std::uint8_t> bytes);
    static std::string DecodeString(std::span<const std::uint8_t> bytes);
    static bool DecodeBool(std::span<const std::uint8_t> bytes);
    static std::vector<float> DecodeFloats(std::span<const std::uint8_t> bytes);
    static std::vector<bool> DecodeBools(std::span<const std::uint8_t> bytes);
    static std::vector<int> DecodeInts(std::span<const std::uint8_t> bytes);

    // Whether bytes are a well-formed value of type (right length, bools 0 or 1).
    static bool IsValid(StoreType type, std::span<const std::uint8_t> bytes);
};

}  // namespace sn
