#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryBackend.h"

namespace sn {

KeyValueStore::KeyValueStore(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryBackend>();
    const bool complete = backend_->LoadAll(
        [this](std::string_view key, std::int64_t typeTag, std::span<const std::uint8_t> bytes) {
            if (!IsStoreType(typeTag)) {
                LogWarnF("store {}: key \"{}\" has unknown type tag {}; skipped", backend_->Describe(), key,
                         typeTag);
                return;
            }
            const auto type = StoreType(typeTag);
            if (!StoreCodec::IsValid(type, bytes)) {
                LogWarnF("store {}: key \"{}\" holds a malformed {} ({} bytes); skipped",
                         backend_->Describe(), key, StoreTypeName(typeTag), bytes.size());
                return;
            }
            values_.insert_or_assign(std::string(key), Value{type, StoreBytes(bytes.begin(), bytes.end())});
        });
    if (!complete) {
        // Whatever the store still holds may be all the player has: writing start values or a partial
        // picture over it would lose it for good, so this run leaves it exactly as it is.
        readOnly_ = true;
        LogErrorF(
            "store {}: could not be read in full ({} values loaded); it is left untouched and nothing is "
            "written to it this session",
            backend_->Describe(), values_.size());
    }
}

const StoreBytes* KeyValueStore::Find(std::string_view key, StoreType type) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.type != type) {
        if (mismatchLogged_.insert(std::string(key)).second) {
            LogWarnF("store {}: key \"{}\" holds a {}, read as {}; using the default", backend_->Describe(),
                     key, StoreTypeName(int(it->second.type)), StoreTypeName(int(type)));
        }
        return nullptr;
    }
    return &it->second.bytes;
}

bool KeyValueStore::Put(std::string_view key, StoreType type, StoreBytes bytes) {
    const bool ok = !readOnly_ && backend_->Put(key, type, bytes);
    if (auto it = values_.find(key); it != values_.end()) {
        it->second.type = type;
        it->second.bytes = std::move(bytes);
    } else {
        values_.emplace(std::string(key), Value{type, std::move(bytes)});
    }
    return ok;
}

bool KeyValueStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    const bool ok = !readOnly_ && backend_->Delete(key);
    values_.erase(it);
    return ok;
}

bool KeyValueStore::DeleteAll() {
    const bool ok = !readOnly_ && backend_->DeleteAll();
    values_.clear();
    return ok;
}

}  // namespace sn
