#pragma once
#include <string>

namespace sn {

class Engine;

// What a platform backend does for the frame loop: a clock, events, and showing the frame.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual bool Init(Engine& engine) = 0;
    // Seconds since the previous frame (the first frame gets one target frame).
    virtual double FrameSeconds(Engine& engine) = 0;
    // Feeds input, pause/resume and quit into the engine.
    virtual void PumpEvents(Engine& engine) = 0;
    virtual void Present(Engine& /*engine*/) {}
    virtual bool Screenshot(Engine& /*engine*/, const std::string& /*pngPath*/) { return false; }
    virtual void Shutdown(Engine& /*engine*/) {}
};

}  // namespace sn
