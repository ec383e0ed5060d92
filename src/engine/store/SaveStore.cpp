/*
 * Gives the save data typed reads and writes over one KeyValueStore. A Write encodes the value and
 * puts it with its type tag; a Read looks the key up under the tag it expects and decodes a fresh
 * copy, or hands back the default when Find returns null. The tag is chosen here in each method,
 * so a Read and its Write must name the same one.
 */
#include "engine/store/SaveStore.h"

namespace sn {

SaveStore::SaveStore() : SaveStore(MakeDefaultStoreBackend("save")) {}

SaveStore::SaveStore(std::unique_ptr<StoreBackend> backend) : store_(std::move(backend)) {}

bool SaveStore::ReadBool(std::string_view key, bool defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::Bool);
    return bytes ? StoreCodec::DecodeBool(*bytes) : defaultValue;
}

int SaveStore::ReadInt(std::string_view key, int defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::Int);
    return bytes ? StoreCodec::DecodeInt(*bytes) : defaultValue;
}

std::vector<float> SaveStore::ReadFloatArray(std::string_view key, std::vector<float> defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::FloatArray);
    // An empty array that was found comes back empty, not as the default. The explicit move
    // matters: inside a conditional expression the parameter would otherwise be copied.
    return bytes ? StoreCodec::DecodeFloats(*bytes) : std::move(defaultValue);
}

std::vector<bool> SaveStore::ReadBoolArray(std::string_view key, std::vector<bool> defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::BoolArray);
    return bytes ? StoreCodec::DecodeBools(*bytes) : std::move(defaultValue);
}

std::vector<int> SaveStore::ReadIntArray(std::string_view key, std::vector<int> defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::IntArray);
    return bytes ? StoreCodec::DecodeInts(*bytes) : std::move(defaultValue);
}

std::vector<int> SaveStore::ReadIntList(std::string_view key, std::vector<int> defaultValue) const {
    // IntArray and IntList share one byte form, so the tag alone separates them: {1, 2} saved by
    // WriteIntArray is the same 8 bytes, yet reading it here gives the default.
    const StoreBytes* bytes = store_.Find(key, StoreType::IntList);
    return bytes ? StoreCodec::DecodeInts(*bytes) : std::move(defaultValue);
}

bool SaveStore::WriteBool(std::string_view key, bool value) {
    return store_.Put(key, StoreType::Bool, StoreCodec::EncodeBool(value));
}

bool SaveStore::WriteInt(std::string_view key, int value) {
    return store_.Put(key, StoreType::Int, StoreCodec::EncodeInt(value));
}

bool SaveStore::WriteFloatArray(std::string_view key, std::span<const float> values) {
    return store_.Put(key, StoreType::FloatArray, StoreCodec::EncodeFloats(values));
}

// Takes the vector itself, since std::vector<bool> packs its elements and cannot be viewed as a
// span of bool.
bool SaveStore::WriteBoolArray(std::string_view key, const std::vector<bool>& values) {
    return store_.Put(key, StoreType::BoolArray, StoreCodec::EncodeBools(values));
}

bool SaveStore::WriteIntArray(std::string_view key, std::span<const int> values) {
    return store_.Put(key, StoreType::IntArray, StoreCodec::EncodeInts(values));
}

bool SaveStore::WriteIntList(std::string_view key, std::span<const int> values) {
    return store_.Put(key, StoreType::IntList, StoreCodec::EncodeInts(values));
}

}  // namespace sn
