#include "engine/platform/web/WebAudio.h"

#include <algorithm>
#include <cmath>

#include <emscripten/emscripten.h>

// The JavaScript side keeps one AudioContext, made by the first gesture on the page, and the time
// up to which sound is scheduled.
// clang-format off
EM_JS(void, sn_audio_install, (), {
    const audio = Module['snAudio'] = {ctx : null, until : 0, hidden : false};
    const unlock = function() {
        try {
            if (!audio.ctx) {
                const Ctx = window.AudioContext || window.webkitAudioContext;
                if (!Ctx) return;
                audio.ctx = new Ctx({latencyHint : 'interactive'});
            }
            if (audio.ctx.state !== 'running' && !audio.hidden) audio.ctx.resume();
        } catch (e) {
            console.warn('audio: ' + e);
        }
    };
    audio.unlock = unlock;
    for (const type of ['touchend', 'mouseup', 'keydown', 'click']) document.addEventListener(type, unlock, true);
});
// clang-format on

// clang-format off
EM_JS(void, sn_audio_uninstall, (), {
    const audio = Module['snAudio'];
    if (!audio) return;
    for (const type of ['touchend', 'mouseup', 'keydown', 'click']) document.removeEventListener(type, audio.unlock, true);
    if (audio.ctx) audio.ctx.close();
    Module['snAudio'] = null;
});
// clang-format on

// Frames to mix now to keep `lead` seconds scheduled; negative when the output is not running.
// clang-format off
EM_JS(int, sn_audio_wanted, (double lead, int rate), {
    const audio = Module['snAudio'];
    if (!audio || !audio.ctx || audio.ctx.state !== 'running') return -1;
    const now = audio.ctx.currentTime;
    // After an underrun start again a little ahead rather than in the past.
    if (audio.until < now + 0.005) audio.until = now + 0.02;
    const ahead = audio.until - now;
    return ahead >= lead ? 0 : Math.ceil((lead - ahead) * rate);
});
// clang-format on

// clang-format off
EM_JS(void, sn_audio_queue, (const float* samples, int frames, int rate), {
    const audio = Module['snAudio'];
    if (!audio || !audio.ctx) return;
    const buffer = audio.ctx.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const base = samples >> 2;
    for (let i = 0; i < frames; ++i) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    const node = audio.ctx.createBufferSource();
    node.buffer = buffer;
    node.connect(audio.ctx.destination);
    node.start(audio.until);
    audio.until += frames / rate;
});
// clang-format on

// clang-format off
EM_JS(void, sn_audio_set_hidden, (int hidden), {
    const audio = Module['snAudio'];
    if (!audio) return;
    audio.hidden = !!hidden;
    if (!audio.ctx) return;
    try {
        if (hidden)
            audio.ctx.suspend();
        else
            audio.ctx.resume();
    } catch (e) {
        console.warn('audio: ' + e);
    }
});
// clang-format on

namespace sn {
namespace {

// About six animation frames of sound ahead: enough to ride out a slow frame, short enough that a
// tap's sound follows the tap.
constexpr double kLeadSeconds = 0.1;
// Never more in one go than this, after a long stall.
constexpr int kMaxBlock = WebAudio::kSampleRate / 2;

}  // namespace

WebAudio::WebAudio() {
    sn_audio_install();
    lastMs_ = emscripten_get_now();
}

WebAudio::~WebAudio() {
    sn_audio_uninstall();
}

void WebAudio::SetHidden(bool hidden) {
    hidden_ = hidden;
    sn_audio_set_hidden(hidden ? 1 : 0);
    lastMs_ = emscripten_get_now();
}

void WebAudio::Discard(int frames) {
    if (frames <= 0 || !source_) return;
    buffer_.resize(size_t(frames) * 2);
    source_(buffer_.data(), frames);
}

void WebAudio::Pump() {
    const double now = emscripten_get_now();
    const double elapsed = std::max(0.0, (now - lastMs_) / 1000.0);
    lastMs_ = now;
    if (!source_ || hidden_) return;
    const int wanted = sn_audio_wanted(kLeadSeconds, kSampleRate);
    if (wanted < 0) {
        Discard(std::min(kMaxBlock, int(std::lround(elapsed * kSampleRate))));
        return;
    }
    if (wanted == 0) return;
    const int frames = std::min(kMaxBlock, wanted);
    buffer_.resize(size_t(frames) * 2);
    source_(buffer_.data(), frames);
    sn_audio_queue(buffer_.data(), frames, kSampleRate);
}

}  // namespace sn
