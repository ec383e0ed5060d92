// Costs of the stores on the main thread: the per-second timer writes of the home scene, a preference
// write, and opening a save holding a huge list. Prints figures; see bench/README.md.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/store/sqlite/SqliteBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

// The floating-point period keeps fractions without a duration_cast: 1,500 microseconds come out
// as 1.5.
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// All four figures are in milliseconds; the first three are percentiles picked from the sorted
// samples.
struct Figures {
    double p50, p99, p999, max;
};

// Takes its own copy, so sorting leaves the caller's samples in the order they were measured.
// Needs at least one sample, since back() and the clamp below both rely on a last element.
Figures Summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    // Nearest sample by index, without interpolation: with 2,000 samples q = 0.99 picks index
    // 1980, the 1,981st smallest. The clamp matters only for q = 1, which would index one past the
    // end.
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    return {at(0.50), at(0.99), at(0.999), ms.back()};
}

void Print(const char* what, const Figures& f) {
    fmt::print("{:<44} p50 {:.4f} ms  p99 {:.4f} ms  p99.9 {:.4f} ms  max {:.3f} ms\n", what, f.p50, f.p99,
               f.p999, f.max);
}

// The save as the home scene leaves it: every key present, the pools filled.
void FillSave(sn::SaveStore& save) {
    const std::vector<float> five(5, 600.0f);
    save.WriteFloatArray("Timer", five);
    save.WriteFloatArray("Times", five);
    for (const char* room : {"One", "Two", "Three", "Four", "Five"}) {
        // For "One" the round writes "One" as 1 to 20, "OneRoom" as an empty list and "RandomOne"
        // as 1, 2.
        std::vector<int> pool(20);
        std::iota(pool.begin(), pool.end(), 1);
        save.WriteIntList(room, pool);
        save.WriteIntList(std::string(room) + "Room", {});
        save.WriteIntList(std::string("Random") + room, std::vector<int>{1, 2});
    }
    save.WriteBoolArray("IsBuild", std::vector<bool>(5, false));
    save.WriteBoolArray("IsIncome", std::vector<bool>(5, false));
    save.WriteIntArray("Income", std::vector<int>(5, 10));
    save.WriteInt("Level", 1);
    save.WriteBool("IsIll", false);
    save.WriteBool("IsTask", false);
}

// One second of the home scene's timers: "Timer", "Times" and "IsIncome" written once each.
std::vector<double> TimerTicks(sn::SaveStore& save, int ticks) {
    // The countdown is local, so every call starts over: the first tick always writes 599 and
    // 1799. Nothing resets it within a call, so "IsIncome" turns true from the 1,800th tick on and
    // the values go negative after that.
    std::vector<float> timer(5, 600.0f), times(5, 1800.0f);
    std::vector<bool> isIncome(5, false);
    std::vector<double> ms;
    // Reserved up front because main also times the whole call, where regrowing the vector would
    // count.
    ms.reserve(size_t(ticks));
    for (int t = 0; t < ticks; ++t) {
        for (size_t room = 0; room < 5; ++room) {
            timer[room] -= 1.0f;
            times[room] -= 1.0f;
            isIncome[room] = times[room] <= 0.0f;
        }
        // The clock starts after the arithmetic, so a sample holds the three writes alone.
        const auto begin = Clock::now();
        save.WriteFloatArray("Timer", timer);
        save.WriteFloatArray("Times", times);
        save.WriteBoolArray("IsIncome", isIncome);
        ms.push_back(Ms(Clock::now() - begin));
    }
    return ms;
}

// The same three writes with SQLite's own checkpoint every 1000 pages on the writing connection,
// which is what the store avoids.
std::vector<double> TicksWithAutoCheckpoint(const std::filesystem::path& path, int ticks) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Creates the table unconditionally, so the path must not hold this table yet; main passes one
    // in its fresh directory.
    sqlite3_exec(
        db,
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE entries(key TEXT PRIMARY KEY "
        "NOT NULL, type INTEGER NOT NULL, value BLOB NOT NULL) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    // Prepared once and reused: the first tick inserts the three rows, later ones replace them in
    // place.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO entries VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
        "value = excluded.value",
        -1, &upsert, nullptr);
    std::vector<float> values(5, 600.0f);
    std::vector<double> ms;
    for (int t = 0; t < ticks; ++t) {
        values[0] -= 1.0f;
        const auto begin = Clock::now();
        for (const char* key : {"Timer", "Times", "IsIncome"}) {
            sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, 5);
            // Twenty bytes are the five floats at four bytes each. SQLITE_STATIC makes SQLite read
            // the vector directly, so it must stay alive and unchanged until the step is done.
            sqlite3_bind_blob(upsert, 3, values.data(), 20, SQLITE_STATIC);
            // With no explicit transaction each step commits by itself. A commit that takes the
            // log to the threshold runs the checkpoint inside this call, so its cost shows up in
            // that tick's sample.
            sqlite3_step(upsert);
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(upsert);
        }
        ms.push_back(Ms(Clock::now() - begin));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    return ms;
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stacknest-bench-store-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable, and dir can only be taken
    // from it afterwards.
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path dir = pattern;
    constexpr int kTicks = 10000;

    {
        auto backend = sn::SqliteBackend::Open(dir / "save.db");
        // Taken before the move below, which hands the backend over; the raw pointer is for
        // reading the checkpoint count while save is alive.
        auto* sqlite = backend.get();
        sn::SaveStore save(std::move(backend));
        const auto logKiB = [&] { return std::filesystem::file_size(dir / "save.db-wal") / 1024; };
        FillSave(save);
        TimerTicks(save, 200);  // warm the page cache and the statements

        const auto begin = Clock::now();
        const auto ticks = TimerTicks(save, kTicks);
        const double total = Ms(Clock::now() - begin);
        Print("timer tick (3 writes), back to back", Summarise(ticks));
        fmt::print("  {} ticks in {:.0f} ms, {} checkpoints on the worker, log {} KiB\n", kTicks, total,
                   sqlite->WorkerCheckpoints(), logKiB());

        const auto pause = Clock::now();
        save.Checkpoint();
        fmt::print("  Checkpoint() on pause: {:.2f} ms, log {} KiB after\n", Ms(Clock::now() - pause),
                   logKiB());

        // Still two hundred times the game's rate, but with room between ticks as frames leave it.
        std::vector<double> spaced;
        // The counter runs on from the earlier phase, so the difference gives this phase's
        // checkpoints.
        const int checkpointsBefore = sqlite->WorkerCheckpoints();
        auto next = Clock::now();
        for (int t = 0; t < 2000; ++t) {
            // Deadlines advance from the previous deadline, not from now, so a late tick does not
            // shift the schedule; the next ones start at once until it is caught up. The 2,000
            // ticks take about 10 seconds.
            next += std::chrono::milliseconds(5);
            spaced.push_back(TimerTicks(save, 1)[0]);
            while (Clock::now() < next) {
            }
        }
        Print("timer tick (3 writes), one per 5 ms", Summarise(spaced));
        fmt::print("  {} checkpoints on the worker, log {} KiB\n",
                   sqlite->WorkerCheckpoints() - checkpointsBefore, logKiB());
    }
    Print("same writes, SQLite checkpointing on the writer",
          Summarise(TicksWithAutoCheckpoint(dir / "auto.db", kTicks)));

    {
        sn::PreferenceStore prefs(sn::SqliteBackend::Open(dir / "prefs.db"));
        std::vector<double> ms;
        for (int i = 0; i < kTicks; ++i) {
            const auto begin = Clock::now();
            prefs.SetInt("Coin", prefs.GetInt("Coin", 0) + 1);
            ms.push_back(Ms(Clock::now() - begin));
        }
        Print("preference read-modify-write of \"Coin\"", Summarise(ms));
        const auto begin = Clock::now();
        // The sum is printed, so the compiler cannot drop the reads as unused.
        int sum = 0;
        for (int i = 0; i < 1'000'000; ++i) sum += prefs.GetInt("Music", 1);
        // Milliseconds times 1e6 are nanoseconds, divided by 1e6 reads: 25 ms in total means 25 ns
        // per read.
        fmt::print("{:<44} {:.1f} ns (sum {})\n", "preference read", Ms(Clock::now() - begin) * 1e6 / 1e6,
                   sum);
    }

    {
        std::vector<int> huge(1'000'000);
        std::iota(huge.begin(), huge.end(), 0);
        {
            // The inner scope destroys this store before the timed open, which then starts from a
            // file no other store here holds.
            sn::SaveStore save(sn::SqliteBackend::Open(dir / "huge.db"));
            FillSave(save);
            // Replaces the twenty-entry pool FillSave wrote under the same key.
            save.WriteIntList("One", huge);
        }
        const auto begin = Clock::now();
        sn::SaveStore save(sn::SqliteBackend::Open(dir / "huge.db"));
        // Taken before the read starts, so the two figures do not overlap.
        const double openMs = Ms(Clock::now() - begin);
        const auto readBegin = Clock::now();
        const size_t n = save.ReadIntList("One", {}).size();
        fmt::print("{:<44} open {:.1f} ms, read {:.1f} ms ({} entries)\n", "save with a 1,000,000-entry list",
                   openMs, Ms(Clock::now() - readBegin), n);
    }

    std::error_code ec;
    // The error_code overload does not throw, so a failed clean-up leaves the exit code at 0. The
    // stores above have gone out of scope by now.
    std::filesystem::remove_all(dir, ec);
    return 0;
}
