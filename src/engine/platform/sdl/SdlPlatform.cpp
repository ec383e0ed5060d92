/*
 * Runs the engine in an SDL window with a GLES 3.0 context: it turns SDL events into input and
 * pauses, measures and paces frames, and plays sound. Init comes first; after it, each frame pumps
 * events, asks for the elapsed seconds and swaps. Pointer conversion relies on the window and
 * drawable sizes that UpdateScreen refreshes. Sound is pulled by a callback on SDL's audio thread,
 * which meets the rest of the code at the audio source, under a mutex. Close releases everything
 * and can be called repeatedly.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <time.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace sn {

SdlPlatform::SdlPlatform() : SdlPlatform(Config()) {}
SdlPlatform::SdlPlatform(Config config)
    : config_(std::move(config)), createdAt_(SDL_GetPerformanceCounter()) {}

// Covers an owner that never called Shutdown, and an Init that failed halfway.
SdlPlatform::~SdlPlatform() {
    Close();
}

namespace {

// Mesa's EGL and DRI drivers keep per-process state they never free, reachable only from their own
// globals. SDL unloads the driver with the last GL window, which turns that state into leak
// reports in the sanitizer build (whose stacks cannot be named, the library being gone, so
// no suppression can match them). Holding whatever driver got loaded keeps it reachable.
void HoldGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Names are collected first, then each library is opened again: RTLD_NOLOAD takes only what is
    // already loaded, and RTLD_NODELETE keeps it mapped after SDL lets go of it.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != name.npos || name.find("libEGL_mesa") != name.npos ||
                name.find("libGLX_mesa") != name.npos || name.find("libgallium") != name.npos)
                static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            return 0;
        },
        &drivers);
    // Taken again outside the walk, which holds the loader's lock.
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

bool SdlPlatform::Init(Engine& engine) {
    // A touch is the pointer itself, not a mouse that SDL makes up from it (and the reverse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogErrorF("SDL could not start its video: {}", SDL_GetError());
        return false;
    }
    // Set as soon as SDL runs, so Close also quits it when the window below fails and Init returns
    // false.
    sdlStarted_ = true;

    // A plain framebuffer first. Multisampling is cheap on a GPU but doubles the cost of every
    // frame on a software rasteriser (and slows its start-up), so only a hardware renderer gets a
    // second, multisampled window; if that fails it keeps the plain one.
    if (!CreateWindowAndContext(0)) {
        LogErrorF("no window with a GLES 3.0 context: {}", SDL_GetError());
        return false;
    }
    // Has to come after a context has loaded the driver and before any window is destroyed.
    HoldGlDriverLoaded();
    int msaa = config_.msaa;
    // The variable overrides both the config and the software check: 4 asks for four samples even
    // on a software rasteriser, and 0 keeps the plain window. Unset or empty, it is ignored.
    if (const char* forced = std::getenv("STACKNEST_MSAA"); forced && *forced)
        msaa = std::atoi(forced);
    else if (msaa > 0 && SoftwareRenderer())
        msaa = 0;
    if (msaa > 0) {
        SDL_Window* plainWindow = window_;
        void* plainContext = context_;
        // Both are cleared because CreateWindowAndContext judges success by context_: with the old
        // one left in place, a window that could not be made would still count as a success.
        window_ = nullptr;
        context_ = nullptr;
        if (CreateWindowAndContext(msaa)) {
            SDL_GL_DeleteContext(plainContext);
            SDL_DestroyWindow(plainWindow);
        } else {
            LogInfoF("no {}x multisampling here ({}); drawing without", msaa, SDL_GetError());
            window_ = plainWindow;
            context_ = plainContext;
        }
    }
    // Windows are created hidden, so only the one finally chosen is ever seen.
    SDL_ShowWindow(window_);
    // The second attempt may have changed which context is current, and the swap interval and
    // sample query below act on the current one.
    SDL_GL_MakeCurrent(window_, context_);
    // -1 asks for adaptive vsync, where a late frame is swapped at once; where that is refused,
    // plain vsync is used.
    if (config_.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config_.vsync) SDL_GL_SetSwapInterval(0);

    int samples = 0;
    // Reads back what the context really has, which can differ from what was asked for.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    UpdateScreen(engine);
    LogInfoF("window {}x{} ({}x{} pixels), {} samples ({})", windowW_, windowH_, drawableW_, drawableH_,
             samples, SDL_GetCurrentVideoDriver());
    if (config_.audio) OpenAudio();
    lastCounter_ = SDL_GetPerformanceCounter();
    // Makes the first FrameSeconds return one target frame instead of a measured time.
    firstFrame_ = true;
    return true;
}

// Makes a hidden window with its context, or neither. Both members must be null on entry and are
// null again after a failure.
bool SdlPlatform::CreateWindowAndContext(int samples) {
    // SDL keeps these attributes between calls and reads them while creating the window and
    // context, so they are all set again before each attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, std::max(0, samples));
    window_ = SDL_CreateWindow(
        config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width, config_.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) return true;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
}

// Searches the driver's own renderer name for known software rasterisers. A context must be
// current. If the name cannot be read the answer is true, which leaves multisampling off.
bool SdlPlatform::SoftwareRenderer() const {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return true;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

// Sound is optional: a failure logs a warning, leaves audioDevice_ at 0 and does not fail Init.
void SdlPlatform::OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarnF("no audio ({}); the game runs silent", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // Sample frames per callback: 1024 / 44100 is about 23 ms of sound.
    want.samples = 1024;
    want.callback = &SdlPlatform::AudioCallback;
    // The audio thread gets this pointer back on each callback, so the device must be closed
    // before the object goes.
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device plays.
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audioDevice_ == 0) {
        LogWarnF("no audio device ({}); the game runs silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // A device opens paused; 0 starts its callbacks, which play silence until a source is set.
    SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlPlatform::AudioCallback(void* self, uint8_t* stream, int bytes) {
    auto* p = static_cast<SdlPlatform*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    // A frame is two floats, 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / int(2 * sizeof(float));
    // Held while the source fills the buffer: once SetAudioSource returns, the old source is no
    // longer running. A source must not call SetAudioSource itself.
    std::lock_guard lock(p->audioMutex_);
    // SDL does not clear the buffer beforehand, so it has to be filled on both paths.
    if (p->audioSource_)
        p->audioSource_(out, frames);
    else
        std::memset(stream, 0, size_t(bytes));
}

void SdlPlatform::SetAudioSource(AudioSource source) {
    std::lock_guard lock(audioMutex_);
    audioSource_ = std::move(source);
}

void SdlPlatform::UpdateScreen(Engine& engine) {
    if (!window_) return;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // The engine is given at least 1x1, even when the drawable reports 0.
    engine.screen.width = std::max(1, drawableW_);
    engine.screen.height = std::max(1, drawableH_);
    engine.screen.dpiScale = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f;
}

double SdlPlatform::FrameSeconds(Engine& engine) {
    const double target = 1.0 / double(std::max(1, engine.time.TargetFrameRate()));
    const uint64_t now = SDL_GetPerformanceCounter();
    // A fixed step ignores the clock: at a target of 60 it returns 1/60 s however long the frame
    // took.
    if (config_.fixedStep || firstFrame_) {
        firstFrame_ = false;
        lastCounter_ = now;
        return target;
    }
    const double seconds = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return seconds;
}

void SdlPlatform::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(engine, e);
    // Read again after the events, so the frame has the current size even if no size event came.
    UpdateScreen(engine);
}

void SdlPlatform::HandleEvent(Engine& engine, const SDL_Event& e) {
    // Window points to drawable pixels, y up.
    auto fromWindow = [&](int x, int y) {
        // With a 540x960 window on a 1080x1920 drawable, point (100, 200) becomes (200, 1520).
        const float sx = windowW_ > 0 ? float(drawableW_) / float(windowW_) : 1.0f;
        const float sy = windowH_ > 0 ? float(drawableH_) / float(windowH_) : 1.0f;
        return glm::vec2(float(x) * sx, float(drawableH_) - float(y) * sy);
    };
    // Finger positions run from 0 to 1 with y down: (0.25, 0.25) on 1080x1920 becomes (270, 1440).
    auto fromFinger = [&](float x, float y) {
        return glm::vec2(x * float(drawableW_), (1.0f - y) * float(drawableH_));
    };
    switch (e.type) {
        case SDL_QUIT:
            engine.Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The release may never arrive once focus is gone. The finger is forgotten
                    // too, since a stale id would shut out every later touch.
                    engine.input.QueueCancel();
                    primaryFinger_ = -1;
                    engine.Pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // If focus returns while still minimised, the resume is left to the restore
                    // events below.
                    if (!minimised_) engine.Pause(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    engine.Pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    // These events also come for windows that were not minimised or hidden; the
                    // flag keeps them from resuming an engine paused for another reason.
                    if (minimised_) {
                        minimised_ = false;
                        engine.Pause(false);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Done at once, so pointer events later in the same queue are scaled to the
                    // new size.
                    UpdateScreen(engine);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.Pause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events made up from a touch are skipped, as the finger events already queue
            // that press.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            SDL_CaptureMouse(SDL_TRUE);  // the release is seen even off the window
            engine.input.QueueDown(fromWindow(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            engine.input.QueueMove(fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            SDL_CaptureMouse(SDL_FALSE);
            engine.input.QueueUp(fromWindow(e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN:
            // Only the first finger down is the pointer; others are ignored until it lifts.
            if (primaryFinger_ >= 0) break;
            primaryFinger_ = int64_t(e.tfinger.fingerId);
            engine.input.QueueDown(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (int64_t(e.tfinger.fingerId) == primaryFinger_)
                engine.input.QueueMove(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (int64_t(e.tfinger.fingerId) != primaryFinger_) break;
            // Fingers still down do not take over; the next one to touch becomes the pointer.
            primaryFinger_ = -1;
            engine.input.QueueUp(fromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats; only the first press counts as Back.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                engine.input.QueueBack();
                if (engine.app.quitOnBack) engine.Quit();
            }
            break;
        default:
            break;
    }
}

Platform::GlProcAddress SdlPlatform::GlProc() const {
    // Without a context this is null, which makes the frame session run without a renderer.
    return context_ ? &SDL_GL_GetProcAddress : nullptr;
}

void SdlPlatform::Swap(Engine& engine) {
    // Only the swap is skipped when nothing can be drawn; the pacing below still runs, so a hidden
    // window does not spin the loop.
    if (CanDraw()) {
        SDL_GL_SwapWindow(window_);
        if (!shownOnce_) {
            shownOnce_ = true;
            const double ms = double(SDL_GetPerformanceCounter() - createdAt_) * 1000.0 /
                              double(SDL_GetPerformanceFrequency());
            // The main thread's own time since the process began: the start-up's work without the
            // waits a busy machine adds (the shader compiles, the context, the first pictures).
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            LogInfoF("first frame shown {:.1f} ms after start ({:.1f} ms of the main thread's time)", ms,
                     double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) / 1e6);
        }
    }
    if (!config_.paceFrames) return;
    // Absolute deadlines, one target frame apart, so waits never drift; a long stall starts afresh.
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(std::max(1, engine.time.TargetFrameRate()));
    uint64_t now = SDL_GetPerformanceCounter();
    // The first swap sets a deadline one period ahead. Later ones add a period to the previous
    // deadline, so a frame that ends 2 ms late is followed by a wait 2 ms shorter.
    nextDeadline_ = nextDeadline_ == 0 ? now + period : nextDeadline_ + period;
    // More than a period behind, the backlog is dropped; otherwise the next frames would run
    // without waits to catch up.
    if (now > nextDeadline_ + period) nextDeadline_ = now;
    while (now < nextDeadline_) {
        const uint64_t left = nextDeadline_ - now;
        const uint64_t ms = left * 1000 / freq;
        // SDL_Delay may oversleep, so it is asked for 1 ms less: with 5 ms left it sleeps 4. Under
        // 2 ms the loop only yields until the deadline.
        if (ms >= 2)
            SDL_Delay(uint32_t(ms - 1));
        else
            SDL_Delay(0);
        now = SDL_GetPerformanceCounter();
    }
}

void SdlPlatform::Shutdown(Engine&) {
    Close();
}

// Each handle is cleared once released, so a second call does nothing. The audio device goes
// first, since its callback uses this object; the context goes before its window, and SDL itself
// last.
void SdlPlatform::Close() {
    if (audioDevice_) {
        SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
    }
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_Quit();
        sdlStarted_ = false;
    }
}

}  // namespace sn
