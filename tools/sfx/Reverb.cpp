/*
 * Mixes each channel's dry samples with a pre-delayed copy sent through the comb and all-pass
 * chain. Apply builds new delay lines for each channel, so no state passes between channels or
 * calls. The result goes to a separate buffer because the input is still being read at earlier
 * frames, and it replaces the signal only at the end.
 */
#include "Reverb.h"

#include <array>
#include <cmath>

namespace sfx {
namespace {

class Comb {
  public:
    explicit Comb(int length) : buffer_(size_t(length), 0.0f) {}
    float Process(float x, float feedback, float damp) {
        const float out = buffer_[index_];
        // This one-pole low-pass sits inside the feedback loop, so each pass loses more treble and
        // the tail darkens as it fades.
        store_ = out * (1.0f - damp) + store_ * damp;
        buffer_[index_] = x + store_ * feedback;
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

  private:
    std::vector<float> buffer_;
    size_t index_ = 0;
    float store_ = 0.0f;
};

class AllPass {
  public:
    explicit AllPass(int length) : buffer_(size_t(length), 0.0f) {}
    float Process(float x) {
        const float delayed = buffer_[index_];
        const float out = delayed - x;
        buffer_[index_] = x + delayed * 0.5f;
        index_ = (index_ + 1) % buffer_.size();
        return out;
    }

  private:
    std::vector<float> buffer_;
    size_t index_ = 0;
};

// Delay lengths tuned at 44.1 kHz, scaled to the signal's rate.
constexpr std::array<int, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllPassLengths = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

void Reverb::Apply(Signal& signal, const Settings& settings, double tailSeconds) {
    const int rate = signal.SampleRate();
    const int channels = signal.Channels();
    const size_t dryFrames = signal.Frames();
    Signal out(rate, channels, signal.Duration() + tailSeconds);
    const double scale = rate / 44100.0;
    // Room size 0..1 maps to feedback 0.7..0.98, which stays below 1 so the combs decay.
    const float feedback = 0.7f + 0.28f * settings.roomSize;
    const size_t preDelay = size_t(settings.preDelay * float(rate));
    for (int c = 0; c < channels; ++c) {
        std::vector<Comb> combs;
        std::vector<AllPass> allPasses;
        combs.reserve(kCombLengths.size());
        allPasses.reserve(kAllPassLengths.size());
        // Channel 1 gets 23 extra samples before scaling: at 44100 Hz its first comb is 1139 long
        // instead of 1116.
        for (int len : kCombLengths) combs.emplace_back(int((len + c * kStereoSpread) * scale));
        for (int len : kAllPassLengths) allPasses.emplace_back(int((len + c * kStereoSpread) * scale));
        for (size_t f = 0; f < out.Frames(); ++f) {
            const float dry = f < dryFrames ? signal.At(f, c) : 0.0f;
            // Testing f >= preDelay first keeps the unsigned subtraction from wrapping.
            const float in = (f >= preDelay && f - preDelay < dryFrames) ? signal.At(f - preDelay, c) : 0.0f;
            float wet = 0.0f;
            for (Comb& comb : combs) wet += comb.Process(in * 0.015f, feedback, settings.damping);
            for (AllPass& ap : allPasses) wet = ap.Process(wet);
            out.At(f, c) = dry * settings.dry + wet * settings.wet * 3.0f;
        }
    }
    signal = std::move(out);
}

}  // namespace sfx
