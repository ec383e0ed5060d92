#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/platform/Platform.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenUiEvent;
struct EmscriptenVisibilityChangeEvent;
struct EmscriptenKeyboardEvent;

namespace sn {

class WebAudio;

// The browser: a WebGL2 canvas filling the page at the device's pixel ratio (at most 2) with its
// safe area, touch and mouse as the one primary pointer, pause on the page being hidden, and Web
// Audio. The page calls the frame from its animation frames; events arrive between frames and are
// queued for the next.
class WebPlatform : public Platform {
  public:
    // Fills a block of interleaved stereo float samples at 44100 Hz; called on the main thread.
    using AudioSource = std::function<void(float* interleavedStereo, int frames)>;

    explicit WebPlatform(std::string canvasSelector = "#canvas");
    ~WebPlatform() override;

    bool Init(Engine& engine) override;
    double FrameSeconds(Engine& engine) override;
    void PumpEvents(Engine& engine) override;
    GlProcAddress GlProc() const override;
    glm::ivec2 DrawableSize() const override { return {drawableW_, drawableH_}; }
    bool CanDraw() const override { return context_ > 0 && !hidden_ && !contextLost_; }
    int ContextGeneration() const override { return contextGeneration_; }
    void Swap(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    void SetAudioSource(AudioSource source);
    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }

  private:
    static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static int OnResize(int type, const EmscriptenUiEvent* e, void* self);
    static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static int OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static int OnContextLost(int type, const void* reserved, void* self);
    static int OnContextRestored(int type, const void* reserved, void* self);
    void UpdateCanvasSize();
    static double DrawingRatio();
    void SetHidden(bool hidden);
    // CSS pixels from the page's corner to drawable pixels, y up.
    glm::vec2 FromPage(double x, double y) const;
    void RemoveCallbacks();
    void Close();

    std::string canvas_;
    Engine* engine_ = nullptr;
    int context_ = 0;
    std::unique_ptr<WebAudio> audio_;
    int drawableW_ = 0, drawableH_ = 0;
    double cssW_ = 0.0, cssH_ = 0.0, cssLeft_ = 0.0, cssTop_ = 0.0;
    double pixelRatio_ = 1.0;
    ScreenInsets insets_;  // drawable pixels
    bool resized_ = true;
    bool hidden_ = false;
    bool mouseHeld_ = false;
    long primaryTouch_ = -1;
    double lastMs_ = 0.0;
    bool firstFrame_ = true;
    bool firstFrameShown_ = false;
    // The browser took the GPU's resources away (phones do it under memory pressure or when the
    // tab goes to the background); nothing is drawn until it gives the context back.
    bool contextLost_ = false;
    int contextGeneration_ = 1;
};

}  // namespace sn
