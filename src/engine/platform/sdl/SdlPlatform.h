#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "engine/platform/Platform.h"

struct SDL_Window;
union SDL_Event;

namespace sn {

// The desktop: an SDL2 window with a GLES 3.0 context, mouse and touch as the one primary pointer,
// and the audio device. With SDL_VIDEODRIVER=offscreen the context draws with no display.
class SdlPlatform : public Platform {
  public:
    struct Config {
        std::string title = "Stack & Nest";
        int width = 540;  // window size in screen points; the drawable may be larger (high DPI)
        int height = 960;
        // Samples on the window's framebuffer, on a hardware renderer that has them (software
        // rasterisers draw without; STACKNEST_MSAA=<n> in the environment forces a count).
        int msaa = 4;
        bool vsync = true;
        // Waits out the rest of each frame to hold the engine's target frame rate (when vsync does
        // not, or cannot, do it).
        bool paceFrames = true;
        // Every frame lasts exactly one target frame: deterministic runs (tests, benchmarks).
        bool fixedStep = false;
        bool audio = true;

        // For tests, benchmarks and build tools: one fixed step a frame, as fast as it can go, no
        // audio device.
        static Config Unpaced() {
            Config c;
            c.fixedStep = true;
            c.paceFrames = false;
            c.vsync = false;
            c.audio = false;
            return c;
        }
    };
    // Fills a block of interleaved stereo float samples at 44100 Hz; runs on the audio thread.
    using AudioSource = std::function<void(float* interleavedStereo, int frames)>;

    SdlPlatform();
    explicit SdlPlatform(Config config);
    ~SdlPlatform() override;

    bool Init(Engine& engine) override;
    double FrameSeconds(Engine& engine) override;
    void PumpEvents(Engine& engine) override;
    GlProcAddress GlProc() const override;
    glm::ivec2 DrawableSize() const override { return {drawableW_, drawableH_}; }
    bool CanDraw() const override { return window_ && !minimised_; }
    void Swap(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // May be set or replaced at any time; silence while none is set.
    void SetAudioSource(AudioSource source);
    bool AudioOpen() const { return audioDevice_ != 0; }

    int DrawableWidth() const { return drawableW_; }
    int DrawableHeight() const { return drawableH_; }

  private:
    void HandleEvent(Engine& engine, const SDL_Event& e);
    void UpdateScreen(Engine& engine);
    bool CreateWindowAndContext(int samples);
    bool SoftwareRenderer() const;
    void OpenAudio();
    void Close();
    static void AudioCallback(void* self, uint8_t* stream, int bytes);

    Config config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    uint32_t audioDevice_ = 0;
    std::mutex audioMutex_;
    AudioSource audioSource_;
    bool sdlStarted_ = false;
    bool minimised_ = false;
    int64_t primaryFinger_ = -1;
    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t nextDeadline_ = 0;
    bool firstFrame_ = true;
    uint64_t createdAt_ = 0;
    bool shownOnce_ = false;
};

}  // namespace sn
