#include "app/Runner.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/Session.h"
#include "engine/core/Log.h"

namespace sn::app {

std::string AssetsDir() {
    // The build puts data and artwork together in <build>/assets; the program sits in <build>/src/app.
    if (const char* env = std::getenv("STACKNEST_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the path set at build time is used.
    if (!ec) {
        // Climbs from the program's folder, so the nearest match wins; the root itself is not
        // tried.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "assets" / "catalogue.json", ec))
                return (dir / "assets").string();
    }
    return STACKNEST_SOURCE_ASSETS;
}

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

int Run(const Options& options, Platform& platform, AudioMixer* mixer) {
    // A window hears of these as a quit from its event queue; a headless run has no window, so an
    // interrupt or a termination ends it here as a quit does, with the quit save. Set over whatever
    // the process started with: a job started in the background by a script starts with SIGINT
    // ignored.
    if (options.headless) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
    Session session(options, platform, mixer);
    if (!session.Start()) return 1;
    while (!stopSignal && session.Step()) {
    }
    if (stopSignal) {
        LogInfoF("stopped by {}; saving as on quit", strsignal(stopSignal));
        return session.Finish(true);
    }
    return session.Finish();
}

}  // namespace sn::app
