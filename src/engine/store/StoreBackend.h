#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/StoreType.h"

namespace sn {

// Where a store keeps its rows: a key, a type tag and the value's bytes (see StoreCodec). A backend
// knows nothing about the types; the store above it checks tags and bytes. The desktop keeps rows in
// an SQLite file, the browser build in its own storage, tests in memory.
//
// Every call is made on one thread. A Put or Delete that returned true survives a crash of the process
// (inside Begin/Commit: once Commit returned true); one that returned false says why in LastError.
class StoreBackend {
  public:
    using RowVisitor =
        std::function<void(std::string_view key, std::int64_t typeTag, std::span<const std::uint8_t> bytes)>;

    virtual ~StoreBackend() = default;

    // Hands every stored row to visit, in no particular order. Rows the backend cannot read at all are
    // logged and skipped. False when reading stopped early (the rows visited so far are good).
    virtual bool LoadAll(const RowVisitor& visit) = 0;
    // Stores the row, replacing any row of the same key, atomically.
    virtual bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) = 0;
    virtual bool Delete(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // The writes between Begin and Commit are stored together or not at all: a crash, or any of them
    // failing, leaves none of them. No nesting. Commit returns false when nothing was stored.
    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    // Why the last call that returned false failed, for log lines.
    virtual std::string LastError() const = 0;
    // Whether that failure passes by itself: a lock another connection held a moment too long (the
    // file's own checkpoint under a heavy load), not a file or folder that refuses writes.
    virtual bool LastErrorPasses() const { return false; }
    // Tidies up at a calm moment (pause, quit): folds logs into the main file. Writes are durable without it.
    virtual void Flush() = 0;
    // Where the rows live, for log lines.
    virtual std::string_view Describe() const = 0;
};

// The platform's backend for the named store ("prefs", "save"). On the desktop: an SQLite file
// <DataDir>/<name>.db, or rows in memory (with a log line) when no file can be made. The browser
// build supplies its own definition.
std::unique_ptr<StoreBackend> MakeDefaultStoreBackend(std::string_view name);

}  // namespace sn
