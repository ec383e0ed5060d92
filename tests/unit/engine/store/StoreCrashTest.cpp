#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>

#include "unit/engine/store/CrashChild.h"
#include "unit/engine/store/StoreTestSupport.h"

// A writer process hammers both stores and reports each write after it returns; it is killed with
// SIGKILL at a random moment (while it opens the files, or among its writes and checkpoints), and the files
// must then pass integrity_check and hold every reported write. ctest runs a short round; bench/crash.sh runs
// the same test with STACKNEST_CRASH_KILLS=500.
namespace sn::test {
namespace {

using Clock = std::chrono::steady_clock;

// Each key holds a value made from the sequence number of the write that stored it, spread over the
// whole value, so the reader knows which write it sees and that it is whole.
enum Key { Coin, Schedule, LastTime, Daily0, Level, Timer, IsIncome, One, Income, IsIll, KeyCount };
constexpr std::array<const char*, KeyCount> kNames = {
    "Coin", "SilhouettesSchedule", "LastTime", "Daily0", "Level", "Timer", "IsIncome", "One", "Income",
    "IsIll"};
// Toggling keys are written on even sequence numbers and deleted on odd ones.
bool Toggles(int k) {
    return k == Daily0 || k == IsIll;
}

constexpr std::int64_t kNeverWritten = -1;
constexpr std::int64_t kPresent = -2;  // IsIll holds no sequence number, only presence

struct Ack {
    std::int64_t key;
    std::int64_t seq;
};

SqliteOptions WriterOptions() {
    // Checkpoints far more often than the game does, so kills land in the middle of them.
    SqliteOptions options;
    options.checkpointAfterCommits = 16;
    options.checkpointInterval = std::chrono::milliseconds(20);
    return options;
}

SqliteOptions ReaderOptions() {
    SqliteOptions options;
    options.checkpointAfterCommits = 0;
    options.checkpointInterval = std::chrono::milliseconds(0);
    return options;
}

int OneLength(std::int64_t seq) {
    return seq % 97 == 0 ? 20000 : int(1 + seq % 50);
}

std::vector<float> TimerOf(std::int64_t seq) {
    const float s = float(seq);
    return {s, s + 0.25f, s + 0.5f, s + 0.75f, s + 1.0f};
}
std::vector<bool> BitsOf(std::int64_t seq) {
    std::vector<bool> bits(32);
    for (int i = 0; i < 32; ++i) bits[size_t(i)] = (seq >> i) & 1;
    return bits;
}
std::vector<int> IncomeOf(std::int64_t seq) {
    const int s = int(seq);
    return {s, s ^ 0x5a5a, -s, s * 3, 7};
}
std::string LastTimeOf(std::int64_t seq) {
    return fmt::format("-{}-{}", seq, std::string(size_t(seq % 40), 'x'));
}

bool Apply(int k, std::int64_t seq, PreferenceStore& prefs, SaveStore& save) {
    const int s = int(seq);
    switch (k) {
        case Coin:
            return prefs.SetInt("Coin", s);
        case Schedule:
            return prefs.SetFloat("SilhouettesSchedule", float(seq) + 0.5f);
        case LastTime:
            return prefs.SetString("LastTime", LastTimeOf(seq));
        case Daily0:
            return seq % 2 ? prefs.DeleteKey("Daily0")
                           : prefs.SetString("Daily0", fmt::format("true{}", seq));
        case Level:
            return save.WriteInt("Level", s);
        case Timer:
            return save.WriteFloatArray("Timer", TimerOf(seq));
        case IsIncome:
            return save.WriteBoolArray("IsIncome", BitsOf(seq));
        case One:
            return save.WriteIntList("One", std::vector<int>(size_t(OneLength(seq)), s));
        case Income:
            return save.WriteIntArray("Income", IncomeOf(seq));
        case IsIll:
            return seq % 2 ? save.DeleteKey("IsIll") : save.WriteBool("IsIll", true);
        default:
            return false;
    }
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir, std::int64_t start, int ackFd) {
    PreferenceStore prefs(SqliteBackend::Open(dir / "prefs.db", WriterOptions()));
    SaveStore save(SqliteBackend::Open(dir / "save.db", WriterOptions()));
    for (std::int64_t seq = start;; ++seq) {
        for (int k = 0; k < KeyCount; ++k) {
            if (!Apply(k, seq, prefs, save)) _exit(3);
            const Ack ack{k, seq};
            if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(4);
        }
        if (seq % 50 == 0) {
            prefs.Checkpoint();
            save.Checkpoint();
        }
    }
}

// What the key holds, as the sequence number that made it; nullopt when absent. Sets error when the
// value is not one any single write produced.
std::optional<std::int64_t> Observe(int k, const PreferenceStore& prefs, const SaveStore& save,
                                    std::string& error) {
    const char* name = kNames[size_t(k)];
    if (!(k <= Daily0 ? prefs.HasKey(name) : save.HasKey(name))) return std::nullopt;
    std::int64_t seq = 0;
    bool whole = true;
    switch (k) {
        case Coin:
            seq = prefs.GetInt(name, -1);
            break;
        case Schedule:
            seq = std::int64_t(prefs.GetFloat(name, -1.0f));
            whole = prefs.GetFloat(name) == float(seq) + 0.5f;
            break;
        case LastTime: {
            const std::string text = prefs.GetString(name);
            seq = text.size() > 1 ? std::strtoll(text.c_str() + 1, nullptr, 10) : -1;
            whole = text == LastTimeOf(seq);
            break;
        }
        case Daily0: {
            const std::string text = prefs.GetString(name);
            seq = text.size() > 4 ? std::strtoll(text.c_str() + 4, nullptr, 10) : -1;
            whole = text == fmt::format("true{}", seq) && seq % 2 == 0;
            break;
        }
        case Level:
            seq = save.ReadInt(name, -1);
            break;
        case Timer: {
            const auto timer = save.ReadFloatArray(name, {});
            seq = timer.empty() ? -1 : std::int64_t(timer[0]);
            whole = timer == TimerOf(seq);
            break;
        }
        case IsIncome: {
            const auto bits = save.ReadBoolArray(name, {});
            seq = 0;
            for (size_t i = 0; i < bits.size(); ++i) seq |= std::int64_t(bits[i]) << i;
            whole = bits.size() == 32;
            break;
        }
        case One: {
            const auto one = save.ReadIntList(name, {});
            seq = one.empty() ? -1 : one[0];
            whole = one == std::vector<int>(size_t(OneLength(seq)), int(seq));
            break;
        }
        case Income: {
            const auto income = save.ReadIntArray(name, {});
            seq = income.empty() ? -1 : income[0];
            whole = income == IncomeOf(seq);
            break;
        }
        case IsIll:
            if (!save.ReadBool(name, false)) error = "IsIll holds false, which no write stores";
            return kPresent;
        default:
            break;
    }
    if (!whole || seq < 0) error = fmt::format("{} holds a value no single write made", name);
    return seq;
}

// What a key holds after the write with sequence number seq.
std::optional<std::int64_t> StateAfter(int k, std::int64_t seq) {
    if (seq == kNeverWritten) return std::nullopt;
    if (Toggles(k) && seq % 2) return std::nullopt;
    return k == IsIll ? kPresent : seq;
}

std::string Show(const std::optional<std::int64_t>& state) {
    return state ? (*state == kPresent ? "present" : std::to_string(*state)) : "absent";
}

TEST(StoreCrash, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    const int kills = KillsWanted("STACKNEST_CRASH_KILLS", 30);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // One kill in six lands within 2 ms of the fork, while the writer opens the files and recovers the
    // log. The others land up to 28 ms after the writer's first reported write: counted from the fork,
    // a loaded machine could spend the whole delay starting the writer, and nothing would be tested.
    std::uniform_int_distribution<int> earlyMicros(0, 2000), laterMicros(0, 28000);
    constexpr auto kFirstWriteTimeout = std::chrono::seconds(60);

    std::array<std::int64_t, KeyCount> acked;  // the write each key is known to hold
    acked.fill(kNeverWritten);
    std::int64_t start = 0;
    std::vector<std::string> failures;
    std::int64_t ackCount = 0;
    int killsBeforeFirstAck = 0;
    int laterKills = 0;
    std::uintmax_t maxWal = 0;
    int killsWithUnfoldedLog = 0;
    const auto began = Clock::now();

    for (int round = 0; round < kills && failures.size() < 10; ++round) {
        CrashChild writer([&](int fd) { RunWriter(dir.Path(), start, fd); });
        std::array<std::int64_t, KeyCount> lastAck;
        lastAck.fill(kNeverWritten);
        // Takes the whole reports out of what has arrived.
        const auto take = [&] {
            std::string& out = writer.Output();
            size_t used = 0;
            for (; used + sizeof(Ack) <= out.size(); used += sizeof(Ack)) {
                Ack ack;
                std::memcpy(&ack, out.data() + used, sizeof ack);
                lastAck[size_t(ack.key)] = ack.seq;
                ++ackCount;
            }
            out.erase(0, used);
        };
        const bool early = round % 6 == 0;
        if (!early) {
            ++laterKills;
            if (!writer.ReadUntil(Clock::now() + kFirstWriteTimeout,
                                  [](const std::string& out) { return out.size() >= sizeof(Ack); }) &&
                !writer.Ended())
                failures.push_back(fmt::format("round {}: the writer reported no write in {} s", round,
                                               kFirstWriteTimeout.count()));
            take();
        }
        writer.ReadUntil(Clock::now() +
                         std::chrono::microseconds(early ? earlyMicros(random) : laterMicros(random)));
        const bool killed = writer.Kill();
        take();
        if (!killed) {
            failures.push_back(
                fmt::format("round {}: the writer stopped by itself (status {})", round, writer.Status()));
            continue;
        }

        const auto wal = std::max(SizeOr0(dir / "prefs.db-wal"), SizeOr0(dir / "save.db-wal"));
        maxWal = std::max(maxWal, wal);
        if (wal > 0) ++killsWithUnfoldedLog;
        for (const char* file : {"prefs.db", "save.db"}) {
            if (!std::filesystem::exists(dir / file)) continue;
            if (const std::string check = IntegrityCheck(dir / file); check != "ok") {
                failures.push_back(fmt::format("round {}: {} integrity_check: {}", round, file, check));
            }
        }

        LogCapture log;
        {
            PreferenceStore prefs(SqliteBackend::Open(dir / "prefs.db", ReaderOptions()));
            SaveStore save(SqliteBackend::Open(dir / "save.db", ReaderOptions()));
            std::int64_t highest = start;
            bool anyAck = false;
            for (int k = 0; k < KeyCount; ++k) {
                const bool ackedNow = lastAck[size_t(k)] != kNeverWritten;
                anyAck = anyAck || ackedNow;
                const std::int64_t known = ackedNow ? lastAck[size_t(k)] : acked[size_t(k)];
                const std::int64_t inFlight = ackedNow ? lastAck[size_t(k)] + 1 : start;
                std::string error;
                const auto seen = Observe(k, prefs, save, error);
                if (!error.empty()) {
                    failures.push_back(fmt::format("round {}: {}", round, error));
                } else if (seen == StateAfter(k, inFlight)) {
                    acked[size_t(k)] = inFlight;
                } else if (seen == StateAfter(k, known)) {
                    acked[size_t(k)] = known;
                } else {
                    failures.push_back(fmt::format("round {}: {} is {}, expected {} or {}", round,
                                                   kNames[size_t(k)], Show(seen), Show(StateAfter(k, known)),
                                                   Show(StateAfter(k, inFlight))));
                    // Carry on from what is there, so one lost write is reported once.
                    if (seen && *seen >= 0) acked[size_t(k)] = *seen;
                }
                highest = std::max(highest, inFlight);
            }
            if (!anyAck) ++killsBeforeFirstAck;
            start = highest + 1;
        }
        for (const std::string& line : log.Lines())
            failures.push_back(fmt::format("round {}: logged: {}", round, line));
        if (!dir.FilesStartingWith("prefs.db.corrupt").empty() ||
            !dir.FilesStartingWith("save.db.corrupt").empty()) {
            failures.push_back(fmt::format("round {}: a store was moved aside as damaged", round));
        }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    fmt::print("crash test: {} kills, {} failures, {:.1f} s, seed {}\n", kills, failures.size(), seconds,
               seed);
    fmt::print(
        "  {} writes reported, {} kills before the first report, {} kills with an unfolded log, "
        "largest log {} KiB\n",
        ackCount, killsBeforeFirstAck, killsWithUnfoldedLog, maxWal / 1024);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    // Every later kill waited for a reported write, so most kills land among writes and checkpoints.
    EXPECT_GT(laterKills, 0);
}

}  // namespace
}  // namespace sn::test
