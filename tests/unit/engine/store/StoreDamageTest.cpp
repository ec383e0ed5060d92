/*
 * Drives the SQLite-backed stores against files that were damaged, tampered with, rebuilt under a
 * foreign schema or held by another process. The usual path is to fill a store, close it, alter
 * the file through raw bytes or a plain SQLite connection, and open it again under a log capture.
 * Each opening is judged by the values that load, the number of log lines and whether a file named
 * with a corrupt suffix appears beside the new one. Stores are closed before their file is
 * altered, since a live connection would still hold locks and unwritten log pages. Several tests
 * reopen once more to show that the repair lasted.
 */
#include <sqlite3.h>
#include <sys/wait.h>

#include <functional>
#include <map>

#include "unit/engine/store/StoreTestSupport.h"

namespace sn::test {
namespace {

// Runs SQL through a connection of its own, so rows and schema can be made that the store's typed
// writers would not produce. The store on the same path must be closed first, because it holds its
// file for itself. The ASSERT leaves only this helper when the open fails, and the calling test
// goes on.
void Exec(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // Freeing a null message does nothing, so the success path needs no check.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real save file of about forty pages with page 5 onwards overwritten by noise, and beside it the
// valid log of its last writes, as a crash would leave them.
void WriteDamagedDatabase(const std::filesystem::path& path) {
    // With both settings at zero no background checkpoint runs, so what sits in the main file and
    // what sits in the log depends only on the calls below.
    SqliteOptions noWorker;
    noWorker.checkpointAfterCommits = 0;
    noWorker.checkpointInterval = std::chrono::milliseconds(0);
    TempDir scratch;
    {
        SaveStore save(OpenFile(scratch / "save.db", noWorker));
        for (int i = 0; i < 200; ++i) save.WriteIntList(fmt::format("list{}", i), std::vector<int>(100, i));
        // The checkpoint puts the lists into the main file. Level is written after it and so
        // exists only in the log, which the noise below does not touch.
        save.Checkpoint();
        save.WriteInt("Level", 3);
        // Both files are copied while the store is still open. When its last connection closes,
        // SQLite normally moves the log into the main file and deletes it, and there would be no
        // log left to copy.
        std::filesystem::copy_file(scratch / "save.db", path);
        std::filesystem::copy_file(scratch / "save.db-wal", path.string() + "-wal");
    }
    std::string bytes = ReadFile(path);
    // Guarantees that there are pages beyond the fourth to damage; a smaller file would make the
    // test pass without testing much.
    ASSERT_GT(bytes.size(), 8u * 4096);
    // Pages are 4096 bytes, so the loop starts at offset 16384, the first byte of page 5, and
    // leaves the header and the first four pages whole. It changes one byte in seven: offset 16384
    // is set to 0xa5, 16391 to 0xa2, and so on.
    for (size_t i = size_t{4} * 4096; i < bytes.size(); i += 7) bytes[i] = char(0xa5 ^ i);
    WriteFile(path, bytes);
}

TEST(StoreDamage, ADamagedFileIsMovedAsideWithItsLogAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"text with a log",
         [](const auto& p) {
             WriteFile(p, std::string(3000, 'z') + "not a database\n");
             WriteFile(p.string() + "-wal", "stale log");
         }},
        {"sqlite header, then noise",
         [](const auto& p) {
             // The explicit length of 16 keeps the NUL that ends SQLite's magic string; built from
             // the bare literal, the string would stop before it. With 4080 bytes of filler the
             // file is exactly 4096 bytes long.
             WriteFile(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
         }},
        {"someone else's table",
         [](const auto& p) { Exec(p, "CREATE TABLE entries(a, b); INSERT INTO entries VALUES(1, 2)"); }},
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "save.db";
        c.make(path);
        // Contents by suffix, taken before the store sees them. The folder case records nothing
        // here, as only regular files are read, so for it just the move and the fresh start are
        // checked.
        std::map<std::string, std::string> before;
        for (const char* suffix : {"", "-wal"}) {
            if (std::filesystem::is_regular_file(path.string() + suffix))
                before[suffix] = ReadFile(path.string() + suffix);
        }
        {
            LogCapture log;
            SaveStore save(OpenFile(path));
            EXPECT_FALSE(save.HasKey("list1"));
            EXPECT_FALSE(save.HasKey("Level"));
            EXPECT_EQ(log.CountContaining("moved to"), 1u);
            // Together with the count above, this means that the move is the only thing reported,
            // also when a log moves along with the main file.
            EXPECT_EQ(log.Lines().size(), 1u);
            EXPECT_TRUE(save.WriteInt("Level", 9));
        }
        // The damaged file and its log are kept as they were, beside the new file, under one new name.
        const auto moved = dir.FilesStartingWith("save.db.corrupt-");
        ASSERT_FALSE(moved.empty());
        // Names come sorted and a name sorts before its own extensions, so the front one is the
        // main file: "save.db.corrupt-N" comes before "save.db.corrupt-N-wal". The loop then
        // checks that the others begin with it, which fails if the log was moved under a different
        // name.
        const std::string& main = moved.front();
        for (const std::string& name : moved) EXPECT_EQ(name.rfind(main, 0), 0u) << name;
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(ReadFile(dir / (main + suffix)) == bytes) << "save.db" << suffix;

        // The second opening must be silent: the file that replaced the damaged one is a proper
        // store and holds the value written after the move.
        LogCapture log;
        SaveStore again(OpenFile(path));
        EXPECT_EQ(again.ReadInt("Level", 0), 9);
        EXPECT_TRUE(log.Lines().empty());
    }
}

// A running game holds its files for itself: another process is refused them with one line and
// leaves them as they are (nothing moved aside as damaged), and the game writes on undisturbed.
TEST(StoreDamage, AFileAnotherProcessHasOpenIsRefusedNotMovedAside) {
    TempDir dir;
    // Two pipes set the order between the processes. The child writes to ready once it has the
    // file open, and the parent writes to tried once its own attempt is over.
    int ready[2], tried[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(tried), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child opens the store after the fork, because a SQLite connection must not be
        // carried across one. It calls Open directly and reports through its pipe and exit status,
        // as test failures recorded in the child would not reach the parent.
        SaveStore save(SqliteBackend::Open(dir / "save.db", SqliteOptions{0, std::chrono::milliseconds(0)}));
        char c = save.WriteInt("Level", 7) ? '1' : '0';
        // The blocking read keeps the file open until the parent has been refused; without it the
        // child could exit first and the parent's opening would succeed.
        if (write(ready[1], &c, 1) != 1 || read(tried[0], &c, 1) != 1) _exit(1);
        // Leaving through _exit skips the destructors and the rest of the test run in the child.
        // The store is therefore never closed, and the 8 must be found by the next opening.
        _exit(save.WriteInt("Level", 8) ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    {
        LogCapture log;
        // Open is called directly because OpenFile records a failure when it gets null, which is
        // the expected result here.
        EXPECT_EQ(SqliteBackend::Open(dir / "save.db"), nullptr);
        EXPECT_EQ(log.CountContaining("cannot open"), 1u);
    }
    EXPECT_TRUE(dir.FilesStartingWith("save.db.corrupt").empty());
    ASSERT_EQ(write(tried[1], "x", 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Reading 8 rather than 7 shows that the child's second write, made after the refused attempt,
    // was stored.
    EXPECT_EQ(SaveStore(OpenFile(dir / "save.db")).ReadInt("Level", 0), 8);
    for (int fd : {ready[0], ready[1], tried[0], tried[1]}) close(fd);
}

// SQLite treats a file of zero bytes as a valid database without tables, so nothing may be logged
// or moved aside, and the first write must work.
TEST(StoreDamage, AnEmptyFileIsAnEmptyStoreNotDamage) {
    TempDir dir;
    WriteFile(dir / "prefs.db", "");
    LogCapture log;
    PreferenceStore prefs(OpenFile(dir / "prefs.db"));
    EXPECT_TRUE(prefs.SetInt("Coin", 1));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(dir.FilesStartingWith("prefs.db.corrupt").empty());
}

TEST(StoreDamage, TamperedRowsAreSkippedOneLineEachAndTheRestLoads) {
    TempDir dir;
    const auto path = dir / "save.db";
    {
        SaveStore save(OpenFile(path));
        save.WriteInt("Level", 12);
        save.WriteFloatArray("Timer", std::vector<float>{1.5f, 2.5f});
        save.WriteIntList("One", std::vector<int>{4, 5, 6});
        save.WriteBool("IsIll", true);
    }
    // Runs after the store above has closed. The rows fail for different reasons: tag, length,
    // value range, or the SQL type of a column. For 'Times', four bytes make one float and the
    // fifth is left over.
    Exec(path,
         "INSERT INTO entries VALUES('Alien', 99, x'00');"                // unknown type tag
         "INSERT INTO entries VALUES('Times', 5, x'0000803f00');"         // float array of 5 bytes
         "INSERT INTO entries VALUES('IsTask', 4, x'02');"                // a bool that is 2
         "INSERT INTO entries VALUES('Income', 7, 'ten');"                // text instead of bytes
         "INSERT INTO entries VALUES('IsBuild', 'bool array', x'0101');"  // a type that is not a number
         "UPDATE entries SET type = 7 WHERE key = 'One';");               // list relabelled as an array
    {
        LogCapture log;
        SaveStore save(OpenFile(path));
        EXPECT_EQ(save.ReadInt("Level", 0), 12);
        EXPECT_EQ(save.ReadFloatArray("Timer", {}), (std::vector<float>{1.5f, 2.5f}));
        EXPECT_TRUE(save.ReadBool("IsIll", false));
        // A relabelled value is well-formed and loads, under the type the file now gives it.
        EXPECT_EQ(save.ReadIntArray("One", {}), (std::vector<int>{4, 5, 6}));
        for (const char* key : {"Alien", "Times", "IsTask", "Income", "IsBuild"}) {
            EXPECT_FALSE(save.HasKey(key)) << key;
            EXPECT_EQ(log.CountContaining(fmt::format("\"{}\"", key)), 1u) << key;
        }
        // Five bad rows give five lines, so neither the good rows nor the relabelled one caused
        // any.
        EXPECT_EQ(log.Lines().size(), 5u);
        EXPECT_TRUE(dir.FilesStartingWith("save.db.corrupt").empty());
        // Writing a key replaces its bad row.
        save.WriteBool("IsTask", true);
    }
    LogCapture log;
    SaveStore save(OpenFile(path));
    EXPECT_TRUE(save.ReadBool("IsTask", false));
    // Four of the five bad rows are still reported: skipping a row at load does not delete it, and
    // only IsTask was written over.
    EXPECT_EQ(log.Lines().size(), 4u);
}

// A file that fails the integrity check gives back every row that still reads, in a fresh file.
TEST(StoreDamage, AFileFailingTheIntegrityCheckIsRebuiltFromTheRowsThatStillRead) {
    struct Case {
        const char* name;
        const char* from;  // one byte of this key is changed in the file
        char to;
        std::map<std::string, int> kept;
    };
    // A key changed in place leaves the rows out of key order, which only the full check sees. Changed
    // into a key already there, its row is a duplicate: of the two the well-formed value is kept.
    const std::vector<Case> cases = {
        {"a key changed", "Level", 'Z', {{"Coin", 1}, {"Zevel", 2}, {"Timer", 3}}},
        {"a key changed into another's, its value malformed",
         "Levem",
         'l',
         {{"Coin", 1}, {"Level", 2}, {"Timer", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "save.db";
        {
            SaveStore save(OpenFile(path));
            save.WriteInt("Coin", 1);
            save.WriteInt("Level", 2);
            save.WriteInt("Timer", 3);
        }
        // This row has the type of an int but two bytes of value instead of four, so it does not
        // load. It differs from 'Level' in its last letter only, which lets one changed byte turn
        // it into a duplicate key.
        Exec(path, "INSERT INTO entries VALUES('Levem', 1, x'0102')");
        std::string bytes = ReadFile(path);
        // The key is looked for in the raw main file, which works because the connections have
        // closed and the log's contents have been moved there. It must occur exactly once, so that
        // the edit hits the row itself and not another copy of the key.
        const size_t at = bytes.find(c.from);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(bytes.find(c.from, at + 1), std::string::npos);
        // The key keeps its length, so the page layout stays valid and only the order of the keys
        // is wrong. Offset 0 turns "Level" into "Zevel"; offset 4 turns "Levem" into "Level".
        bytes[at + (c.to == 'Z' ? 0 : 4)] = c.to;
        WriteFile(path, bytes);
        {
            LogCapture log;
            SaveStore save(OpenFile(path));
            EXPECT_EQ(log.CountContaining("integrity check"), 1u);
            EXPECT_EQ(log.CountContaining("kept in a fresh file"), 1u);
            // The rebuild takes one line holding both phrases counted above. With 'Z' the
            // malformed "Levem" is still there and adds a second. In the other case that row has
            // become the duplicate that loses to the good "Level", so no further line follows.
            EXPECT_EQ(log.Lines().size(), c.to == 'Z' ? 2u : 1u) << "and the malformed \"Levem\" skipped";
            for (const auto& [key, value] : c.kept) EXPECT_EQ(save.ReadInt(key, -1), value) << key;
            EXPECT_FALSE(dir.FilesStartingWith("save.db.corrupt-").empty());
        }
        LogCapture log;
        SaveStore again(OpenFile(path));
        for (const auto& [key, value] : c.kept) EXPECT_EQ(again.ReadInt(key, -1), value) << key;
        // The malformed row may still be reported, but the rebuilt file has to pass the check, so
        // the rebuild must not happen again.
        EXPECT_LE(log.Lines().size(), 1u);
        EXPECT_EQ(log.CountContaining("integrity check"), 0u);
    }
}

// Pages overwritten by noise: what still reads is kept as it was written, and nothing else.
TEST(StoreDamage, DamagedPagesGiveBackOnlyValuesAsTheyWereWritten) {
    TempDir dir;
    const auto path = dir / "save.db";
    WriteDamagedDatabase(path);
    LogCapture log;
    SaveStore save(OpenFile(path));
    EXPECT_EQ(log.Lines().size(), 1u);
    for (int i = 0; i < 200; ++i) {
        const std::string key = fmt::format("list{}", i);
        // A list may be lost to the noise, but one that is present must hold its own number a
        // hundred times. Altered bytes passed off as a value would fail here.
        if (save.HasKey(key)) {
            EXPECT_EQ(save.ReadIntList(key, {}), std::vector<int>(100, i)) << key;
        }
    }
    EXPECT_FALSE(dir.FilesStartingWith("save.db.corrupt-").empty());
    EXPECT_TRUE(save.WriteInt("Level", 9));
}

TEST(StoreDamage, ASchemaNotOursIsRebuiltKeepingEveryReadableValueAndNothingInItRuns) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The last case has no primary key, so "Level" can occur twice: an added row comes first, then
    // the copied one holding 12. The reads below expect 12, and the row with a NULL key must
    // vanish without a line of its own.
    const std::vector<Case> cases = {
        {"a trigger that grows the file",
         "CREATE TRIGGER grow AFTER UPDATE ON entries BEGIN "
         "INSERT INTO entries VALUES(new.key || 'x', 1, randomblob(1000000)); END"},
        {"a view and a table of someone else's", "CREATE VIEW v AS SELECT 1; CREATE TABLE other(x)"},
        {"an index over the values", "CREATE INDEX byValue ON entries(value)"},
        {"a table without its primary key, with duplicate and NULL rows",
         "CREATE TABLE copy AS SELECT * FROM entries; DROP TABLE entries; "
         "CREATE TABLE entries(key TEXT, type INTEGER, value BLOB); "
         "INSERT INTO entries VALUES('Level', 1, x'03000000'); INSERT INTO entries SELECT * FROM copy; "
         "INSERT INTO entries VALUES(NULL, 1, x'00000000'); DROP TABLE copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir / "save.db";
        {
            SaveStore save(OpenFile(path));
            save.WriteInt("Level", 12);
            save.WriteIntList("One", std::vector<int>{4, 5});
        }
        Exec(path, c.sql);
        {
            LogCapture log;
            SaveStore save(OpenFile(path));
            EXPECT_EQ(save.ReadInt("Level", 0), 12);
            EXPECT_EQ(save.ReadIntList("One", {}), (std::vector<int>{4, 5}));
            EXPECT_EQ(log.CountContaining("kept in a fresh file"), 1u);
            EXPECT_EQ(log.Lines().size(), 1u);
            // Level already has a row, so this write is the kind of change that would set off the
            // trigger if it had survived the rebuild.
            EXPECT_TRUE(save.WriteInt("Level", 13));
        }
        EXPECT_FALSE(dir.FilesStartingWith("save.db.corrupt-").empty());
        // One run of the trigger would add a million random bytes, far beyond this limit of 65536.
        // It would also leave a key "Levelx", which is looked for below.
        EXPECT_LT(std::filesystem::file_size(path), 64u * 1024) << "nothing from the old file ran";
        LogCapture log;
        SaveStore save(OpenFile(path));
        EXPECT_EQ(save.ReadInt("Level", 0), 13);
        EXPECT_FALSE(save.HasKey("Levelx"));
        EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
}  // namespace sn::test
