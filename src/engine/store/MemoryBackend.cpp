/*
 * Keeps rows in a map held through a shared pointer and reports success from each operation, so
 * the store above never sees a write refused here.
 */
#include "engine/store/MemoryBackend.h"

namespace sn {

bool MemoryBackend::LoadAll(const RowVisitor& visit) {
    for (const auto& [key, row] : *rows_) visit(key, row.typeTag, row.bytes);
    return true;
}

bool MemoryBackend::Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) {
    Row& row = (*rows_)[std::string(key)];
    row.typeTag = std::int64_t(type);
    row.bytes.assign(bytes.begin(), bytes.end());
    return true;
}

bool MemoryBackend::Delete(std::string_view key) {
    // The map's std::less<> lets find take the string_view without building a std::string; a key
    // that is absent still counts as deleted.
    if (auto it = rows_->find(key); it != rows_->end()) rows_->erase(it);
    return true;
}

bool MemoryBackend::DeleteAll() {
    rows_->clear();
    return true;
}

}  // namespace sn
