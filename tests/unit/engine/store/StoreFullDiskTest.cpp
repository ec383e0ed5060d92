#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "unit/engine/store/StoreTestSupport.h"

// A full disk through the real SQLite file: a file size limit makes every write that would grow a
// file fail the way ENOSPC does, while writes that fit in the log's old pages still go through. Each
// checkpoint empties the log, so the store sees runs of successes between the failures, as on a
// nearly full phone.
namespace sn::test {
namespace {

// Every log line, info included, while it lives.
class AllLines {
  public:
    AllLines() {
        SetLogSink([this](LogLevel, std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~AllLines() { SetLogSink({}); }
    AllLines(const AllLines&) = delete;
    AllLines& operator=(const AllLines&) = delete;
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Files of this process cannot grow past bytes while it lives; SIGXFSZ is ignored so the write
// fails instead of killing the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

std::uintmax_t SizeOr0(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

TEST(StoreFullDisk, OneLineWhenWritesStartFailingOneWhenTheyRecoverAndNothingIsLost) {
    TempDir dir;
    AllLines log;
    {
        // Only the test's own checkpoints, so the runs of successes do not depend on a thread's timing.
        SqliteOptions noWorker;
        noWorker.checkpointAfterCommits = 0;
        noWorker.checkpointInterval = std::chrono::milliseconds(0);
        SaveStore save(OpenFile(dir / "save.db", noWorker));
        // A frame's writes, each of the same size, so the main file never has to grow.
        int frame = 0;
        const auto writeFrame = [&] {
            ++frame;
            save.Begin();
            save.WriteFloatArray("Timer", std::vector<float>(5, float(frame)));
            save.WriteIntList("One", std::vector<int>(50, frame));
            save.Commit();
            save.WriteInt("Level", frame);
        };
        for (int i = 0; i < 20; ++i) writeFrame();
        ASSERT_TRUE(log.Take().empty());
        save.Checkpoint();
        int failed = 0, stored = 0;
        {
            const FileSizeLimit full(std::max(SizeOr0(dir / "save.db"), std::uintmax_t{64} << 10));
            for (int i = 0; i < 600; ++i) {
                writeFrame();
                const bool ok = save.WriteIntArray("Income", std::vector<int>(5, frame));
                failed += !ok, stored += ok;
                if (i % 20 == 19) save.Checkpoint();
            }
        }
        ASSERT_GT(failed, 50) << "the limit must have made writes fail";
        ASSERT_GT(stored, 50) << "and let some through between checkpoints";
        const auto outage = log.Take();
        ASSERT_EQ(outage.size(), 1u) << "one line for the whole outage, not one per failed write";
        EXPECT_NE(outage[0].find("failed"), std::string::npos) << outage[0];

        for (int i = 0; i < 100; ++i) writeFrame();
        const auto recovery = log.Take();
        ASSERT_EQ(recovery.size(), 1u) << "one line when writes work again";
        EXPECT_NE(recovery[0].find("stored again"), std::string::npos) << recovery[0];
        EXPECT_EQ(save.ReadInt("Level", 0), frame);
    }
    const SaveStore reopened(OpenFile(dir / "save.db"));
    EXPECT_EQ(reopened.ReadInt("Level", 0), 720);
    EXPECT_EQ(reopened.ReadIntList("One", {}), std::vector<int>(50, 720));
    EXPECT_EQ(reopened.ReadIntArray("Income", {}), std::vector<int>(5, 620)) << "the outage's last value";
    EXPECT_TRUE(log.Take().empty());
}

// A folder so full that the store cannot even be opened for writing (its log's index cannot be
// made): the file's values load and stay as they are on disk, changes live in memory, and once there
// is room again the next write stores them all.
TEST(StoreFullDisk, AStoreThatCannotBeOpenedForWritingLoadsWhatItHoldsAndStoresTheChangesOnceItCan) {
    TempDir dir;
    SqliteOptions retryAtEachWrite;
    retryAtEachWrite.checkpointAfterCommits = 0;
    retryAtEachWrite.checkpointInterval = std::chrono::milliseconds(0);
    retryAtEachWrite.retryWritesInterval = std::chrono::milliseconds(0);
    {
        PreferenceStore prefs(OpenFile(dir / "prefs.db", retryAtEachWrite));
        prefs.SetInt("Coin", 12597);
        prefs.SetString("signInTime", "2026-12-31");
    }
    const std::string before = ReadFile(dir / "prefs.db");
    AllLines log;
    {
        std::optional<PreferenceStore> prefs;
        {
            const FileSizeLimit full(before.size());
            prefs.emplace(OpenFile(dir / "prefs.db", retryAtEachWrite));
            EXPECT_EQ(prefs->GetInt("Coin", 0), 12597);
            EXPECT_EQ(prefs->GetString("signInTime"), "2026-12-31");
            // The store's own file lock keeps the log's index in memory, so the opening itself may
            // succeed and only the log's first frames fit; from then on writes are kept in memory.
            int kept = 0;
            for (int coins = 12600; coins <= 12700; coins += 10) kept += prefs->SetInt("Coin", coins) ? 0 : 1;
            EXPECT_GE(kept, 10);
            EXPECT_EQ(prefs->GetInt("Coin", 0), 12700);
            EXPECT_TRUE(ReadFile(dir / "prefs.db") == before) << "the file is left as it was";
            const auto lines = log.Take();
            ASSERT_GE(lines.size(), 1u);
            ASSERT_LE(lines.size(), 2u) << "at most one line at the opening and one for the writes kept";
        }
        EXPECT_TRUE(prefs->SetInt("Novice", 1));
        EXPECT_LE(log.Take().size(), 1u) << "at most one line that writing works again";
    }
    PreferenceStore again(OpenFile(dir / "prefs.db"));
    EXPECT_EQ(again.GetInt("Coin", 0), 12700);
    EXPECT_EQ(again.GetInt("Novice", 0), 1);
    EXPECT_EQ(again.GetString("signInTime"), "2026-12-31");
    EXPECT_TRUE(log.Take().empty());
}

// Another connection (the checkpoint worker under a heavy load) holding the write lock longer than a
// commit waits: the refused write is a warning, not an error, the player is not told progress cannot
// be saved, and the value is stored once the lock goes.
TEST(StoreFullDisk, AWriteKeptBackByALockHeldTooLongIsAWarningAndIsStoredOnceTheLockGoes) {
    TempDir dir;
    SqliteOptions noWorker;
    noWorker.checkpointAfterCommits = 0;
    noWorker.checkpointInterval = std::chrono::milliseconds(0);
    std::vector<std::pair<LogLevel, std::string>> lines;
    SetLogSink([&](LogLevel level, std::string_view line) { lines.emplace_back(level, std::string(line)); });
    {
        PreferenceStore prefs(OpenFile(dir / "prefs.db", noWorker));
        ASSERT_TRUE(prefs.SetInt("Coin", 1));
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_FALSE(prefs.SetInt("Coin", 2));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_FALSE(prefs.TakeNotSavingNews());
        EXPECT_TRUE(prefs.SetInt("Novice", 1));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, LogLevel::Warn) << lines[0].second;
        EXPECT_NE(lines[0].second.find("database is locked"), std::string::npos) << lines[0].second;
    }
    SetLogSink({});
    PreferenceStore again(OpenFile(dir / "prefs.db"));
    EXPECT_EQ(again.GetInt("Coin", 0), 2);
}

}  // namespace
}  // namespace sn::test
