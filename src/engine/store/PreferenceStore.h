#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace sn {

// Small player settings and counters: ints, floats and strings by key. A value keeps the type it was
// set with; reading it as another type gives the caller's default. Reads come from memory; each Set
// is stored atomically and survives a crash once it returns. Writes return false when the file
// refused them (already logged); the game may ignore that.
class PreferenceStore {
  public:
    // The player's "prefs" store in the data directory.
    PreferenceStore();
    explicit PreferenceStore(std::unique_ptr<StoreBackend> backend);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const { return store_.HasKey(key); }
    std::optional<StoreType> TypeOf(std::string_view key) const { return store_.TypeOf(key); }
    bool DeleteKey(std::string_view key) { return store_.Delete(key); }
    bool DeleteAll() { return store_.DeleteAll(); }
    // The writes between Begin and the matching Commit are stored together or not at all, also when
    // the process is killed half-way; Commit returns false when they were not stored (memory keeps
    // them and they are stored once writes work again). Nested pairs join the outermost.
    void Begin() { store_.BeginTransaction(); }
    bool Commit() { return store_.CommitTransaction(); }
    // Called on pause and on quit: tidies the file while no frame is waiting.
    void Checkpoint() { store_.Flush(); }
    // True once each time the store stops being able to save (see KeyValueStore).
    bool TakeNotSavingNews() { return store_.TakeNotSavingNews(); }

    StoreBackend& Backend() { return store_.Backend(); }

  private:
    KeyValueStore store_;
};

}  // namespace sn
