/*
 * Converts values to the bytes a backend stores and back again. Ints and floats, single or in
 * arrays, are copied as raw memory, while bool arrays are converted element by element. The bytes
 * carry neither type nor count: the tag must travel beside them, and an array's length is worked
 * out from its byte count. IsValid has to accept the bytes before a decoder sees them, because the
 * single-value decoders read without looking at the length.
 */
#include "engine/store/StoreCodec.h"

#include <bit>
#include <cstring>

namespace sn {

// Every target we build for (x86-64, arm64, wasm32) is little-endian, so copying the bytes is the encoding.
static_assert(std::endian::native == std::endian::little);
// IsValid tests lengths against a literal 4 while the copies use sizeof, so the two must agree.
static_assert(sizeof(int) == 4 && sizeof(float) == 4);

namespace {
template <class T>
StoreBytes CopyOut(std::span<const T> values) {
    StoreBytes bytes(values.size_bytes());
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), values.size_bytes());
    return bytes;
}
template <class T>
std::vector<T> CopyIn(std::span<const std::uint8_t> bytes) {
    // The division rounds down: 12 bytes make three 4-byte elements, and 10 would make two with
    // the last 2 bytes ignored, a length IsValid refuses.
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}
}  // namespace

StoreBytes StoreCodec::EncodeInt(int value) {
    return CopyOut(std::span<const int>(&value, 1));
}
StoreBytes StoreCodec::EncodeFloat(float value) {
    return CopyOut(std::span<const float>(&value, 1));
}
StoreBytes StoreCodec::EncodeString(std::string_view value) {
    return StoreBytes(value.begin(), value.end());
}
StoreBytes StoreCodec::EncodeBool(bool value) {
    return StoreBytes{std::uint8_t(value ? 1 : 0)};
}
StoreBytes StoreCodec::EncodeFloats(std::span<const float> values) {
    return CopyOut(values);
}
StoreBytes StoreCodec::EncodeInts(std::span<const int> values) {
    return CopyOut(values);
}
StoreBytes StoreCodec::EncodeBools(const std::vector<bool>& values) {
    StoreBytes bytes(values.size());
    // Each packed bit becomes a whole byte, so {true, false, true} is stored as 1, 0, 1.
    for (size_t i = 0; i < values.size(); ++i) bytes[i] = values[i] ? 1 : 0;
    return bytes;
}

int StoreCodec::DecodeInt(std::span<const std::uint8_t> bytes) {
    int value = 0;
    // Copying instead of casting the pointer keeps this correct when the bytes are not aligned for
    // an int.
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}
float StoreCodec::DecodeFloat(std::span<const std::uint8_t> bytes) {
    float value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}
std::string StoreCodec::DecodeString(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}
bool StoreCodec::DecodeBool(std::span<const std::uint8_t> bytes) {
    return bytes[0] != 0;
}
std::vector<float> StoreCodec::DecodeFloats(std::span<const std::uint8_t> bytes) {
    return CopyIn<float>(bytes);
}
std::vector<int> StoreCodec::DecodeInts(std::span<const std::uint8_t> bytes) {
    return CopyIn<int>(bytes);
}
std::vector<bool> StoreCodec::DecodeBools(std::span<const std::uint8_t> bytes) {
    std::vector<bool> values(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) values[i] = bytes[i] != 0;
    return values;
}

bool StoreCodec::IsValid(StoreType type, std::span<const std::uint8_t> bytes) {
    switch (type) {
        case StoreType::Int:
        case StoreType::Float:
            return bytes.size() == 4;
        case StoreType::String:
            return true;
        case StoreType::Bool:
            return bytes.size() == 1 && bytes[0] <= 1;
        case StoreType::FloatArray:
        case StoreType::IntArray:
        case StoreType::IntList:
            // Zero passes, so an empty array or list is a valid value.
            return bytes.size() % 4 == 0;
        case StoreType::BoolArray:
            for (std::uint8_t b : bytes) {
                if (b > 1) return false;
            }
            return true;
    }
    // Reached when type holds a number that is no enumerator, which a cast from a raw tag can
    // produce.
    return false;
}

}  // namespace sn
