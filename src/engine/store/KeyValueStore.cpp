#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryBackend.h"

namespace sn {
namespace {
// A full disk lets some writes through (a log that starts over needs no new space), so one success
// does not mean it is over: recovery is announced after this many in a row.
constexpr int kSuccessesToRecover = 50;
}  // namespace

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
        notSavingNews_ = newsRaised_ = true;
        LogErrorF(
            "store {}: could not be read in full ({}; {} values loaded); it is left untouched and "
            "nothing is written to it this session",
            backend_->Describe(), backend_->LastError(), values_.size());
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
    if (auto it = values_.find(key); it != values_.end()) {
        it->second.type = type;
        it->second.bytes = std::move(bytes);
    } else {
        values_.emplace(std::string(key), Value{type, std::move(bytes)});
    }
    return Store(key);
}

bool KeyValueStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    return Store(key);
}

bool KeyValueStore::DeleteAll() {
    values_.clear();
    if (readOnly_) return false;
    unsaved_.clear();
    inTransaction_.clear();
    const bool ok = backend_->DeleteAll();
    Note(ok, "every key");
    return ok;
}

bool KeyValueStore::Write(std::string_view key) {
    const auto it = values_.find(key);
    return it == values_.end() ? backend_->Delete(key)
                               : backend_->Put(key, it->second.type, it->second.bytes);
}

bool KeyValueStore::Store(std::string_view key) {
    if (readOnly_) return false;
    if (transactionDepth_ > 0) {
        inTransaction_.emplace(key);
        // The commit answers for the whole transaction.
        if (!Write(key)) transactionFailed_ = true;
        return true;
    }
    const bool ok = Write(key);
    if (ok) {
        if (auto u = unsaved_.find(key); u != unsaved_.end()) unsaved_.erase(u);
    } else {
        unsaved_.emplace(key);
    }
    Note(ok, key);
    if (ok) StoreUnsaved();
    return ok;
}

void KeyValueStore::BeginTransaction() {
    if (readOnly_ || transactionDepth_++ > 0) return;
    transactionFailed_ = false;
    // Without a transaction the writes still go out one by one, each atomic by itself.
    if (!backend_->Begin()) transactionFailed_ = true;
}

bool KeyValueStore::CommitTransaction() {
    if (readOnly_) return false;
    if (transactionDepth_ == 0 || --transactionDepth_ > 0) return true;
    const bool ok = backend_->Commit() && !transactionFailed_;
    KeySet written = std::move(inTransaction_);
    inTransaction_.clear();
    if (ok) {
        for (const std::string& key : written)
            if (auto u = unsaved_.find(key); u != unsaved_.end()) unsaved_.erase(u);
    } else {
        unsaved_.merge(written);
    }
    Note(ok, written.size() == 1 ? std::string_view(*written.begin()) : std::string_view("a transaction"));
    if (ok) StoreUnsaved();
    return ok;
}

void KeyValueStore::StoreUnsaved() {
    if (unsaved_.empty() || transactionDepth_ > 0) return;
    // Every key memory changed while writes failed, as it stands now, in one go.
    KeySet keys = std::move(unsaved_);
    unsaved_.clear();
    bool ok = backend_->Begin();
    if (ok)
        for (const std::string& key : keys) ok = ok && Write(key);
    ok = backend_->Commit() && ok;
    if (!ok) unsaved_ = std::move(keys);
    Note(ok, "the values kept in memory");
}

void KeyValueStore::Flush() {
    if (readOnly_) return;
    StoreUnsaved();
    backend_->Flush();
}

void KeyValueStore::Note(bool ok, std::string_view key) {
    if (!ok) {
        successesSinceFailure_ = 0;
        // A lock held a moment too long is no news for the player; a file that refuses writes is.
        const bool passes = backend_->LastErrorPasses();
        if (!passes && !newsRaised_) notSavingNews_ = newsRaised_ = true;
        if (!failing_) {
            failing_ = true;
            const std::string line = fmt::format(
                "store {}: writing {} failed ({}); the game keeps its values in memory and stores them "
                "once writes work again",
                backend_->Describe(), key, backend_->LastError());
            if (passes)
                LogWarn(line);
            else
                LogError(line);
        }
        return;
    }
    if (failing_ && unsaved_.empty() && ++successesSinceFailure_ >= kSuccessesToRecover) {
        failing_ = false;
        newsRaised_ = false;
        LogInfoF("store {}: writes are stored again", backend_->Describe());
    }
}

}  // namespace sn
