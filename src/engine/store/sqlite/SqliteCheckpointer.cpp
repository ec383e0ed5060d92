#include "engine/store/sqlite/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <string_view>

#include "engine/core/Log.h"

namespace sn {

const char* StoreVfs() {
    const sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    const bool stock = base && base->zName && std::string_view(base->zName) == "unix";
    return stock && sqlite3_vfs_find("unix-excl") ? "unix-excl" : nullptr;
}

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path path, int afterCommits,
                                       std::chrono::milliseconds interval, std::size_t restartLogBytes)
    : path_(std::move(path)),
      afterCommits_(afterCommits),
      interval_(interval),
      restartLogBytes_(restartLogBytes) {
    thread_ = std::thread([this] { Run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteCheckpointer::NoteCommit() {
    if (pendingCommits_.fetch_add(1, std::memory_order_relaxed) + 1 == afterCommits_) {
        std::lock_guard lock(mutex_);
        wake_.notify_one();
    }
}

void SqliteCheckpointer::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, StoreVfs()) !=
        SQLITE_OK) {
        LogErrorF("store {}: checkpoint thread cannot open the file ({}); the log is folded on pause only",
                  path_.string(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    // Nothing in the file may run on this connection either.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    // A connection only learns the file is in WAL mode when it first reads it; until then a checkpoint
    // silently does nothing.
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    // A restart waits at most 200 ms for the writer's lock and then for the readers, and it holds the
    // writer's lock while it waits for them: SQLite's own wait sleeps 1 to 100 ms at a time, and the
    // main thread's next commit waited as long. This one looks again every 50 us.
    sqlite3_busy_handler(
        db,
        [](void*, int tries) {
            if (tries >= 4000) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            return 1;
        },
        nullptr);
    int pageSize = 4096;
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            pageSize = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    bool failureLogged = false;
    std::unique_lock lock(mutex_);
    const auto due = [this] {
        return stop_ ||
               (afterCommits_ > 0 && pendingCommits_.load(std::memory_order_relaxed) >= afterCommits_);
    };
    while (!stop_) {
        if (interval_.count() > 0) {
            wake_.wait_for(lock, interval_, due);
        } else {
            wake_.wait(lock, due);
        }
        if (stop_) break;
        const int pending = pendingCommits_.exchange(0, std::memory_order_relaxed);
        if (pending == 0) continue;
        lock.unlock();
        int rc;
        {
            std::lock_guard running(running_);
            int logFrames = 0;
            rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, nullptr);
            if (rc == SQLITE_OK && restartLogBytes_ > 0 &&
                std::size_t(logFrames) * std::size_t(pageSize + 24) > restartLogBytes_ &&
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) ==
                    SQLITE_OK) {
                restarts_.fetch_add(1, std::memory_order_relaxed);
            }
        }
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && !failureLogged) {
            failureLogged = true;
            LogErrorF("store {}: checkpoint failed: {}", path_.string(), sqlite3_errmsg(db));
        }
        lock.lock();
        if (rc == SQLITE_BUSY) {
            // The writer held a lock the checkpoint needed for a moment, and nothing was folded: the
            // commits are still waiting, so try again shortly.
            pendingCommits_.fetch_add(pending, std::memory_order_relaxed);
            wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return stop_; });
            continue;
        }
        checkpoints_.fetch_add(1, std::memory_order_relaxed);
    }
    lock.unlock();
    sqlite3_close(db);
}

}  // namespace sn
