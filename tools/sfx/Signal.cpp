/*
 * Holds and edits interleaved samples in one vector, whose size alone determines the number of
 * frames. Add grows it, WrapTo and TrimTail shorten it, and the level and fade methods change
 * samples in place. Times are converted to whole frames at this signal's own rate.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// A negative duration counts as zero and gives an empty signal, which Add can then grow.
Signal::Signal(int sampleRate, int channels, double seconds)
    : sampleRate_(sampleRate),
      channels_(channels),
      samples_(size_t(std::lround(std::max(0.0, seconds) * sampleRate)) * size_t(channels), 0.0f) {}

void Signal::Add(const Signal& source, double atSeconds, float gain, float pan) {
    // Negative times start at frame 0. Source frames are mixed one for one without resampling, so
    // both signals need the same rate.
    const size_t offset = size_t(std::lround(std::max(0.0, atSeconds) * sampleRate_));
    const size_t needed = offset + source.Frames();
    if (needed > Frames()) samples_.resize(needed * size_t(channels_), 0.0f);
    if (source.channels_ == channels_) {
        for (size_t i = 0; i < source.samples_.size(); ++i) {
            samples_[offset * size_t(channels_) + i] += gain * source.samples_[i];
        }
        return;
    }
    // Mono into stereo: constant-power pan.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    // The factor of root two makes a centred pan give each side exactly the requested gain; hard
    // left gives 1.414 times the gain and silence on the right.
    const float left = gain * std::cos(angle) * 1.41421356f;
    const float right = gain * std::sin(angle) * 1.41421356f;
    for (size_t f = 0; f < source.Frames(); ++f) {
        const float s = source.At(f, 0);
        At(offset + f, 0) += s * left;
        if (channels_ > 1) At(offset + f, 1) += s * right;
    }
}

void Signal::WrapTo(double seconds) {
    const size_t length = size_t(std::lround(seconds * sampleRate_));
    if (length == 0) return;
    const size_t total = Frames();
    for (size_t f = length; f < total; ++f) {
        // The modulo folds tails longer than one loop too: with length 100, frame 230 lands on
        // frame 30.
        for (int c = 0; c < channels_; ++c) At(f % length, c) += At(f, c);
    }
    samples_.resize(length * size_t(channels_), 0.0f);
}

void Signal::Scale(float gain) {
    for (float& s : samples_) s *= gain;
}

float Signal::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Signal::Rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples_.size())));
}

void Signal::NormalisePeak(float peak) {
    const float current = Peak();
    // A silent signal is left alone, which avoids dividing by zero.
    if (current > 0.0f) Scale(peak / current);
}

void Signal::FadeIn(double seconds) {
    const size_t n = std::min(Frames(), size_t(seconds * sampleRate_));
    for (size_t f = 0; f < n; ++f) {
        const float g = float(f) / float(n);
        for (int c = 0; c < channels_; ++c) At(f, c) *= g;
    }
}

void Signal::FadeOut(double seconds) {
    const size_t total = Frames();
    const size_t n = std::min(total, size_t(seconds * sampleRate_));
    for (size_t i = 0; i < n; ++i) {
        // Raised-cosine so the very end has no corner.
        const float g = 0.5f + 0.5f * std::cos(3.14159265f * float(i + 1) / float(n));
        for (int c = 0; c < channels_; ++c) At(total - n + i, c) *= g;
    }
}

void Signal::TrimTail(float threshold) {
    size_t last = Frames();
    while (last > 0) {
        bool loud = false;
        for (int c = 0; c < channels_; ++c) loud = loud || std::fabs(At(last - 1, c)) > threshold;
        if (loud) break;
        --last;
    }
    // Keeps 10 ms after the last loud frame. The fade must follow the resize, since FadeOut works
    // back from the current end.
    const size_t keep = std::min(Frames(), last + size_t(0.01 * sampleRate_));
    samples_.resize(keep * size_t(channels_));
    FadeOut(std::min(0.02, Duration()));
}

}  // namespace sfx
