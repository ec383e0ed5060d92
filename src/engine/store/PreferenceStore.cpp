/*
 * Turns typed gets and sets into tagged bytes: a Set encodes the value through StoreCodec and puts
 * it under its type, a Get asks the store for the key with one expected type and decodes what
 * comes back. Only a null from Find leads to the caller's default, so a stored 0 or empty string
 * is returned as itself.
 */
#include "engine/store/PreferenceStore.h"

namespace sn {

PreferenceStore::PreferenceStore() : PreferenceStore(MakeDefaultStoreBackend("prefs")) {}

PreferenceStore::PreferenceStore(std::unique_ptr<StoreBackend> backend) : store_(std::move(backend)) {}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::Int);
    return bytes ? StoreCodec::DecodeInt(*bytes) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::Float);
    return bytes ? StoreCodec::DecodeFloat(*bytes) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoreBytes* bytes = store_.Find(key, StoreType::String);
    // Both branches build a new std::string, so the result outlives the stored bytes and the view
    // passed as default.
    return bytes ? StoreCodec::DecodeString(*bytes) : std::string(defaultValue);
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return store_.Put(key, StoreType::Int, StoreCodec::EncodeInt(value));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    return store_.Put(key, StoreType::Float, StoreCodec::EncodeFloat(value));
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return store_.Put(key, StoreType::String, StoreCodec::EncodeString(value));
}

}  // namespace sn
