#pragma once
#include <glm/glm.hpp>

namespace sn {

class Engine;

// What a platform backend does for the frame loop: a clock, events, and a GL context to draw in.
// The platform never draws: the frame session owns the renderer and draws on the context given.
class Platform {
  public:
    // Looks up a GL function of the current context by name.
    using GlProcAddress = void* (*)(const char* name);

    virtual ~Platform() = default;
    virtual bool Init(Engine& engine) = 0;
    // Seconds since the previous frame (the first frame gets one target frame).
    virtual double FrameSeconds(Engine& engine) = 0;
    // Feeds input, pause/resume and quit into the engine.
    virtual void PumpEvents(Engine& engine) = 0;

    // The context's function loader; nullptr when the platform has no GL context (headless).
    virtual GlProcAddress GlProc() const { return nullptr; }
    // The drawable in pixels (what the engine's screen measures).
    virtual glm::ivec2 DrawableSize() const { return {0, 0}; }
    // False while nothing drawn would be seen: a minimised window, a hidden page, a lost context.
    virtual bool CanDraw() const { return false; }
    // Counts the contexts made so far: when it moves on, the old context's resources are gone (the
    // browser took the context away and gave a new one) and the renderer is made again.
    virtual int ContextGeneration() const { return 1; }
    // Shows the frame drawn (or the one before, when nothing could be drawn) and waits out the rest
    // of the frame where the platform paces frames itself.
    virtual void Swap(Engine& /*engine*/) {}
    virtual void Shutdown(Engine& /*engine*/) {}
};

}  // namespace sn
