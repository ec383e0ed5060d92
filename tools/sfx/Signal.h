#pragma once
#include <cstddef>
#include <vector>

namespace sfx {

// A block of synthesised audio: interleaved float samples at a fixed rate.
class Signal {
  public:
    Signal(int sampleRate, int channels, double seconds);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    size_t Frames() const { return samples_.size() / size_t(channels_); }
    double Duration() const { return double(Frames()) / sampleRate_; }

    float& At(size_t frame, int channel) { return samples_[frame * size_t(channels_) + size_t(channel)]; }
    float At(size_t frame, int channel) const {
        return samples_[frame * size_t(channels_) + size_t(channel)];
    }
    std::vector<float>& Samples() { return samples_; }
    const std::vector<float>& Samples() const { return samples_; }

    // Mixes a mono or same-layout signal in at a time offset; a mono source going into
    // stereo is panned (-1 left .. 1 right, constant power). Grows this signal if needed.
    void Add(const Signal& source, double atSeconds, float gain = 1.0f, float pan = 0.0f);
    // Folds everything past `seconds` back onto the start, so tails ring into the next
    // repetition of a loop, then cuts the signal to that length.
    void WrapTo(double seconds);
    void Scale(float gain);
    float Peak() const;
    float Rms() const;
    void NormalisePeak(float peak);
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Drops the trailing part quieter than `threshold`, keeping a short fade.
    void TrimTail(float threshold);

  private:
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace sfx
