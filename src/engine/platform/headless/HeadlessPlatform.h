#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace sn {

// No window: a virtual clock stepping exactly 1/60 s per frame and input scripted by frame.
class HeadlessPlatform : public Platform {
  public:
    static constexpr double kFrame = 1.0 / 60.0;
    bool Init(Engine& engine) override;
    double FrameSeconds(Engine&) override { return kFrame; }
    void PumpEvents(Engine& engine) override;

    // Runs fn before the given frame's events are taken (frame numbers count from 1).
    void At(uint64_t frame, std::function<void(Engine&)> fn);

  private:
    struct Scripted {
        uint64_t frame;
        std::function<void(Engine&)> fn;
    };
    std::deque<Scripted> script_;
};

// Drives an engine headless, for tests and tools: frames on the virtual clock, taps and drags at
// screen points, pause, resume and quit.
class HeadlessRunner {
  public:
    explicit HeadlessRunner(Engine& engine, int width = 1080, int height = 1920);
    Engine& GetEngine() { return engine_; }

    void Frame();
    void Frames(int count);
    // Runs whole frames until at least seconds of real time have passed.
    void Seconds(double seconds);
    // Press on one frame and release on the next, at the same point.
    void Tap(glm::vec2 screenPoint);
    void Press(glm::vec2 screenPoint);
    void Release(glm::vec2 screenPoint);
    // Press at from, move over frames to to, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 10);
    void Pause();
    void Resume();
    void Quit();

  private:
    Engine& engine_;
};

}  // namespace sn
