#include "engine/platform/web/WebPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include "engine/Engine.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebAudio.h"

// Phones' browsers vibrate; the others have no navigator.vibrate, or ignore it.
// clang-format off
EM_JS(void, sn_web_vibrate, (int ms), {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(ms);
});
// clang-format on

// The canvas's corner on the page, in CSS pixels (the page normally puts it at 0,0).
// clang-format off
EM_JS(void, sn_web_canvas_origin, (const char* selector, double* left, double* top), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});
// clang-format on

// The page's safe area (env(safe-area-inset-*): a notch, rounded corners, the home indicator) as
// insets of the canvas's own rectangle, in CSS pixels: left, top, right, bottom. A probe element
// padded by the insets lets the browser resolve them; a canvas set in from an edge needs less.
// clang-format off
EM_JS(void, sn_web_safe_insets, (const char* selector, double* out), {
    let probe = document.getElementById('sn-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'sn-safe-area-probe';
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)';
        document.body.appendChild(probe);
    }
    const cs = getComputedStyle(probe);
    const canvas = document.querySelector(UTF8ToString(selector));
    const r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0, right : innerWidth, bottom : innerHeight};
    const px = (v) => parseFloat(v) || 0;
    HEAPF64[(out >> 3) + 0] = Math.max(0, px(cs.paddingLeft) - r.left);
    HEAPF64[(out >> 3) + 1] = Math.max(0, px(cs.paddingTop) - r.top);
    HEAPF64[(out >> 3) + 2] = Math.max(0, r.right - (innerWidth - px(cs.paddingRight)));
    HEAPF64[(out >> 3) + 3] = Math.max(0, r.bottom - (innerHeight - px(cs.paddingBottom)));
});
// clang-format on

// Tells the page the browser gave no WebGL2 context (it says so instead of a loading bar that stays).
// clang-format off
EM_JS(void, sn_web_no_webgl, (), {
    if (Module['onNoWebGL']) Module['onNoWebGL']();
});
// clang-format on

// Tells the page the first frame is drawn (it hides the loading bar and notes the time).
// clang-format off
EM_JS(void, sn_web_first_frame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});
// clang-format on

// The page downloads some files only after the first frame (the music): the ones it will bring,
// as paths under /assets joined by newlines, and one at a time those that have arrived. Both
// strings are the caller's to free; null when there are none (left).
// clang-format off
EM_JS(char*, sn_web_late_files, (), {
    const late = Module['snLate'];
    if (!Array.isArray(late) || !late.length) return 0;
    const text = late.join('\n');
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(char*, sn_web_take_arrived, (), {
    const arrived = Module['snArrived'];
    if (!Array.isArray(arrived) || !arrived.length) return 0;
    const text = String(arrived.shift());
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// clang-format on

namespace sn {
namespace {

void* GetGlProc(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace

WebPlatform::WebPlatform(std::string canvasSelector) : canvas_(std::move(canvasSelector)) {}

WebPlatform::~WebPlatform() {
    Close();
}

bool WebPlatform::Init(Engine& engine) {
    engine_ = &engine;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer uses WebGL2's core only; turning every extension on costs a phone tens of
    // milliseconds of the start.
    attrs.enableExtensionsByDefault = EM_FALSE;
    // Sized first, so the context is made at its size instead of made and then resized.
    UpdateCanvasSize();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    if (ctx <= 0) {
        LogErrorF("no WebGL2 context on {} (error {})", canvas_, int(ctx));
        sn_web_no_webgl();
        return false;
    }
    context_ = int(ctx);
    emscripten_webgl_make_context_current(ctx);

    engine.screen.width = std::max(1, drawableW_);
    engine.screen.height = std::max(1, drawableH_);
    engine.screen.dpiScale = float(pixelRatio_);
    engine.screen.safeInsets = insets_;

    LogInfoF("canvas {}x{} CSS pixels ({}x{} pixels)", cssW_, cssH_, drawableW_, drawableH_);

    const char* c = canvas_.c_str();
    // Touches on the canvas; handled (returning true) so the browser makes up no mouse events from
    // them, and neither scrolls nor zooms.
    emscripten_set_touchstart_callback(c, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, &WebPlatform::OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, &WebPlatform::OnTouch);
    // The press on the canvas; moves and the release anywhere, so a drag off the canvas still ends.
    emscripten_set_mousedown_callback(c, this, EM_TRUE, &WebPlatform::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebPlatform::OnMouse);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebPlatform::OnResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebPlatform::OnVisibility);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebPlatform::OnKey);
    emscripten_set_webglcontextlost_callback(c, this, EM_FALSE, &WebPlatform::OnContextLost);
    emscripten_set_webglcontextrestored_callback(c, this, EM_FALSE, &WebPlatform::OnContextRestored);

    // Clips whose files come later play as pending clips until then.
    if (char* late = sn_web_late_files()) {
        std::string_view list(late);
        while (!list.empty()) {
            const size_t end = std::min(list.find('\n'), list.size());
            if (std::string name = AudioLibrary::ClipName(list.substr(0, end)); !name.empty())
                engine.Audio().library->ExpectLater(std::move(name));
            list.remove_prefix(std::min(end + 1, list.size()));
        }
        std::free(late);
    }

    // The source may have been set before Init, which made the audio already.
    if (!audio_) audio_ = std::make_unique<WebAudio>();
    hidden_ = false;
    EmscriptenVisibilityChangeEvent vis;
    if (emscripten_get_visibility_status(&vis) == EMSCRIPTEN_RESULT_SUCCESS && vis.hidden) SetHidden(true);
    firstFrame_ = true;
    engine.app.vibrate = [](int ms) { sn_web_vibrate(ms); };
    return true;
}

// Handled (the default prevented), or the browser never gives the context back.
int WebPlatform::OnContextLost(int, const void*, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (!p->contextLost_) LogInfoF("the WebGL context was lost; drawing waits for it to come back");
    p->contextLost_ = true;
    return EM_TRUE;
}

// Everything on the GPU is gone: a new generation tells the frame session to make its renderer
// afresh before it draws again.
int WebPlatform::OnContextRestored(int, const void*, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (!p->engine_) return EM_FALSE;
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(p->context_));
    p->contextLost_ = false;
    ++p->contextGeneration_;
    LogInfoF("the WebGL context is back");
    return EM_TRUE;
}

Platform::GlProcAddress WebPlatform::GlProc() const {
    return context_ > 0 ? &GetGlProc : nullptr;
}

void WebPlatform::SetAudioSource(AudioSource source) {
    if (!audio_) audio_ = std::make_unique<WebAudio>();
    audio_->SetSource(std::move(source));
}

void WebPlatform::UpdateCanvasSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
    sn_web_canvas_origin(canvas_.c_str(), &cssLeft_, &cssTop_);
    pixelRatio_ = DrawingRatio();
    cssW_ = std::max(1.0, w);
    cssH_ = std::max(1.0, h);
    const int pw = std::max(1, int(std::lround(cssW_ * pixelRatio_)));
    const int ph = std::max(1, int(std::lround(cssH_ * pixelRatio_)));
    if (pw != drawableW_ || ph != drawableH_) {
        emscripten_set_canvas_element_size(canvas_.c_str(), pw, ph);
        drawableW_ = pw;
        drawableH_ = ph;
    }
    double in[4] = {0.0, 0.0, 0.0, 0.0};
    sn_web_safe_insets(canvas_.c_str(), in);
    const double sx = double(drawableW_) / cssW_, sy = double(drawableH_) / cssH_;
    insets_ = {float(in[0] * sx), float(in[1] * sy), float(in[2] * sx), float(in[3] * sy)};
    resized_ = false;
}

// Phones report ratios of 3 and more; past 2 the extra pixels cost more frame time than they show.
double WebPlatform::DrawingRatio() {
    return std::clamp(emscripten_get_device_pixel_ratio(), 0.25, 2.0);
}

glm::vec2 WebPlatform::FromPage(double x, double y) const {
    const double sx = double(drawableW_) / cssW_;
    const double sy = double(drawableH_) / cssH_;
    return {float((x - cssLeft_) * sx), float(double(drawableH_) - (y - cssTop_) * sy)};
}

int WebPlatform::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (!p->engine_) return EM_FALSE;
    Input& input = p->engine_->input;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const glm::vec2 at = p->FromPage(double(t.clientX), double(t.clientY));
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                // Only the first finger down is the pointer; others are ignored until it lifts.
                if (p->primaryTouch_ >= 0 || p->mouseHeld_) break;
                p->primaryTouch_ = t.identifier;
                input.QueueDown(at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                if (t.identifier == p->primaryTouch_) input.QueueMove(at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                if (t.identifier != p->primaryTouch_) break;
                p->primaryTouch_ = -1;
                input.QueueUp(at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHCANCEL:
                if (t.identifier != p->primaryTouch_) break;
                p->primaryTouch_ = -1;
                input.QueueCancel();
                break;
            default:
                break;
        }
    }
    return EM_TRUE;
}

int WebPlatform::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (!p->engine_) return EM_FALSE;
    Input& input = p->engine_->input;
    const glm::vec2 at = p->FromPage(double(e->clientX), double(e->clientY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 || p->primaryTouch_ >= 0 || p->mouseHeld_) return EM_FALSE;
            p->mouseHeld_ = true;
            input.QueueDown(at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            input.QueueMove(at);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !p->mouseHeld_) return EM_FALSE;
            p->mouseHeld_ = false;
            input.QueueUp(at);
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

int WebPlatform::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebPlatform*>(self)->resized_ = true;
    return EM_FALSE;
}

int WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebPlatform*>(self)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

// Runs inside the browser's event, not the next frame: a hidden page gets no more animation
// frames, and may be closed without another, so the game pauses (and the stores flush) now.
void WebPlatform::SetHidden(bool hidden) {
    if (hidden == hidden_ || !engine_) return;
    hidden_ = hidden;
    if (hidden) {
        engine_->input.QueueCancel();
        primaryTouch_ = -1;
        mouseHeld_ = false;
    }
    engine_->Pause(hidden);
    if (audio_) audio_->SetHidden(hidden);
    // Time spent hidden is not a frame.
    firstFrame_ = true;
}

int WebPlatform::OnKey(int, const EmscriptenKeyboardEvent* e, void* self) {
    auto* p = static_cast<WebPlatform*>(self);
    if (!p->engine_ || e->repeat || std::strcmp(e->key, "Escape") != 0) return EM_FALSE;
    p->engine_->input.QueueBack();
    // A page cannot close itself; quitting on back just ends the game loop like the desktop.
    if (p->engine_->app.quitOnBack) p->engine_->Quit();
    return EM_TRUE;
}

double WebPlatform::FrameSeconds(Engine& engine) {
    const double now = emscripten_get_now();
    const double target = 1.0 / double(std::max(1, engine.time.TargetFrameRate()));
    if (firstFrame_) {
        firstFrame_ = false;
        lastMs_ = now;
        return target;
    }
    const double seconds = (now - lastMs_) / 1000.0;
    lastMs_ = now;
    return seconds;
}

void WebPlatform::PumpEvents(Engine& engine) {
    while (char* file = sn_web_take_arrived()) {
        if (const std::string name = AudioLibrary::ClipName(file); !name.empty()) {
            EngineAudio& audio = engine.Audio();
            audio.library->Arrived(name, *audio.mixer);
        }
        std::free(file);
    }
    // Cheap, and catches what no resize event reports (a pixel-ratio change on zoom).
    if (resized_ || DrawingRatio() != pixelRatio_) UpdateCanvasSize();
    engine.screen.width = std::max(1, drawableW_);
    engine.screen.height = std::max(1, drawableH_);
    engine.screen.dpiScale = float(pixelRatio_);
    engine.screen.safeInsets = insets_;
}

// The browser shows what was drawn when the frame's callback returns; the swap is where the
// frame's sound is handed on and the page hears of the first frame.
void WebPlatform::Swap(Engine&) {
    if (audio_) audio_->Pump();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        sn_web_first_frame();
    }
}

void WebPlatform::RemoveCallbacks() {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(c, nullptr, EM_FALSE, nullptr);
}

void WebPlatform::Shutdown(Engine&) {
    Close();
}

void WebPlatform::Close() {
    if (engine_) {
        RemoveCallbacks();
        engine_->app.vibrate = nullptr;
    }
    engine_ = nullptr;
    audio_.reset();
    if (context_ > 0) {
        emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
        context_ = 0;
    }
}

}  // namespace sn
