#include "app/Runner.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/DataDir.h"

namespace sn::app {

std::string AssetsDir() {
    // The build puts data and artwork together in <build>/assets; the program sits in <build>/src/app.
    if (const char* env = std::getenv("STACKNEST_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "assets" / "catalogue.json", ec)) return (dir / "assets").string();
    }
    return STACKNEST_SOURCE_ASSETS;
}

int Run(const Options& options, Platform& platform) {
    Engine engine;
    engine.app.dataDir = options.dataDir;
    if (!options.dataDir.empty()) DataDir::Set(options.dataDir);
    engine.app.assetsDir = AssetsDir();
    engine.time.SetTimeScale(options.timeScale);
    if (!platform.Init(engine)) {
        LogError("the platform could not start");
        return 1;
    }
    content::ContentOptions co;
    co.level = options.level;
    co.demo = options.demo;
    content::Register(engine, co);
    if (!content::Start(engine, co)) {
        LogError("no scene to start");
        platform.Shutdown(engine);
        return 1;
    }
    const double stopAt = options.seconds ? *options.seconds : -1.0;
    long frames = 0;
    while (!engine.app.quitRequested) {
        if (options.frames && frames >= *options.frames) break;
        if (stopAt >= 0.0 && engine.time.GameTime() + 1e-9 >= stopAt) break;
        platform.PumpEvents(engine);
        if (engine.app.quitRequested) break;
        engine.Frame(platform.FrameSeconds(engine));
        platform.Present(engine);
        ++frames;
    }
    if (!options.screenshot.empty() && !platform.Screenshot(engine, options.screenshot))
        LogWarnF("could not write the screenshot {}", options.screenshot);
    // Stopping after a set run saves exactly as quitting does.
    if (!engine.app.quitRequested) engine.Quit();
    engine.Shutdown();
    platform.Shutdown(engine);
    return 0;
}

}  // namespace sn::app
