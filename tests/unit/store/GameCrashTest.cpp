#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <numeric>
#include <random>
#include <thread>

#include "rules/SaveStart.h"
#include "unit/store/StoreTestSupport.h"

// The real game, headless at a fast time scale, killed with SIGKILL at random moments: after every
// kill both files pass integrity_check and open without a log line, every room's lists share out
// its pieces, the pieces placed are the pieces paid for, and nothing the game only ever adds to went
// backwards. ctest runs a short round; bench/crash.sh runs it with STACKNEST_GAME_KILLS=1000.
namespace sn::test {
namespace {

using Steady = std::chrono::steady_clock;

std::string Check(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        result = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

std::uintmax_t SizeOr0(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

int KillsWanted() {
    const char* text = std::getenv("STACKNEST_GAME_KILLS");
    const int kills = text ? std::atoi(text) : 0;
    return kills > 0 ? kills : 24;
}

// What one look at the stores found wrong, if anything.
std::vector<std::string> Invariants(const SaveStore& save, const PreferenceStore& prefs) {
    static constexpr std::array<const char*, 5> kPool = {"One", "Two", "Three", "Four", "Five"};
    static constexpr std::array<const char*, 5> kPlaced = {"OneRoom", "TwoRoom", "ThreeRoom", "FourRoom",
                                                           "FiveRoom"};
    static constexpr std::array<const char*, 5> kOffer = {"RandomOne", "RandomTwo", "RandomThree",
                                                          "RandomFour", "RandomFive"};
    std::vector<std::string> wrong;
    if (!save.HasKey("One")) return wrong;  // killed before the first save
    const auto isBuild = save.ReadBoolArray("IsBuild", {});
    int placed = 0;
    for (size_t r = 0; r < 5; ++r) {
        auto all = save.ReadIntList(kPool[r], {});
        const auto offer = save.ReadIntList(kOffer[r], {});
        const auto room = save.ReadIntList(kPlaced[r], {});
        placed += int(room.size());
        const bool complete = all.empty() && offer.empty();
        all.insert(all.end(), offer.begin(), offer.end());
        all.insert(all.end(), room.begin(), room.end());
        std::sort(all.begin(), all.end());
        std::vector<int> expected(size_t(rules::kRoomPieces[r]));
        std::iota(expected.begin(), expected.end(), 1);
        if (all != expected)
            wrong.push_back(fmt::format("room {}: its lists do not share out its pieces", r + 1));
        if (offer.size() > 2)
            wrong.push_back(fmt::format("room {}: {} pieces on offer", r + 1, offer.size()));
        if (isBuild.size() != 5 || isBuild[r] != complete)
            wrong.push_back(fmt::format("room {}: \"IsBuild\" disagrees with the lists", r + 1));
    }
    if (prefs.HasKey("PaidPieces") && prefs.GetInt("PaidPieces") != placed)
        wrong.push_back(fmt::format("{} pieces placed, {} paid for", placed, prefs.GetInt("PaidPieces")));
    return wrong;
}

TEST(GameCrash, EveryKillLeavesBothStoresWholeAndConsistent) {
    TempDir dir;
    const int kills = KillsWanted();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // Most kills while the game plays; one in five early, while it opens the files and starts.
    std::uniform_int_distribution<int> earlyMs(0, 150), laterMs(150, 900), pick(0, 4);
    std::vector<std::string> failures;
    std::uintmax_t largestLog = 0;
    int level = 0, illustrations = 0, coin = 0;
    const auto began = Steady::now();
    for (int round = 0; round < kills && failures.size() < 10; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Straight to the descriptors: the streams still hold this test's buffered output.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string data = dir.Path().string();
            execl(STACKNEST_GAME, STACKNEST_GAME, "--headless", "--data-dir", data.c_str(), "--time-scale",
                  "100", "--seconds", "100000000", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The first round lets the game get as far as its first save, however slowly it starts (a
        // sanitizer build on a busy machine), so the later kills find stores to break.
        if (round == 0) {
            const auto giveUp = Steady::now() + std::chrono::seconds(30);
            while (!std::filesystem::exists(dir / "save.db") && Steady::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(pick(random) == 0 ? earlyMs(random) : laterMs(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            failures.push_back(
                fmt::format("round {}: the game stopped by itself (status {})", round, status));
            continue;
        }
        largestLog = std::max({largestLog, SizeOr0(dir / "save.db-wal"), SizeOr0(dir / "prefs.db-wal")});
        for (const char* file : {"prefs.db", "save.db"}) {
            if (!std::filesystem::exists(dir / file)) continue;
            if (const std::string check = Check(dir / file); check != "ok")
                failures.push_back(fmt::format("round {}: {} integrity_check: {}", round, file, check));
        }
        LogCapture log;
        {
            SqliteOptions reader;
            reader.checkpointAfterCommits = 0;
            reader.checkpointInterval = std::chrono::milliseconds(0);
            PreferenceStore prefs(SqliteBackend::Open(dir / "prefs.db", reader));
            SaveStore save(SqliteBackend::Open(dir / "save.db", reader));
            for (const std::string& w : Invariants(save, prefs))
                failures.push_back(fmt::format("round {}: {}", round, w));
            // Nothing is earned or spent without a player: the balance stands still.
            const int nowCoin = prefs.GetInt("Coin", 0);
            if (nowCoin != coin)
                failures.push_back(
                    fmt::format("round {}: \"Coin\" went from {} to {}", round, coin, nowCoin));
            const int nowLevel = save.ReadInt("Level", 0),
                      nowIllustrations = prefs.GetInt("Illustrations", 0);
            if (nowLevel < level || nowIllustrations < illustrations)
                failures.push_back(fmt::format("round {}: a count went backwards", round));
            level = nowLevel, illustrations = nowIllustrations, coin = nowCoin;
        }
        for (const std::string& line : log.Lines())
            failures.push_back(fmt::format("round {}: logged: {}", round, line));
        if (!dir.FilesStartingWith("prefs.db.corrupt").empty() ||
            !dir.FilesStartingWith("save.db.corrupt").empty())
            failures.push_back(fmt::format("round {}: a store was moved aside as damaged", round));
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - began).count();
    fmt::print("game crash test: {} kills, {} failures, {:.1f} s, largest log {} KiB, seed {}\n", kills,
               failures.size(), seconds, largestLog / 1024, seed);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db")) << "the game never got as far as saving";
}

}  // namespace
}  // namespace sn::test
