/*
 * Finds the assets folder and takes one Session from start to finish; a failed start gives status
 * 1 and skips Finish.
 */
#include "app/Runner.h"

#include <cstdlib>
#include <filesystem>

#include "app/Session.h"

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

int Run(const Options& options, Platform& platform, AudioMixer* mixer) {
    Session session(options, platform, mixer);
    if (!session.Start()) return 1;
    while (session.Step()) {
    }
    return session.Finish();
}

}  // namespace sn::app
