#include "engine/store/sqlite/SqliteBackend.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/StoreCodec.h"
#include "engine/store/StoreType.h"
#include "engine/store/sqlite/SqliteCheckpointer.h"

namespace sn {
namespace {

// Rebuild: the rows still read, but the file is not sound (it fails the integrity check) or its
// schema is not exactly ours (a table without its primary key, triggers, views, other objects): the
// rows go to a fresh file.
enum class Outcome { Ok, Damaged, Failed, Rebuild };

constexpr const char* kTableSql =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value BLOB NOT NULL) "
    "WITHOUT ROWID";

struct Row {
    std::int64_t type;
    std::vector<std::uint8_t> value;
};

struct Attempt {
    sqlite3* db = nullptr;
    Outcome outcome = Outcome::Ok;
    std::string reason;
    // What a file to be rebuilt held, by key; of duplicate keys the last well-formed row read.
    std::map<std::string, Row, std::less<>> rows;
};

// Corruption means the file is ours but unreadable; anything else (permissions, a full disk, a lock
// held by another program) is not the file's fault and must not get it moved aside.
Outcome Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Damaged : Outcome::Failed;
}

// Runs sql and returns the first column of its first row in text.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text = chars ? chars : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// A file is only data: nothing stored in it (triggers, views, functions named by its schema) may run
// when the game reads or writes it.
void MakeDefensive(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Whether the schema is exactly the one table this game creates (or empty, for a new file).
int SchemaIsOurs(sqlite3* db, bool& ours) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &statement,
                                nullptr);
    ours = true;
    int objects = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto text = [&](int column) {
            const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            return std::string_view(chars ? chars : "");
        };
        ++objects;
        ours = ours && objects == 1 && text(0) == "table" && text(1) == "entries" && text(2) == "entries" &&
               text(3) == kTableSql;
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(statement);
    return rc;
}

bool WellFormed(const Row& row) {
    return IsStoreType(row.type) && StoreCodec::IsValid(StoreType(row.type), row.value);
}

// Reads every row with a text key, an integer type and a blob value; the others are left behind
// with the old file (the store above would skip them anyway). A damaged file may give one key twice
// (a byte of another key changed into it): a well-formed value is never replaced by a malformed one.
// The rows read before an error are kept.
int ReadRows(sqlite3* db, Attempt& a) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM entries", -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT ||
            sqlite3_column_type(statement, 1) != SQLITE_INTEGER ||
            sqlite3_column_type(statement, 2) != SQLITE_BLOB)
            continue;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 2));
        const auto size = size_t(sqlite3_column_bytes(statement, 2));
        Row row{sqlite3_column_int64(statement, 1), {}};
        if (data) row.value.assign(data, data + size);
        std::string name(key, size_t(sqlite3_column_bytes(statement, 0)));
        if (const auto it = a.rows.find(name);
            it != a.rows.end() && WellFormed(it->second) && !WellFormed(row))
            continue;
        a.rows.insert_or_assign(std::move(name), std::move(row));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(statement);
    return rc;
}

Attempt Fail(Attempt attempt, Outcome outcome, std::string reason) {
    sqlite3_close(attempt.db);
    attempt.db = nullptr;
    attempt.outcome = outcome;
    attempt.reason = std::move(reason);
    return attempt;
}

// SQLite only finds out on first use that a file is not a database, and by then it may have removed
// the file's "-wal" companion as stale; look at the header first so a foreign file stays untouched.
bool HasForeignHeader(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0)
        return false;
    static constexpr char kMagic[16] = "SQLite format 3";
    char header[sizeof kMagic] = {};
    std::ifstream(path, std::ios::binary).read(header, sizeof header);
    return std::memcmp(header, kMagic, sizeof kMagic) != 0;
}

Attempt TryOpen(const std::filesystem::path& path) {
    Attempt a;
    if (HasForeignHeader(path)) return Fail(a, Outcome::Damaged, "not a database");
    int rc = sqlite3_open_v2(path.c_str(), &a.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, StoreVfs());
    if (rc != SQLITE_OK) {
        std::error_code ec;
        // Something we cannot open in the database's place (a folder, a special file) is moved aside too.
        const Outcome outcome = std::filesystem::exists(path, ec) ? Outcome::Damaged : Classify(rc);
        return Fail(a, outcome, a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(a.db, 1);
    MakeDefensive(a.db);
    // The write lock is only ever held a moment by someone else: the worker restarting the log (no
    // other program can open the file while the game has it, see StoreVfs; one that tries gives up
    // after this wait). SQLite's own wait sleeps in steps of milliseconds; this one looks again every
    // 100 us, so a commit waits about as long as the lock is held (at most 250 ms).
    sqlite3_busy_handler(
        a.db,
        [](void*, int tries) {
            if (tries >= 2500) return 0;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            return 1;
        },
        nullptr);
    // Closing would fold the log into the file; a file about to be moved aside must stay as it was.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything is checked before anything is written, so a file found wanting is moved aside untouched.
    std::string text;
    // The full check, not the quick one: a key changed in place passes the quick check, and the game
    // would then add a second row for a key it can no longer find. The stores are a few KB.
    if ((rc = QueryText(a.db, "PRAGMA integrity_check(1)", text)) != SQLITE_OK) {
        return Fail(a, Classify(rc), sqlite3_errmsg(a.db));
    }
    if (text != "ok") {
        // The player's values may still read one by one: keep what does, as for a schema not ours.
        ReadRows(a.db, a);
        const Outcome outcome = a.rows.empty() ? Outcome::Damaged : Outcome::Rebuild;
        return Fail(std::move(a), outcome, "integrity check: " + text);
    }
    bool ours = true;
    if ((rc = SchemaIsOurs(a.db, ours)) != SQLITE_OK) return Fail(a, Classify(rc), sqlite3_errmsg(a.db));
    if (!ours) {
        if ((rc = QueryText(a.db,
                            "SELECT count(*) FROM sqlite_schema WHERE name = 'entries' AND type = 'table'",
                            text)) != SQLITE_OK) {
            return Fail(a, Classify(rc), sqlite3_errmsg(a.db));
        }
        // No table of ours at all, or one of another shape: not a file we wrote.
        if (text == "0") return Fail(a, Outcome::Damaged, "no table of this game's");
        if (ReadRows(a.db, a) != SQLITE_OK && a.rows.empty())
            return Fail(a, Outcome::Damaged, sqlite3_errmsg(a.db));
        Attempt rebuild = Fail(std::move(a), Outcome::Rebuild, "its schema is not this game's");
        return rebuild;
    }

    if ((rc = QueryText(a.db, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK) {
        return Fail(a, Classify(rc), sqlite3_errmsg(a.db));
    }
    if (text != "wal")
        LogWarnF("store {}: write-ahead log unavailable, journal mode is {}", path.string(), text);
    // No journal_size_limit: cutting the log back when it restarts would be an ftruncate of megabytes
    // on the writing thread, milliseconds in the middle of a frame. The log stays within the worker's
    // restart bound while the game runs, and Flush (pause, quit) empties it.
    if ((rc = sqlite3_exec(a.db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr,
                           nullptr)) != SQLITE_OK) {
        return Fail(a, Classify(rc), sqlite3_errmsg(a.db));
    }
    if ((rc = sqlite3_exec(a.db, (std::string(kTableSql).insert(13, "IF NOT EXISTS ")).c_str(), nullptr,
                           nullptr, nullptr)) != SQLITE_OK) {
        return Fail(a, Classify(rc), sqlite3_errmsg(a.db));
    }
    // A new file's first pages are still only in the log. Another connection (the checkpoint worker)
    // that opened the empty main file would take it for an empty database outside WAL mode, and its
    // checkpoints would do nothing: fold them in now, while nothing else has the file open.
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == 0 && !ec)
        sqlite3_wal_checkpoint_v2(a.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // At quit, closing the last connection folds the log into the file and removes it.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

// A null pointer binds NULL, which the key column refuses; an empty view may carry one.
void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data() ? key.data() : "", int(key.size()), SQLITE_STATIC);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames the file with its log and index, keeping SQLite's "-wal"/"-shm" naming so the moved copy
// still opens as it was. Returns the new path of the main file, or empty when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
    std::filesystem::path target;
    std::error_code ec;
    const std::string base = path.string() + ".corrupt-" + UtcStamp();
    for (int n = 1;; ++n) {
        target = n == 1 ? base : base + "-" + std::to_string(n);
        if (!std::filesystem::exists(target, ec) && !std::filesystem::exists(target.string() + "-wal", ec))
            break;
    }
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path side = path.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target.string() + suffix, ec);
    }
    return target;
}

}  // namespace

std::unique_ptr<SqliteBackend> SqliteBackend::Open(const std::filesystem::path& path, SqliteOptions options) {
    std::map<std::string, Row, std::less<>> carried;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Attempt a = TryOpen(path);
        std::unique_ptr<SqliteBackend> backend;
        if (a.outcome == Outcome::Ok) {
            backend.reset(new SqliteBackend(path, a.db, options));
            if (backend->Prepare() && backend->Carry(carried)) {
                backend->StartWorker();
                return backend;
            }
            a.outcome = Outcome::Damaged;
            a.reason = sqlite3_errmsg(a.db);
            backend.reset();
        }
        if (a.outcome == Outcome::Failed || attempt > 0) {
            // Not the file's fault (a read-only or full folder): what it holds is still the player's.
            if (auto readOnly = OpenReadOnly(path, options)) {
                LogErrorF(
                    "store {}: cannot be opened for writing ({}); its values are read from it, changes are "
                    "kept in memory and writing is tried again",
                    path.string(), a.reason);
                return readOnly;
            }
            LogErrorF("store {}: cannot open ({})", path.string(), a.reason);
            return nullptr;
        }
        const std::filesystem::path moved = MoveAside(path);
        if (moved.empty()) {
            if (auto readOnly = OpenReadOnly(path, options)) {
                LogErrorF(
                    "store {}: damaged ({}) and cannot be moved aside; what still reads is loaded and the "
                    "file left as it is",
                    path.string(), a.reason);
                return readOnly;
            }
            LogErrorF("store {}: damaged ({}) and cannot be moved aside", path.string(), a.reason);
            return nullptr;
        }
        if (a.outcome == Outcome::Rebuild) {
            LogErrorF("store {}: {}; its {} values are kept in a fresh file, the old one moved to {}",
                      path.string(), a.reason, a.rows.size(), moved.string());
            carried = std::move(a.rows);
        } else {
            LogErrorF("store {}: damaged ({}); moved to {}, starting empty", path.string(), a.reason,
                      moved.string());
        }
    }
    return nullptr;
}

std::unique_ptr<SqliteBackend> SqliteBackend::OpenReadOnly(const std::filesystem::path& path,
                                                           SqliteOptions options) {
    sqlite3* db = nullptr;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        if (!std::filesystem::is_regular_file(path, ec) || HasForeignHeader(path)) return nullptr;
        // Plainly first, which reads the log too; where the log's index cannot be made (a read-only
        // folder after a clean quit, which leaves no log) only as immutable.
        std::string uri = "file:";
        for (const char c : path.string()) {
            if (c == '%' || c == '?' || c == '#')
                uri += fmt::format("%{:02X}", int(static_cast<unsigned char>(c)));
            else
                uri += c;
        }
        uri += "?immutable=1";
        for (const auto& [name, flags] : {std::pair{path.string(), SQLITE_OPEN_READONLY},
                                          std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}}) {
            if (sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
                MakeDefensive(db);
                std::string count;
                if (QueryText(db, "SELECT count(*) FROM entries", count) == SQLITE_OK) break;
            }
            sqlite3_close(db);
            db = nullptr;
        }
        if (!db) return nullptr;
    }
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(path, db, options));
    backend->writable_ = false;
    backend->nextRetry_ = std::chrono::steady_clock::now() + options.retryWritesInterval;
    if (db && !backend->Prepare()) return nullptr;
    return backend;
}

void SqliteBackend::StartWorker() {
    if (options_.checkpointAfterCommits > 0 || options_.checkpointInterval.count() > 0) {
        checkpointer_ = std::make_unique<SqliteCheckpointer>(
            path_, options_.checkpointAfterCommits, options_.checkpointInterval, options_.restartLogBytes);
    }
}

bool SqliteBackend::CanWrite() {
    if (writable_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= nextRetry_) {
        nextRetry_ = now + options_.retryWritesInterval;
        // A file found damaged or not ours now stays read-only: it is moved aside only at a start.
        Attempt a = TryOpen(path_);
        if (a.outcome == Outcome::Ok) {
            FinalizeStatements();
            sqlite3_close(db_);
            db_ = a.db;
            if (Prepare()) {
                writable_ = true;
                StartWorker();
                LogInfoF("store {}: can be written again", describe_);
                return true;
            }
        }
    }
    lastError_ = "the file can only be read for now";
    lastErrorPasses_ = false;
    return false;
}

template <typename Rows>
bool SqliteBackend::Carry(const Rows& rows) {
    if (rows.empty()) return true;
    bool ok = Begin();
    for (const auto& [key, row] : rows) {
        if (!ok) break;
        BindKey(upsert_, key);
        sqlite3_bind_int64(upsert_, 2, row.type);
        if (row.value.empty())
            sqlite3_bind_zeroblob(upsert_, 3, 0);
        else
            sqlite3_bind_blob64(upsert_, 3, row.value.data(), row.value.size(), SQLITE_STATIC);
        ok = Step(upsert_);
    }
    return Commit() && ok;
}

SqliteBackend::SqliteBackend(std::filesystem::path path, sqlite3* db, SqliteOptions options)
    : path_(std::move(path)), describe_(path_.string()), db_(db), options_(options) {}

SqliteBackend::~SqliteBackend() {
    checkpointer_.reset();
    if (inTransaction_) Rollback();
    FinalizeStatements();
    // Closing the last connection folds the log into the file and removes it.
    sqlite3_close(db_);
}

void SqliteBackend::FinalizeStatements() {
    for (sqlite3_stmt** statement :
         {&select_, &upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

bool SqliteBackend::Prepare() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT key, type, value FROM entries", &select_) &&
           prepare(
               "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               &upsert_) &&
           prepare("DELETE FROM entries WHERE key = ?1", &delete_) &&
           prepare("DELETE FROM entries", &deleteAll_) && prepare("BEGIN", &begin_) &&
           prepare("COMMIT", &commit_) && prepare("ROLLBACK", &rollback_);
}

bool SqliteBackend::LoadAll(const RowVisitor& visit) {
    if (!select_) return true;  // read-only with no file yet
    int rc;
    while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
        const auto* keyChars = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
        const std::string_view key(keyChars ? keyChars : "", size_t(sqlite3_column_bytes(select_, 0)));
        if (sqlite3_column_type(select_, 1) != SQLITE_INTEGER ||
            sqlite3_column_type(select_, 2) != SQLITE_BLOB) {
            LogWarnF("store {}: key \"{}\" is not a typed value; skipped", describe_, key);
            continue;
        }
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(select_, 2));
        const auto size = size_t(sqlite3_column_bytes(select_, 2));
        visit(key, sqlite3_column_int64(select_, 1), std::span<const std::uint8_t>(data, data ? size : 0));
    }
    const bool complete = rc == SQLITE_DONE;
    if (!complete) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(select_);
    return complete;
}

bool SqliteBackend::Put(std::string_view key, StoreType type, std::span<const std::uint8_t> bytes) {
    if (!WriteAllowed()) return false;
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, int(type));
    // Likewise an empty value must be an empty blob, not NULL.
    if (bytes.empty()) {
        sqlite3_bind_zeroblob(upsert_, 3, 0);
    } else {
        sqlite3_bind_blob64(upsert_, 3, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    return Step(upsert_);
}

bool SqliteBackend::WriteAllowed() {
    if (refusedTransaction_) return false;
    return inTransaction_ || CanWrite();
}

bool SqliteBackend::Delete(std::string_view key) {
    if (!WriteAllowed()) return false;
    BindKey(delete_, key);
    return Step(delete_);
}

bool SqliteBackend::DeleteAll() {
    if (!WriteAllowed()) return false;
    return Step(deleteAll_);
}

bool SqliteBackend::Step(sqlite3_stmt* statement) {
    if (inTransaction_ && transactionFailed_) return false;
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) NoteError(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (inTransaction_) {
        transactionFailed_ = !ok;
    } else if (ok && checkpointer_) {
        checkpointer_->NoteCommit();
    }
    return ok;
}

void SqliteBackend::NoteError(int rc) {
    lastError_ = sqlite3_errmsg(db_);
    lastErrorPasses_ = (rc & 0xff) == SQLITE_BUSY;
}

bool SqliteBackend::Begin() {
    if (inTransaction_ || refusedTransaction_) return false;
    if (!CanWrite()) {
        refusedTransaction_ = true;
        return false;
    }
    const int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) {
        NoteError(rc);
        return false;
    }
    inTransaction_ = true;
    transactionFailed_ = false;
    return true;
}

bool SqliteBackend::Commit() {
    if (refusedTransaction_) {
        refusedTransaction_ = false;
        return false;
    }
    if (!inTransaction_) return false;
    if (transactionFailed_) {
        Rollback();
        return false;
    }
    const int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) {
        NoteError(rc);
        Rollback();
        return false;
    }
    inTransaction_ = false;
    if (checkpointer_) checkpointer_->NoteCommit();
    return true;
}

void SqliteBackend::Rollback() {
    // SQLite may have rolled back by itself already (a full disk does); the connection says so.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    inTransaction_ = false;
    transactionFailed_ = false;
}

void SqliteBackend::Flush() {
    if (!writable_) return;
    // Nothing writes while the game pauses or quits, so the log can be folded in whole and emptied;
    // the worker's passive checkpoints cannot finish while writes keep coming.
    const auto workerHeld = HoldWorker();
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) LogWarnF("store {}: checkpoint failed: {}", describe_, sqlite3_errmsg(db_));
}

std::unique_lock<std::mutex> SqliteBackend::HoldWorker() {
    return checkpointer_ ? checkpointer_->Hold() : std::unique_lock<std::mutex>();
}

int SqliteBackend::WorkerCheckpoints() const {
    return checkpointer_ ? checkpointer_->Checkpoints() : 0;
}

}  // namespace sn
