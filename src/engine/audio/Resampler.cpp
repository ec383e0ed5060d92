#include "engine/audio/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sn {
namespace {
constexpr int kZeroCrossings = 16;
constexpr int kTableSteps = 512;  // kernel samples per input sample
constexpr double kPi = 3.14159265358979323846;
constexpr int64_t kMaxTabledPhases = 4096;

// Four sums side by side, so the additions do not wait on one another; inlined with a stride of 1
// for the (usual) mono clips.
inline float Dot(const float* in, const float* w, int64_t n, int64_t stride) {
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    int64_t k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += in[k * stride] * w[k];
        s1 += in[(k + 1) * stride] * w[k + 1];
        s2 += in[(k + 2) * stride] * w[k + 2];
        s3 += in[(k + 3) * stride] * w[k + 3];
    }
    for (; k < n; ++k) s0 += in[k * stride] * w[k];
    return (s0 + s1) + (s2 + s3);
}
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
    const int taps = 2 * halfWidth_;
    // An output frame falls at one of toRate / gcd phases between two input frames (two from 22,050
    // to 44,100 Hz): with few phases their weights are worked out once each, not once per frame.
    const int64_t step = std::gcd(int64_t(fromRate_), int64_t(toRate_));
    const int64_t phases = toRate_ / step;
    const bool tabled = phases <= kMaxTabledPhases;
    std::vector<float> weights(size_t(taps) * size_t(tabled ? phases : 1));
    const auto fill = [&](float* w, int64_t remainder) {
        const double frac = double(remainder) / toRate_;
        for (int k = 0; k < taps; ++k) w[k] = Kernel(double(k - halfWidth_ + 1) - frac);
    };
    if (tabled)
        for (int64_t p = 0; p < phases; ++p) fill(weights.data() + p * taps, p * step);
    for (int64_t j = 0; j < outFrames; ++j) {
        // Exact position of output frame j on the input's time line.
        const int64_t num = j * fromRate_;
        const int64_t centre = num / toRate_;
        const int64_t remainder = num % toRate_;
        const int64_t first = centre - halfWidth_ + 1;
        const float* w = weights.data();
        if (tabled) {
            w += remainder / step * taps;
        } else {
            fill(weights.data(), remainder);
        }
        const int64_t lo = std::max<int64_t>(0, first);
        const int64_t hi = std::min<int64_t>(inFrames, first + taps);
        const int64_t n = hi - lo;
        const float* wk = w + (lo - first);
        for (int c = 0; c < channels; ++c) {
            const float* in = samples.data() + (lo * channels + c);
            out[size_t(j * channels + c)] = channels == 1 ? Dot(in, wk, n, 1) : Dot(in, wk, n, channels);
        }
    }
    return out;
}

}  // namespace sn
