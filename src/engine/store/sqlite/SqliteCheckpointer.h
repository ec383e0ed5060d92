#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <thread>

namespace sn {

// The file system layer both of a store's connections open it with. The stock one ("unix") takes
// and drops file locks around every transaction, a dozen fcntl calls a commit; its variant
// "unix-excl" locks the file once for this process, keeps the log's index in this process's memory
// (shared by its connections), and so commits with writes alone. Other processes cannot open the
// file meanwhile. A default installed on purpose (the fuzzer's) is kept: nullptr means the default.
const char* StoreVfs();

// A thread with its own connection to one database that runs passive checkpoints, so folding the
// write-ahead log into the file never happens on the main thread. Passive checkpoints take no lock
// the writer needs: the main thread's commits never wait for one.
class SqliteCheckpointer {
  public:
    // A log past restartLogBytes is restarted by a checkpoint that waits for the writer (briefly: the
    // passive one just before leaves it little to copy).
    SqliteCheckpointer(std::filesystem::path path, int afterCommits, std::chrono::milliseconds interval,
                       std::size_t restartLogBytes);
    // Stops and joins the thread; a checkpoint in progress finishes first.
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Called by the writer after each commit; takes a lock only when a checkpoint falls due.
    void NoteCommit();
    int Checkpoints() const { return checkpoints_.load(std::memory_order_relaxed); }
    int Restarts() const { return restarts_.load(std::memory_order_relaxed); }
    // Waits for a checkpoint in progress and keeps the next from starting while held: SQLite answers
    // a second checkpointer with "busy" at once instead of waiting.
    std::unique_lock<std::mutex> Hold() { return std::unique_lock(running_); }

  private:
    void Run();

    std::filesystem::path path_;
    int afterCommits_;
    std::chrono::milliseconds interval_;
    std::size_t restartLogBytes_;
    std::atomic<int> pendingCommits_{0};
    std::atomic<int> checkpoints_{0};
    std::atomic<int> restarts_{0};
    std::mutex mutex_;
    std::mutex running_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sn
