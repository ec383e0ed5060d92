#include <fcntl.h>
#include <signal.h>

#include <chrono>

#include "unit/engine/store/CrashChild.h"
#include "unit/engine/store/StoreTestSupport.h"

// A headless run told to stop by SIGINT or SIGTERM ends as a quit does: the quit save, both files
// closed (their logs folded in and removed), a clean exit. SIGINT starts ignored, as it is for a
// job a script starts in the background.
namespace sn::test {
namespace {

TEST(GameSignal, InterruptAndTerminateEndAHeadlessRunWithTheQuitSave) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        const std::string data = dir.Path().string();
        CrashChild game([&data](int report) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(report, 1);
            dup2(null, 2);
            ::signal(SIGINT, SIG_IGN);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(STACKNEST_GAME, STACKNEST_GAME, "--headless", "--data-dir", data.c_str(), "--seconds",
                  "100000000", "--autoplay-home", "1000", static_cast<char*>(nullptr));
            _exit(127);
        });
        ASSERT_TRUE(game.ReadUntil(
            CrashChild::Clock::now() + std::chrono::seconds(60),
            [](const std::string& out) { return out.find("home ready\n") != std::string::npos; }));
        ASSERT_TRUE(game.SignalAndWait(signal, std::chrono::seconds(30))) << "the run did not end";
        EXPECT_TRUE(WIFEXITED(game.Status()) && WEXITSTATUS(game.Status()) == 0) << game.Status();
        for (const char* log : {"prefs.db-wal", "save.db-wal"})
            EXPECT_FALSE(std::filesystem::exists(dir / log)) << log << ": the stores were not closed";
        LogCapture lines;
        PreferenceStore prefs(OpenFile(dir / "prefs.db"));
        EXPECT_TRUE(prefs.HasKey("LastTime"));
        EXPECT_TRUE(lines.Lines().empty());
    }
}

}  // namespace
}  // namespace sn::test
