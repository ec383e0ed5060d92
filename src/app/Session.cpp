#include "app/Session.h"

#include <fmt/format.h>

#include "app/Autoplay.h"
#include "app/AutoplayHome.h"
#include "app/Monkey.h"
#include "app/Runner.h"
#include "content/Content.h"
#include "engine/Engine.h"
#include "engine/adsdk/AdSimulator.h"
#include "engine/core/Log.h"
#include "engine/frame/FrameSession.h"
#include "engine/store/DataDir.h"
#include "state/Clock.h"

namespace sn::app {

Session::Session(const Options& options, Platform& platform, AudioMixer* mixer)
    : options_(options),
      mixer_(mixer),
      engine_(std::make_unique<Engine>()),
      frames_(std::make_unique<FrameSession>(*engine_, platform)) {}

Session::~Session() = default;

bool Session::Start() {
    Engine& engine = *engine_;
    if (!options_.dataDir.empty()) DataDir::Set(options_.dataDir);
    engine.app.assetsDir = AssetsDir();
    // The game's players play into the mixer the audio device pulls from.
    if (mixer_) engine.UseMixer(mixer_);
    engine.time.SetTimeScale(options_.timeScale);
    // Headless runs have a simulated viewer; in a window the player taps skip or close.
    AdKnobs ads = options_.ads;
    // The autoplay watches its ads to the end by itself, in a window too.
    if (!options_.headless && !ads.watchSet && !options_.autoplay && !options_.autoplayHome)
        ads.watch = AdKnobs::Viewer::Player;
    engine.SetAdNetwork(std::make_unique<AdSimulator>(engine, ads));
    // Kept with the player's data: a later start links the shaders instead of compiling them.
    frames_->SetProgramCache((DataDir::Get() / "shader-programs.bin").string());
    if (!frames_->Start()) {
        LogError("the platform could not start");
        finished_ = true;
        return false;
    }
    content::ContentOptions co;
    co.level = options_.level;
    co.demo = options_.demo;
    co.mixer = mixer_;
    if (options_.monkey) {
        // A wall clock on game time from an hour before a universal-time midnight: the sign-in's new
        // day comes within every run of more than an hour, whenever it runs.
        const std::int64_t start = Clock::FromCivil(2026, 12, 31, 23, 0, 0);
        co.clock.utcTicks = [&engine, start] {
            return start + std::int64_t(engine.time.GameTime() * double(Clock::kTicksPerSecond));
        };
    }
    content::Register(engine, co);
    if (!content::Start(engine, co)) {
        LogError("no scene to start");
        frames_->Shutdown();
        finished_ = true;
        return false;
    }
    // Headless, the bot taps about as fast as the game takes taps; in a window at a pace one can follow.
    if (options_.autoplay)
        autoplay_ = std::make_unique<Autoplay>(engine, *options_.autoplay, options_.headless ? 0.05 : 0.3);
    if (options_.monkey) {
        // The game's own draws follow the seed too, so a finding replays.
        engine.random.Seed(options_.seed);
        monkey_ = std::make_unique<Monkey>(engine, options_.seed, options_.headless ? 1.0 / 30.0 : 0.3);
    }
    if (options_.autoplayHome)
        autoplayHome_ =
            std::make_unique<AutoplayHome>(engine, *options_.autoplayHome, options_.headless ? 0.05 : 0.3);
    return true;
}

bool Session::Step() {
    Engine& engine = *engine_;
    if (finished_ || engine.app.quitRequested) return false;
    if (options_.frames && frameCount_ >= *options_.frames) return false;
    if (options_.seconds && engine.time.GameTime() + 1e-9 >= *options_.seconds) return false;
    if (autoplay_) {
        autoplay_->BeforeFrame();
        if (autoplay_->Done() || autoplay_->Failed()) return false;
    }
    if (autoplayHome_) {
        autoplayHome_->BeforeFrame();
        if (autoplayHome_->Done() || autoplayHome_->Failed()) return false;
    }
    if (monkey_) {
        if (engine.time.GameTime() >= *options_.monkey) return false;
        monkey_->BeforeFrame();
        if (monkey_->Failed()) return false;
    }
    if (!frames_->Step()) return false;
    ++frameCount_;
    return true;
}

int Session::Finish(bool stoppedFromOutside) {
    if (finished_) return 0;
    finished_ = true;
    Engine& engine = *engine_;
    int status = 0;
    if (!options_.screenshot.empty() && !frames_->Screenshot(options_.screenshot)) {
        LogErrorF("could not write the screenshot {}", options_.screenshot);
        status = 1;
    }
    if (autoplay_ && !autoplay_->Done() && !stoppedFromOutside) {
        LogErrorF("autoplay won {} of {} levels", autoplay_->Won(), *options_.autoplay);
        status = 1;
    }
    if (autoplayHome_ && !autoplayHome_->Done() && !stoppedFromOutside) {
        LogErrorF("autoplay-home bought {} pieces and collected {} incomes, and did not finish",
                  autoplayHome_->Bought(), autoplayHome_->Collected());
        status = 1;
    }
    if (monkey_) {
        fmt::print("{}\n", monkey_->Summary());
        if (monkey_->Failed()) status = 1;
    }
    // Stopping after a set run saves exactly as quitting does.
    if (!engine.app.quitRequested) engine.Quit();
    engine.Shutdown();
    frames_->Shutdown();
    return status;
}

}  // namespace sn::app
