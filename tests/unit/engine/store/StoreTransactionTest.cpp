/*
 * Checks that a transaction is stored whole or not at all, and that refused writes are kept in
 * memory until writing works again. One test uses a real SQLite file and a child process that dies
 * before or after its commit. The others put a SaveStore on a backend that can refuse writes on
 * demand and keeps its rows in a shared map, so what was stored can be looked at directly or
 * through a second store.
 */
#include <sys/wait.h>

#include <functional>

#include "unit/engine/store/StoreTestSupport.h"

namespace sn::test {
namespace {

// Rows in memory behind a switch that refuses writes the way a full disk does.
class RefusingBackend final : public StoreBackend {
  public:
    // The rows are shared with the test, which can inspect them while the store lives. inner_ is
    // built from rows_, so rows_ has to stay declared before it.
    explicit RefusingBackend(std::shared_ptr<MemoryBackend::Rows> rows)
        : rows_(std::move(rows)), inner_(rows_) {}
    // Asked before every write and commit; true refuses it.
    std::function<bool()> refuse = [] { return false; };

    bool LoadAll(const RowVisitor& visit) override { return inner_.LoadAll(visit); }
    bool Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) override {
        // Refusal is asked first, so a refused write changes nothing but marks an open transaction
        // as failed. An accepted write goes to staged_ inside a transaction and straight to the
        // rows outside one.
        if (Refused()) return false;
        (open_ ? staged_ : *rows_)[std::string(key)] = {std::int64_t(type), {bytes.begin(), bytes.end()}};
        return true;
    }
    bool Delete(std::string_view key) override {
        if (Refused()) return false;
        if (open_)
            staged_[std::string(key)] = {-1, {}};
        else
            rows_->erase(std::string(key));
        return true;
    }
    bool DeleteAll() override { return !Refused() && inner_.DeleteAll(); }
    bool Begin() override {
        open_ = true;
        failed_ = false;
        staged_.clear();
        return true;
    }
    bool Commit() override {
        open_ = false;
        // One refused write fails the commit, even if the disk has room again by then. In that
        // case refuse is not asked, which matters to tests that count its calls. The rows are not
        // touched before this point.
        if (failed_ || Refused()) return false;
        for (auto& [key, row] : staged_) {
            if (row.typeTag < 0)
                rows_->erase(key);
            else
                (*rows_)[key] = row;
        }
        return true;
    }
    std::string LastError() const override { return "disk full"; }
    void Flush() override {}
    std::string_view Describe() const override { return "refusing"; }

  private:
    bool Refused() {
        const bool no = refuse();
        // The failure sticks until the next Begin clears it, so a later success cannot hide it.
        failed_ = failed_ || no;
        return no;
    }
    std::shared_ptr<MemoryBackend::Rows> rows_;
    MemoryBackend inner_;
    MemoryBackend::Rows staged_;
    bool open_ = false;
    bool failed_ = false;
};

TEST(StoreTransaction, AKillBeforeTheCommitLeavesNoneOfItsWritesAndAfterItAll) {
    for (const bool commit : {false, true}) {
        TempDir dir;
        {
            SaveStore save(OpenFile(dir / "save.db"));
            save.WriteIntList("One", std::vector<int>{1, 2});
            save.WriteIntList("OneRoom", std::vector<int>{});
        }
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens its own connection after the fork; the parent's store has been
            // closed by then.
            SaveStore save(SqliteBackend::Open(dir / "save.db"));
            save.Begin();
            save.WriteIntList("One", std::vector<int>{2});
            save.WriteIntList("OneRoom", std::vector<int>{1});
            save.WriteIntList("RandomOne", std::vector<int>(100000, 3));  // spills pages into the log
            if (commit) save.Commit();
            _exit(0);  // no destructors: as good as a kill
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        SaveStore save(OpenFile(dir / "save.db"));
        EXPECT_EQ(save.ReadIntList("One", {}), (commit ? std::vector<int>{2} : std::vector<int>{1, 2}));
        // The default {9} tells a stored empty list from a missing key: without the commit the
        // result must be empty, not {9}.
        EXPECT_EQ(save.ReadIntList("OneRoom", {9}), (commit ? std::vector<int>{1} : std::vector<int>{}));
        EXPECT_EQ(save.HasKey("RandomOne"), commit);
    }
}

TEST(StoreTransaction, RefusedWritesAreStoredOnceWritesWorkAgainWithOneLogLineForTheOutage) {
    auto rows = std::make_shared<MemoryBackend::Rows>();
    auto backend = std::make_unique<RefusingBackend>(rows);
    // The store takes over the backend, so this reference is how the test still reaches the
    // switch. It is valid for as long as the store lives.
    RefusingBackend& disk = *backend;
    LogCapture log;
    SaveStore save(std::move(backend));
    int calls = 0;
    // A nearly full disk: every other write goes through.
    disk.refuse = [&] { return ++calls % 2 == 0; };
    for (int i = 0; i < 300; ++i) {
        save.Begin();
        save.WriteInt("Level", i);
        save.WriteIntList("One", std::vector<int>{i});
        save.Commit();
        save.WriteIntArray("Income", std::vector<int>{i});
    }
    EXPECT_EQ(save.ReadInt("Level", 0), 299) << "memory keeps the game's values";
    EXPECT_EQ(log.CountContaining("failed"), 1u) << "one line when writes start failing";
    disk.refuse = [] { return false; };
    // A single write of another key is enough to bring out everything held back, as the reopened
    // store shows by reading the same rows without the first store's memory.
    save.WriteBool("IsIll", true);
    const SaveStore reopened(std::make_unique<MemoryBackend>(rows));
    EXPECT_EQ(reopened.ReadInt("Level", 0), 299);
    EXPECT_EQ(reopened.ReadIntList("One", {}), std::vector<int>{299});
    EXPECT_EQ(reopened.ReadIntArray("Income", {}), std::vector<int>{299});
    EXPECT_TRUE(reopened.ReadBool("IsIll", false));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(StoreTransaction, AFailedTransactionStoresNoneOfItsWritesAndNestedOnesJoinTheOutermost) {
    auto rows = std::make_shared<MemoryBackend::Rows>();
    auto backend = std::make_unique<RefusingBackend>(rows);
    RefusingBackend& disk = *backend;
    SaveStore save(std::move(backend));
    int calls = 0;
    // Level is call 1 and passes; One is call 2 and is refused. Later calls pass again, so the
    // outer commit fails only because of what happened earlier in the transaction.
    disk.refuse = [&] { return ++calls == 2; };  // the second write of the transaction
    save.Begin();
    save.WriteInt("Level", 3);
    save.Begin();
    save.WriteIntList("One", std::vector<int>{1});
    EXPECT_TRUE(save.Commit()) << "an inner commit only closes its part";
    save.WriteIntList("Two", std::vector<int>{2});
    EXPECT_FALSE(save.Commit());
    EXPECT_TRUE(rows->empty()) << "nothing of a failed transaction is stored";
    save.WriteBool("IsIll", true);
    // The four rows are Level, One, Two and IsIll. Level and Two count as well, although their own
    // writes were not the refused one, because the whole transaction was dropped.
    EXPECT_EQ(rows->size(), 4u) << "the next write that works stores what failed";
}

}  // namespace
}  // namespace sn::test
