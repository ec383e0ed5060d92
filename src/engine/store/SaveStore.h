#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace sn {

// The game's save file: bools, ints, float/bool/int arrays and int lists by key, all in one file.
// Int arrays and int lists are separate types, as everywhere in the store: a value keeps the type it
// was written with, and reading it as another type gives the caller's default. Reads come from
// memory; each Write is stored atomically and survives a crash once it returns. Writes return false
// when the file refused them (already logged); the game may ignore that.
class SaveStore {
  public:
    // The player's "save" store in the data directory.
    SaveStore();
    explicit SaveStore(std::unique_ptr<StoreBackend> backend);

    bool ReadBool(std::string_view key, bool defaultValue) const;
    int ReadInt(std::string_view key, int defaultValue) const;
    std::vector<float> ReadFloatArray(std::string_view key, std::vector<float> defaultValue) const;
    std::vector<bool> ReadBoolArray(std::string_view key, std::vector<bool> defaultValue) const;
    std::vector<int> ReadIntArray(std::string_view key, std::vector<int> defaultValue) const;
    std::vector<int> ReadIntList(std::string_view key, std::vector<int> defaultValue) const;

    bool WriteBool(std::string_view key, bool value);
    bool WriteInt(std::string_view key, int value);
    bool WriteFloatArray(std::string_view key, std::span<const float> values);
    bool WriteBoolArray(std::string_view key, const std::vector<bool>& values);
    bool WriteIntArray(std::string_view key, std::span<const int> values);
    bool WriteIntList(std::string_view key, std::span<const int> values);

    bool HasKey(std::string_view key) const { return store_.HasKey(key); }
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
