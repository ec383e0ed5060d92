#include <thread>

#include "unit/engine/store/StoreTestSupport.h"

namespace sn::test {
namespace {

SqliteOptions NoWorker() {
    SqliteOptions options;
    options.checkpointAfterCommits = 0;
    options.checkpointInterval = std::chrono::milliseconds(0);
    return options;
}

TEST(StoreCheckpoint, CommitsNeverCheckpointOnTheWritingThreadButCheckpointFoldsTheLog) {
    TempDir dir;
    SaveStore save(OpenFile(dir / "save.db", NoWorker()));
    for (int i = 0; i < 1100; ++i) ASSERT_TRUE(save.WriteInt("Level", i));
    // SQLite's own automatic checkpoint would have run at 1000 pages and restarted the log.
    EXPECT_GT(std::filesystem::file_size(dir / "save.db-wal"), 1000u * 4096);

    save.Checkpoint();
    TempDir copy;
    std::filesystem::copy_file(dir / "save.db", copy / "save.db");
    SaveStore fromMainFileOnly(OpenFile(copy / "save.db", NoWorker()));
    EXPECT_EQ(fromMainFileOnly.ReadInt("Level", -1), 1099);
}

TEST(StoreCheckpoint, TheWorkerCheckpointsAfterEnoughCommitsOrAfterItsInterval) {
    struct Case {
        const char* name;
        int afterCommits;
        int intervalMs;
        int writes;
    };
    // Each case ends its writes where the worker's checkpoint is due, so that checkpoint folds the
    // whole log and the main file alone holds every write: a checkpoint that ran while writes kept
    // coming folds only what was there when it began, and a file copied in that state is no store.
    for (const Case c : {Case{"by count", 50, 0, 50}, Case{"by time", 0, 20, 1}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SqliteOptions options;
        options.checkpointAfterCommits = c.afterCommits;
        options.checkpointInterval = std::chrono::milliseconds(c.intervalMs);
        auto backend = OpenFile(dir / "save.db", options);
        auto* sqlite = static_cast<SqliteBackend*>(backend.get());
        SaveStore save(std::move(backend));
        for (int i = 0; i < c.writes; ++i) save.WriteInt("Level", i);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sqlite->WorkerCheckpoints() == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(sqlite->WorkerCheckpoints(), 1);

        // A live file is only a copy while nothing writes to it: the worker may be inside another
        // checkpoint by now.
        TempDir copy;
        {
            const auto still = sqlite->HoldWorker();
            std::filesystem::copy_file(dir / "save.db", copy / "save.db");
        }
        EXPECT_TRUE(SaveStore(OpenFile(copy / "save.db", NoWorker())).HasKey("Level"));
    }
}

TEST(StoreCheckpoint, UnderSteadyCommitsTheLogIsRestartedOncePastItsBound) {
    TempDir dir;
    SqliteOptions options;
    options.checkpointAfterCommits = 16;
    options.checkpointInterval = std::chrono::milliseconds(5);
    options.restartLogBytes = 256 * 1024;
    SaveStore save(OpenFile(dir / "save.db", options));
    const std::vector<int> list(2000, 7);
    std::uintmax_t largest = 0;
    // About 36 MB of log in all, with no pause for a passive checkpoint to catch up.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(save.WriteIntList(i % 2 ? "One" : "Two", list));
        if (i % 50 == 0) largest = std::max(largest, std::filesystem::file_size(dir / "save.db-wal"));
    }
    EXPECT_LT(largest, std::uintmax_t{4} << 20);
}

}  // namespace
}  // namespace sn::test
