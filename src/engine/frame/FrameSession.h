#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace sn {

class Engine;
class Platform;
namespace gl {
class Renderer;
}

// One engine on one platform, a frame at a time: the platform's events, the engine's frame, the
// renderer drawing on the platform's context, the swap. The desktop loop, the browser's animation
// frames, the benchmarks and the rendered tests all step through here. The renderer is made when
// the platform starts (none on a platform without a GL context) and made again when the context
// comes back after a loss.
class FrameSession {
  public:
    FrameSession(Engine& engine, Platform& platform);
    // Lets the renderer go while its context is still current, then shuts the platform down.
    ~FrameSession();
    FrameSession(const FrameSession&) = delete;
    FrameSession& operator=(const FrameSession&) = delete;

    // Starts the platform and the renderer on its context; false (logged) when either cannot.
    bool Start();
    // Where the renderer keeps linked shader programs between runs (set before Start); none by
    // default, so tests and tools leave nothing behind.
    void SetProgramCache(std::string file) { programCache_ = std::move(file); }
    // Events, then the engine's frame. False, with no frame run, once the events asked to quit.
    bool Advance();
    // Draws the frame (when the platform can show it) and swaps.
    void Show();
    // Advance, then Show.
    bool Step();
    // Draws the current frame again and writes it as a PNG before it is shown.
    bool Screenshot(const std::string& pngPath);
    // Waits for the GPU to finish what was drawn (benchmarks time the whole frame).
    void FinishGpu();
    void Shutdown();

    Engine& GetEngine() { return engine_; }
    // nullptr on a platform without a GL context.
    gl::Renderer* GetRenderer() { return renderer_.get(); }
    glm::ivec2 DrawableSize() const;

  private:
    bool MakeRenderer();
    bool Draw();

    Engine& engine_;
    Platform& platform_;
    std::unique_ptr<gl::Renderer> renderer_;
    int rendererGeneration_ = 0;
    std::string programCache_;
    bool started_ = false;
};

}  // namespace sn
