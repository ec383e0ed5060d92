#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/store/StoreBackend.h"
#include "engine/store/StoreCodec.h"

namespace sn {

// A backend's rows mirrored in memory: reads never touch the backend, every write goes through to it.
// PreferenceStore and SaveStore are typed views of one of these.
//
// A write the backend refused (a full disk) is remembered and stored again, with the value memory
// then holds, after the next write that succeeds and at Flush: the file catches up with memory once
// writes work again. One log line when writes start failing, one when they have worked for a while.
class KeyValueStore {
  public:
    // Loads every row; rows of unknown types or with malformed bytes are logged and left out.
    // Without a backend the values live in memory only. A backend that cannot be read in full makes
    // the store read-only for the run (one log line): writes change memory only.
    explicit KeyValueStore(std::unique_ptr<StoreBackend> backend);
    KeyValueStore(KeyValueStore&&) noexcept = default;
    KeyValueStore& operator=(KeyValueStore&&) noexcept = default;

    bool HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
    // The type the key holds; nullopt when absent.
    std::optional<StoreType> TypeOf(std::string_view key) const {
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<StoreType>(it->second.type);
    }
    // The bytes stored under key when they hold a value of type; nullptr when the key is absent or
    // holds another type (logged the first time for each key).
    const StoreBytes* Find(std::string_view key, StoreType type) const;

    // Each returns false when the backend refused the write or the store is read-only; the value in
    // memory changes anyway, so the running game stays consistent with itself. Inside a transaction
    // they return true and CommitTransaction answers for them all.
    bool Put(std::string_view key, StoreType type, StoreBytes bytes);
    bool Delete(std::string_view key);
    bool DeleteAll();

    // The writes until the matching CommitTransaction are stored together or not at all. Nested
    // transactions join the outermost one; only its commit reaches the backend.
    void BeginTransaction();
    bool CommitTransaction();

    // Stores what failed before, then tidies the backend (pause, quit).
    void Flush();

    bool ReadOnly() const { return readOnly_; }
    // True once each time writes start failing (or the store turns read-only), for the one notice the
    // player gets; false until writes work again and fail anew.
    bool TakeNotSavingNews() { return std::exchange(notSavingNews_, false); }
    size_t Size() const { return values_.size(); }
    StoreBackend& Backend() { return *backend_; }

  private:
    struct Value {
        StoreType type;
        StoreBytes bytes;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    // Writes key's row to the backend as memory holds it (deleted when absent).
    bool Write(std::string_view key);
    // Write, and the bookkeeping of unsaved keys and of the open transaction.
    bool Store(std::string_view key);
    // Counts a write that reached the backend or failed; logs the changes of state.
    void Note(bool ok, std::string_view key);
    void StoreUnsaved();

    std::unique_ptr<StoreBackend> backend_;
    ValueMap values_;
    mutable KeySet mismatchLogged_;
    bool readOnly_ = false;
    // Keys whose last write did not reach the backend.
    KeySet unsaved_;
    // The keys written in the open transaction, and how deep it is.
    KeySet inTransaction_;
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
    bool failing_ = false;
    bool notSavingNews_ = false;
    bool newsRaised_ = false;  // in the present outage
    int successesSinceFailure_ = 0;
};

}  // namespace sn
