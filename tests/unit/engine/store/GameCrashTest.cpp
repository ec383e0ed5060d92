#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <numeric>
#include <random>
#include <set>

#include "TestPaths.h"
#include "rules/Catalogue.h"
#include "rules/LevelFile.h"
#include "rules/PlayState.h"
#include "rules/SaveStart.h"
#include "state/Clock.h"
#include "unit/engine/store/CrashChild.h"
#include "unit/engine/store/StoreTestSupport.h"

// The real game, headless at a fast time scale with its home bot buying pieces and collecting
// income, or at the normal pace with its level bot winning levels, killed with SIGKILL at random
// moments (many in the second between a level's payout and the move to the next): after every kill
// both files pass integrity_check and open without a log line, every room's lists share out its
// pieces, the coins are what the rooms and the levels paid out less what the pieces placed cost (once
// a purchase, collection or win cut short between the two files is finished, as the next start does),
// no level is paid twice, and nothing the game only ever adds to went backwards; the next round's
// game must get as far as its home again. Once every room is furnished the next round starts on a
// fresh store. ctest runs a short round; bench/crash.sh runs it with STACKNEST_GAME_KILLS=1000.
namespace sn::test {
namespace {

using Steady = std::chrono::steady_clock;

// The balance each fresh store starts with: the bot buys at full price and never runs short.
constexpr int kSeedCoins = 1'000'000;
constexpr auto kReadyTimeout = std::chrono::seconds(60);

SqliteOptions ReaderOptions() {
    SqliteOptions reader;
    reader.checkpointAfterCommits = 0;
    reader.checkpointInterval = std::chrono::milliseconds(0);
    return reader;
}

// A player past the guide with every room open, signed in for the day, and coins to spend.
void SeedStore(const std::filesystem::path& dir) {
    for (const char* file :
         {"prefs.db", "prefs.db-wal", "prefs.db-shm", "save.db", "save.db-wal", "save.db-shm"})
        std::filesystem::remove(dir / file);
    PreferenceStore prefs(SqliteBackend::Open(dir / "prefs.db", ReaderOptions()));
    prefs.Begin();
    prefs.SetInt("Coin", kSeedCoins);
    prefs.SetInt("Novice", 1);
    prefs.SetInt("Illustrations", 4);
    prefs.SetString("signInTime", Clock::FormatUtcDate(Clock::System().Now()));
    prefs.Commit();
    // Every room's income comes due at once, so the first round has one to collect.
    SaveStore save(SqliteBackend::Open(dir / "save.db", ReaderOptions()));
    save.WriteFloatArray("Times", std::vector<float>(5, 1.0f));
}

// What the stores hold that only ever grows, per fresh store.
struct Grown {
    std::array<size_t, 5> placed{};
    std::array<int, 5> income{};
    int collected = 0, level = 0;
};

// The level count as the next start leaves it: a win paid but not yet moved on from is moved on.
int SettledLevel(const SaveStore& save, const PreferenceStore& prefs) {
    return prefs.HasKey("WonLevel") ? prefs.GetInt("WonTitle", 0) + 1 : save.ReadInt("Level", 0);
}

constexpr std::array<const char*, 5> kPool = {"One", "Two", "Three", "Four", "Five"};
constexpr std::array<const char*, 5> kPlaced = {"OneRoom", "TwoRoom", "ThreeRoom", "FourRoom", "FiveRoom"};
constexpr std::array<const char*, 5> kOffer = {"RandomOne", "RandomTwo", "RandomThree", "RandomFour",
                                               "RandomFive"};

// What one look at the stores found wrong, if anything; grown is moved on to what they hold now.
std::vector<std::string> Invariants(const SaveStore& save, const PreferenceStore& prefs,
                                    const rules::Catalogue& catalogue, Grown& grown) {
    std::vector<std::string> wrong;
    if (!save.HasKey("One")) return wrong;  // killed before the first save
    const auto isBuild = save.ReadBoolArray("IsBuild", {});
    const auto income = save.ReadIntArray("Income", {});
    int placed = 0;
    long long spent = 0;
    Grown now;
    for (size_t r = 0; r < 5; ++r) {
        auto all = save.ReadIntList(kPool[r], {});
        const auto offer = save.ReadIntList(kOffer[r], {});
        const auto room = save.ReadIntList(kPlaced[r], {});
        placed += int(room.size());
        now.placed[r] = room.size();
        now.income[r] = r < income.size() ? income[r] : 0;
        for (int f : room)
            if (f >= 1 && size_t(f) <= catalogue.currentPrice[r].size())
                spent += catalogue.currentPrice[r][size_t(f - 1)];
        const bool complete = all.empty() && offer.empty();
        all.insert(all.end(), offer.begin(), offer.end());
        all.insert(all.end(), room.begin(), room.end());
        std::sort(all.begin(), all.end());
        std::vector<int> expected(static_cast<size_t>(rules::kRoomPieces[r]));
        std::iota(expected.begin(), expected.end(), 1);
        if (all != expected)
            wrong.push_back(fmt::format("room {}: its lists do not share out its pieces", r + 1));
        if (offer.size() > 2)
            wrong.push_back(fmt::format("room {}: {} pieces on offer", r + 1, offer.size()));
        if (isBuild.size() != 5 || isBuild[r] != complete)
            wrong.push_back(fmt::format("room {}: \"IsBuild\" disagrees with the lists", r + 1));
        if (now.income[r] != rules::SaveStart::Shipped().income[r] + 2 * int(room.size()))
            wrong.push_back(
                fmt::format("room {}: income {} with {} pieces placed", r + 1, now.income[r], room.size()));
    }
    // A purchase or a collection the kill cut short between the files, as the next start finishes it.
    long long coins = prefs.GetInt("Coin", 0);
    const int paidPieces = prefs.GetInt("PaidPieces", placed);
    if (paidPieces == placed - 1)
        coins -= save.ReadInt("PiecePrice", 0);
    else if (paidPieces != placed)
        wrong.push_back(fmt::format("{} pieces placed, {} paid for", placed, paidPieces));
    now.collected = save.ReadInt("Collected", 0);
    const int collectedPaid = prefs.GetInt("CollectedPaid", now.collected);
    if (collectedPaid > now.collected)
        wrong.push_back(fmt::format("{} coins of income paid, {} collected", collectedPaid, now.collected));
    coins += now.collected - collectedPaid;
    if (paidPieces == placed - 1 && collectedPaid != now.collected)
        wrong.push_back("a purchase and a collection both cut short");
    // Every coin is the seed, a room's payout or a level's, and every piece placed was paid for at
    // full price.
    const long long ledger = kSeedCoins + (long long)now.collected + prefs.GetInt("WonCoins", 0) - spent;
    if (coins != ledger)
        wrong.push_back(
            fmt::format("{} coins, where the seed, the income collected, the levels won and the pieces "
                        "bought make {}",
                        coins, ledger));
    now.level = SettledLevel(save, prefs);
    for (size_t r = 0; r < 5; ++r)
        if (now.placed[r] < grown.placed[r] || now.income[r] < grown.income[r])
            wrong.push_back(fmt::format("room {}: its pieces or income went backwards", r + 1));
    if (now.collected < grown.collected || now.level < grown.level)
        wrong.push_back("the income collected or the level went backwards");
    grown = now;
    return wrong;
}

// Where a round's game writes its log: in the test's folder, beside (not in) the data folder.
std::string LogPath(const std::string& data) {
    return data + ".game.log";
}

// What a round's log says went wrong: from a sanitizer's report its first lines, else the last lines.
std::string LogTail(const std::string& data) {
    std::ifstream in(LogPath(data));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    size_t from = lines.size() > 8 ? lines.size() - 8 : 0, to = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("Sanitizer") != std::string::npos ||
            lines[i].find("runtime error") != std::string::npos) {
            from = i;
            to = std::min(lines.size(), i + 24);
            break;
        }
    std::string tail;
    for (size_t i = from; i < to; ++i) tail += "\n    " + lines[i];
    return tail;
}

// The game with its home bot (or its level bot, playing at the normal pace so that a kill can land
// in the second between a level's payout and the move to the next), reporting on the pipe.
std::function<void(int)> Game(const std::string& data, bool levels = false) {
    return [data, levels](int report) {
        // Straight to the descriptors: the streams still hold this test's buffered output. The log
        // goes beside the stores, for a round that goes wrong to show.
        const int log = open(LogPath(data).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(report, 1);
        dup2(log, 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (levels)
            execl(STACKNEST_GAME, STACKNEST_GAME, "--headless", "--data-dir", data.c_str(), "--autoplay",
                  "100000", static_cast<char*>(nullptr));
        else
            execl(STACKNEST_GAME, STACKNEST_GAME, "--headless", "--data-dir", data.c_str(), "--time-scale",
                  "300", "--seconds", "100000000", "--autoplay-home", "100", static_cast<char*>(nullptr));
        _exit(127);
    };
}

bool ReachesHome(CrashChild& game) {
    return game.ReadUntil(Steady::now() + kReadyTimeout, [](const std::string& out) {
        return out.find("home ready\n") != std::string::npos;
    });
}

size_t CountLines(const std::string& out, std::string_view start) {
    size_t n = 0;
    for (size_t at = 0; (at = out.find(start, at)) != std::string::npos; at += start.size())
        n += at == 0 || out[at - 1] == '\n';
    return n;
}

TEST(GameCrash, EveryKillLeavesBothStoresWholeAndConsistent) {
    TempDir dir;
    const int kills = KillsWanted("STACKNEST_GAME_KILLS", 24);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    rules::Catalogue catalogue;
    rules::ReadCatalogue(test::SourcePath("assets/catalogue.json"), rules::ReadMode::Lenient, catalogue);
    // Most kills land among the bot's purchases and collections: after a random number of them, as the
    // game reports them, and a little more, so that neither a slow machine nor a fast build can move
    // them out of the home. One in five is counted from the fork, while the game opens the files,
    // repairs and settles.
    std::uniform_int_distribution<int> earlyMs(0, 150), afterSteps(0, 6), laterMs(0, 40), pick(0, 4),
        winMs(0, 60);
    std::vector<std::string> failures;
    std::uintmax_t largestLog = 0;
    size_t purchases = 0, collections = 0, levelsWon = 0, winSecondKills = 0;
    std::set<int> titlesPaid;  // the level counts the level bot was paid for, per fresh store
    Grown grown;
    bool furnished = false, fresh = false;
    int stores = 0, finished = 0;
    const auto began = Steady::now();
    const std::string data = dir.Path().string();
    for (int round = 0; round < kills && failures.size() < 10; ++round) {
        if (round == 0 || furnished) {
            SeedStore(dir.Path());
            grown = {};
            titlesPaid.clear();
            fresh = true;
            ++stores;
        }
        // One in five rounds is killed early, two in five in the level bot's play.
        const int roll = pick(random);
        const bool early = roll == 0 && !fresh, levels = (roll == 1 || roll == 2) && !fresh;
        CrashChild game(Game(data, levels));
        if (levels) {
            // After one or two levels are paid, within about the second before the next one loads.
            const size_t wins = size_t(1 + roll % 2);
            if (!game.ReadUntil(Steady::now() + kReadyTimeout,
                                [wins](const std::string& out) { return CountLines(out, "level ") >= wins; }))
                failures.push_back(
                    fmt::format("round {}: the game won no level in {} s", round, kReadyTimeout.count()));
            game.ReadUntil(Steady::now() + std::chrono::milliseconds(winMs(random)));
        } else if (fresh) {
            // However slow the machine, each store sees a collection and a purchase before its first kill.
            if (!game.ReadUntil(Steady::now() + kReadyTimeout, [](const std::string& out) {
                    return out.find("\nbought ") != std::string::npos;
                }))
                failures.push_back(
                    fmt::format("round {}: the game bought nothing in {} s", round, kReadyTimeout.count()));
        } else if (!early && !ReachesHome(game)) {
            failures.push_back(fmt::format("round {}: the game did not reach its home in {} s", round,
                                           kReadyTimeout.count()));
        } else if (!early) {
            // A store furnished meanwhile ends the bot, and the wait with it.
            const size_t steps = size_t(afterSteps(random));
            game.ReadUntil(Steady::now() + kReadyTimeout, [steps](const std::string& out) {
                return CountLines(out, "bought ") + CountLines(out, "collected ") >= steps;
            });
        }
        fresh = false;
        if (!levels)
            game.ReadUntil(Steady::now() +
                           std::chrono::milliseconds(early ? earlyMs(random) : laterMs(random)));
        const bool killed = game.Kill();
        // A level is played again only when it was never paid: each paid one is a new level count.
        for (size_t at = 0; (at = game.Output().find("level ", at)) != std::string::npos; at += 6) {
            if (at != 0 && game.Output()[at - 1] != '\n') continue;
            const int title = std::atoi(game.Output().c_str() + at + 6);
            if (!titlesPaid.insert(title).second)
                failures.push_back(fmt::format("round {}: level {} was played and paid again", round, title));
            ++levelsWon;
        }
        purchases += CountLines(game.Output(), "bought ");
        collections += CountLines(game.Output(), "collected ");
        largestLog = std::max({largestLog, SizeOr0(dir / "save.db-wal"), SizeOr0(dir / "prefs.db-wal")});
        for (const char* file : {"prefs.db", "save.db"}) {
            if (!std::filesystem::exists(dir / file)) continue;
            if (const std::string check = IntegrityCheck(dir / file, SQLITE_OPEN_READONLY); check != "ok")
                failures.push_back(fmt::format("round {}: {} integrity_check: {}", round, file, check));
        }
        LogCapture log;
        {
            PreferenceStore prefs(SqliteBackend::Open(dir / "prefs.db", ReaderOptions()));
            SaveStore save(SqliteBackend::Open(dir / "save.db", ReaderOptions()));
            for (const std::string& w : Invariants(save, prefs, catalogue, grown))
                failures.push_back(fmt::format("round {}: {}", round, w));
            winSecondKills += prefs.HasKey("WonLevel");
            if (!titlesPaid.empty() && SettledLevel(save, prefs) <= *titlesPaid.rbegin())
                failures.push_back(fmt::format("round {}: level {} was paid, the count is {}", round,
                                               *titlesPaid.rbegin(), SettledLevel(save, prefs)));
            const auto isBuild = save.ReadBoolArray("IsBuild", {});
            furnished = !isBuild.empty() && std::find(isBuild.begin(), isBuild.end(), false) == isBuild.end();
        }
        // The bot stops by itself only once every room is furnished.
        finished += !killed;
        if (!killed && !(furnished && game.Status() == 0))
            failures.push_back(
                fmt::format("round {}: the game ({}) stopped by itself (status {}); its log ends:{}", round,
                            levels ? "levels" : "home", game.Status(), LogTail(data)));
        for (const std::string& line : log.Lines())
            failures.push_back(fmt::format("round {}: logged: {}", round, line));
        if (!dir.FilesStartingWith("prefs.db.corrupt").empty() ||
            !dir.FilesStartingWith("save.db.corrupt").empty())
            failures.push_back(fmt::format("round {}: a store was moved aside as damaged", round));
    }
    // The last kill too leaves a game that starts.
    {
        CrashChild game(Game(data));
        if (!ReachesHome(game)) failures.push_back("after the last kill the game did not reach its home");
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - began).count();
    fmt::print(
        "game crash test: {} kills, {} failures, {:.1f} s, largest log {} KiB, {} purchases and {} "
        "collections seen, {} levels won, {} kills between a level's payout and its move on, {} stores "
        "furnished from fresh ({} rounds ended by the bot), seed {}\n",
        kills - finished, failures.size(), seconds, largestLog / 1024, purchases, collections, levelsWon,
        winSecondKills, stores, finished, seed);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db")) << "the game never got as far as saving";
    // The kills landed among purchases and collections, not only in a quiet home.
    EXPECT_GT(purchases, 0u);
    EXPECT_GT(collections, 0u);
    EXPECT_GT(levelsWon, 0u);
    std::filesystem::remove(LogPath(data));
}

// The game with its level bot, killed at random moments while it plays: the level in progress
// ("Board") is each time absent or a whole board of the level being played, and the next start
// plays on from it (the bot solves the board it finds), so the rounds together win level after level.
std::function<void(int)> LevelBot(const std::string& data) {
    return [data](int report) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(report, 1);
        dup2(null, 2);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(STACKNEST_GAME, STACKNEST_GAME, "--headless", "--data-dir", data.c_str(), "--time-scale", "20",
              "--seconds", "100000000", "--autoplay", "1000", static_cast<char*>(nullptr));
        _exit(127);
    };
}

TEST(GameCrash, EveryKillMidLevelLeavesTheBoardBeforeOrAfterAMove) {
    TempDir dir;
    const int kills = std::max(8, KillsWanted("STACKNEST_GAME_KILLS", 24) / 3);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> afterMoves(1, 12), laterMs(0, 30);
    const std::string levels = test::SourcePath("assets/levels");
    SeedStore(dir.Path());
    std::vector<std::string> failures;
    size_t moves = 0, boards = 0, resumed = 0, finishedAfterResume = 0;
    // The bot plays shortest wins, so a board it comes back to after m moves needs the level's
    // optimum less m: what its next level line says, if the next round gets that far.
    int expectTemplate = 0, expectMoves = 0;
    const std::string data = dir.Path().string();
    for (int round = 0; round < kills && failures.size() < 10; ++round) {
        CrashChild game(LevelBot(data));
        const size_t wanted = size_t(afterMoves(random));
        if (!game.ReadUntil(Steady::now() + kReadyTimeout,
                            [wanted](const std::string& out) { return CountLines(out, "move ") >= wanted; }))
            failures.push_back(fmt::format("round {}: the bot made no {} moves in {} s", round, wanted,
                                           kReadyTimeout.count()));
        game.ReadUntil(Steady::now() + std::chrono::milliseconds(laterMs(random)));
        game.Kill();
        moves += CountLines(game.Output(), "move ");
        if (expectTemplate > 0) {
            int level = 0, templ = 0, made = 0, coins = 0;
            const size_t at = game.Output().find("level ");
            if (at != std::string::npos &&
                std::sscanf(game.Output().c_str() + at, "level %d template %d moves %d coins %d", &level,
                            &templ, &made, &coins) == 4 &&
                templ == expectTemplate) {
                ++finishedAfterResume;
                if (made != expectMoves)
                    failures.push_back(
                        fmt::format("round {}: level {} took {} moves after coming back, not {}", round,
                                    templ, made, expectMoves));
            }
        }
        expectTemplate = 0;
        if (const std::string check = IntegrityCheck(dir / "save.db", SQLITE_OPEN_READONLY); check != "ok")
            failures.push_back(fmt::format("round {}: save.db integrity_check: {}", round, check));
        PreferenceStore prefs(SqliteBackend::Open(dir / "prefs.db", ReaderOptions()));
        SaveStore save(SqliteBackend::Open(dir / "save.db", ReaderOptions()));
        if (!save.HasKey("Board")) continue;
        ++boards;
        const int level = prefs.GetInt("nowLevel", 1);
        rules::LevelFile file;
        rules::Deal start;
        rules::PlayState board;
        rules::Status status = rules::ReadPackLevel(levels, level, rules::ReadMode::Lenient, file);
        if (status.Ok()) status = rules::LevelDeal(file, start);
        if (status.Ok()) status = rules::DecodePlayState(save.ReadIntList("Board", {}), board);
        if (status.Ok()) status = rules::FitsLevel(board, level, start, file.winNum, 11);
        if (!status.Ok())
            failures.push_back(
                fmt::format("round {}: the stored board of level {}: {}", round, level, status.Error()));
        resumed += board.moves > 0;
        if (status.Ok()) expectTemplate = level, expectMoves = file.optimalMoves - board.moves;
    }
    fmt::print(
        "mid-level kills: {} kills, {} moves seen, {} boards left stored, {} with moves made, {} levels "
        "finished from a stored board, seed {}\n",
        kills, moves, boards, resumed, finishedAfterResume, seed);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_GT(boards, 0u);
}

}  // namespace
}  // namespace sn::test
