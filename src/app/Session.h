#pragma once
#include <memory>

#include "app/Options.h"

namespace sn {
class Engine;
class Platform;
class AudioMixer;
class FrameSession;
}  // namespace sn

namespace sn::app {
class Autoplay;
class AutoplayHome;
class Monkey;
}  // namespace sn::app

namespace sn::app {

// One run of the game on a platform, advanced a frame at a time: the desktop loops over Step,
// the browser calls it from its animation frames.
class Session {
  public:
    // mixer: what the platform's audio device plays, if it has one.
    Session(const Options& options, Platform& platform, AudioMixer* mixer = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the platform and the first scene; false (logged) when either cannot.
    bool Start();
    // One frame: events, the engine's frame, then drawing and showing it. False once the run is over (quit,
    // or the asked-for frames or seconds have passed); the frame that would follow is not run.
    bool Step();
    // Writes the asked-for screenshot, saves as on quit and shuts down. Returns the exit status: not
    // 0 when the screenshot could not be written or a bot did not finish its run (unless the run was
    // stopped from outside, by a signal).
    int Finish(bool stoppedFromOutside = false);

    Engine& GetEngine() { return *engine_; }
    long Frames() const { return frameCount_; }
    // The bot of --autoplay; nullptr without it.
    const Autoplay* GetAutoplay() const { return autoplay_.get(); }
    // The bot of --autoplay-home; nullptr without it.
    const AutoplayHome* GetAutoplayHome() const { return autoplayHome_.get(); }
    // The bot of --monkey; nullptr without it.
    const Monkey* GetMonkey() const { return monkey_.get(); }

  private:
    Options options_;
    AudioMixer* mixer_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FrameSession> frames_;
    std::unique_ptr<Autoplay> autoplay_;
    std::unique_ptr<AutoplayHome> autoplayHome_;
    std::unique_ptr<Monkey> monkey_;
    long frameCount_ = 0;
    bool finished_ = false;
};

}  // namespace sn::app
