#include "app/Session.h"

#include "app/Runner.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/DataDir.h"

namespace sn::app {

Session::Session(const Options& options, Platform& platform, AudioMixer* mixer)
    : options_(options), platform_(platform), mixer_(mixer), engine_(std::make_unique<Engine>()) {}

Session::~Session() = default;

bool Session::Start() {
    Engine& engine = *engine_;
    engine.app.dataDir = options_.dataDir;
    if (!options_.dataDir.empty()) DataDir::Set(options_.dataDir);
    engine.app.assetsDir = AssetsDir();
    // The game's players play into the mixer the audio device pulls from.
    if (mixer_) engine.UseMixer(mixer_);
    engine.time.SetTimeScale(options_.timeScale);
    if (!platform_.Init(engine)) {
        LogError("the platform could not start");
        finished_ = true;
        return false;
    }
    content::ContentOptions co;
    co.level = options_.level;
    co.demo = options_.demo;
    co.mixer = mixer_;
    content::Register(engine, co);
    if (!content::Start(engine, co)) {
        LogError("no scene to start");
        platform_.Shutdown(engine);
        finished_ = true;
        return false;
    }
    return true;
}

bool Session::Step() {
    Engine& engine = *engine_;
    if (finished_ || engine.app.quitRequested) return false;
    if (options_.frames && frames_ >= *options_.frames) return false;
    if (options_.seconds && engine.time.GameTime() + 1e-9 >= *options_.seconds) return false;
    platform_.PumpEvents(engine);
    if (engine.app.quitRequested) return false;
    engine.Frame(platform_.FrameSeconds(engine));
    platform_.Present(engine);
    ++frames_;
    return true;
}

int Session::Finish() {
    if (finished_) return 0;
    finished_ = true;
    Engine& engine = *engine_;
    if (!options_.screenshot.empty() && !platform_.Screenshot(engine, options_.screenshot))
        LogWarnF("could not write the screenshot {}", options_.screenshot);
    // Stopping after a set run saves exactly as quitting does.
    if (!engine.app.quitRequested) engine.Quit();
    engine.Shutdown();
    platform_.Shutdown(engine);
    return 0;
}

}  // namespace sn::app
