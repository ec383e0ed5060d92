#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/store/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sn {

class SqliteCheckpointer;

struct SqliteOptions {
    // The main connection never checkpoints by itself (that would stall a frame every thousand
    // commits); a worker thread with its own connection checkpoints after this many commits, and
    // every interval while commits wait. Both zero: no worker, only Flush checkpoints.
    int checkpointAfterCommits = 200;
    std::chrono::milliseconds checkpointInterval{10000};
    // Passive checkpoints never let the log start over while commits keep landing; once it holds
    // more than this, the worker's checkpoint waits for a moment between two commits and restarts it.
    std::size_t restartLogBytes = std::size_t{4} << 20;
    // A file that can only be read (a read-only or full data folder) is tried for writing again at
    // most this often, at a write.
    std::chrono::milliseconds retryWritesInterval{5000};
};

// Rows in one SQLite file in WAL mode with synchronous=NORMAL: each Put (or each Begin/Commit) is one
// transaction, written to the log before it returns, so it survives a crash of the process (not necessarily a
// power cut).
class SqliteBackend final : public StoreBackend {
  public:
    // Opens or creates the file. A file that is not a database, cannot be opened or fails its
    // integrity check is renamed to <name>.corrupt-<UTC time> (never deleted), logged, and a fresh one
    // started. A sound file whose schema is not exactly this game's table (a table without its key,
    // triggers, views, other objects) is moved aside the same way, and its readable rows carried into
    // the fresh file. Nothing stored in a file ever runs: triggers and views are off. A file that
    // cannot be opened for writing (a read-only or full folder), or is damaged and cannot be moved
    // aside, is opened for reading only and left untouched: its rows load, every write is refused
    // until the file opens for writing again (tried at a write, at most every retryWritesInterval).
    // nullptr when there is nothing to read and no file can be made (logged).
    static std::unique_ptr<SqliteBackend> Open(const std::filesystem::path& path, SqliteOptions options = {});
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    bool LoadAll(const RowVisitor& visit) override;
    bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Begin() override;
    bool Commit() override;
    std::string LastError() const override { return lastError_; }
    bool LastErrorPasses() const override { return lastErrorPasses_; }
    // Folds the whole log into the file and empties it, on this thread (on pause and quit; it syncs
    // the file, so never call it during play).
    void Flush() override;
    std::string_view Describe() const override { return describe_; }

    const std::filesystem::path& Path() const { return path_; }
    // False while the file is open for reading only.
    bool Writable() const { return writable_; }
    // Checkpoints the worker has run so far (for tests and benchmarks).
    int WorkerCheckpoints() const;
    // Waits for the worker's checkpoint in progress and keeps it from starting another while held, so
    // the main file stands still (to copy it, or to checkpoint on this thread).
    std::unique_lock<std::mutex> HoldWorker();

  private:
    SqliteBackend(std::filesystem::path path, sqlite3* db, SqliteOptions options);
    // The file opened for reading only (db may be null: nothing to read yet).
    static std::unique_ptr<SqliteBackend> OpenReadOnly(const std::filesystem::path& path,
                                                       SqliteOptions options);
    bool Prepare();
    // Whether writes may go to the file, opening it for writing first when it was read-only and a
    // retry is due. A refused write says so in LastError.
    bool CanWrite();
    // CanWrite, unless inside a transaction (already writing) or one that was refused.
    bool WriteAllowed();
    void StartWorker();
    void FinalizeStatements();
    // Writes the rows a rebuilt file carried over, in one transaction.
    template <typename Rows>
    bool Carry(const Rows& rows);
    bool Step(sqlite3_stmt* statement);
    // Records why a statement failed with rc.
    void NoteError(int rc);
    void Rollback();

    std::filesystem::path path_;
    std::string describe_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    std::string lastError_;
    bool lastErrorPasses_ = false;
    SqliteOptions options_;
    bool writable_ = true;
    std::chrono::steady_clock::time_point nextRetry_{};
    // A Begin refused while read-only: the writes up to its Commit are refused with it, so that a
    // retry in the middle cannot store part of a transaction.
    bool refusedTransaction_ = false;
    bool inTransaction_ = false;
    // A write inside the open transaction failed: the commit must roll it all back.
    bool transactionFailed_ = false;
};

}  // namespace sn
