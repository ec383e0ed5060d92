/*
 * Converts sample rates by weighing nearby input frames with a windowed sinc. The constructor
 * tabulates one half of the symmetric kernel for a fixed pair of rates, and Convert reads it
 * through Kernel for each output frame. Nothing changes after construction, so one instance can
 * convert many clips.
 */
#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>

namespace sn {
namespace {
constexpr int kZeroCrossings = 16;
constexpr int kTableSteps = 512;  // kernel samples per input sample
constexpr double kPi = 3.14159265358979323846;
}  // namespace

Resampler::Resampler(int fromRate, int toRate)
    : fromRate_(std::max(1, fromRate)), toRate_(std::max(1, toRate)) {
    // A little below Nyquist so the transition band stays outside what is kept.
    cutoff_ = std::min(1.0, double(toRate_) / fromRate_) * 0.94;
    // A lower cutoff widens the kernel: 44100 to 22050 gives 0.47 and a reach of 35 input samples,
    // while upsampling gives 0.94 and 18.
    halfWidth_ = int(std::ceil(kZeroCrossings / cutoff_));
    // The two extra entries are zero, so Kernel can interpolate right up to x = halfWidth_ without
    // reading past the end.
    table_.resize(size_t(halfWidth_) * kTableSteps + 2);
    for (size_t i = 0; i < table_.size(); ++i) {
        const double x = double(i) / kTableSteps;
        if (x >= halfWidth_) {
            table_[i] = 0.0f;
            continue;
        }
        const double arg = kPi * cutoff_ * x;
        const double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
        const double w = x / halfWidth_;  // 0 at the centre, 1 at the edge
        const double blackman = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2.0 * kPi * w);
        table_[i] = float(cutoff_ * sinc * blackman);
    }
}

float Resampler::Kernel(double x) const {
    const double pos = std::fabs(x) * kTableSteps;
    const size_t i = size_t(pos);
    if (i + 1 >= table_.size()) return 0.0f;
    const float frac = float(pos - double(i));
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
}

int64_t Resampler::OutputFrames(int64_t inputFrames, int fromRate, int toRate) {
    if (fromRate <= 0 || toRate <= 0 || inputFrames <= 0) return 0;
    // Adding half the divisor rounds to nearest: 100 frames from 48000 to 44100 are 91.875, which
    // becomes 92.
    return (inputFrames * toRate + fromRate / 2) / fromRate;
}

std::vector<float> Resampler::Convert(const std::vector<float>& samples, int channels) const {
    if (channels <= 0) return {};
    const int64_t inFrames = int64_t(samples.size()) / channels;
    if (fromRate_ == toRate_) return samples;
    const int64_t outFrames = OutputFrames(inFrames, fromRate_, toRate_);
    std::vector<float> out(size_t(outFrames * channels), 0.0f);
    std::vector<float> weights(size_t(2 * halfWidth_));
    for (int64_t j = 0; j < outFrames; ++j) {
        // Exact position of output frame j on the input's time line.
        const int64_t num = j * fromRate_;
        const int64_t centre = num / toRate_;
        const double frac = double(num % toRate_) / toRate_;
        const int64_t first = centre - halfWidth_ + 1;
        for (int k = 0; k < 2 * halfWidth_; ++k)
            weights[size_t(k)] = Kernel(double(first + k - centre) - frac);
        // Input beyond either end counts as silence; the weights are not rescaled there, so the
        // sum simply has fewer terms.
        const int64_t lo = std::max<int64_t>(0, first);
        const int64_t hi = std::min<int64_t>(inFrames, first + 2 * int64_t(halfWidth_));
        for (int c = 0; c < channels; ++c) {
            float sum = 0.0f;
            for (int64_t i = lo; i < hi; ++i)
                sum += samples[size_t(i * channels + c)] * weights[size_t(i - first)];
            out[size_t(j * channels + c)] = sum;
        }
    }
    return out;
}

}  // namespace sn
