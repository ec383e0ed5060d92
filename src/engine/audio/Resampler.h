#pragma once
#include <cstdint>
#include <vector>

namespace sn {

// Sample-rate conversion for clips at load time: a windowed-sinc kernel, wide enough to keep
// images and aliases of the short sounds well below hearing at 44.1 kHz.
class Resampler {
  public:
    Resampler(int fromRate, int toRate);

    // Interleaved in, interleaved out; the output has round(frames * toRate / fromRate) frames.
    std::vector<float> Convert(const std::vector<float>& samples, int channels) const;
    static int64_t OutputFrames(int64_t inputFrames, int fromRate, int toRate);
    int FromRate() const { return fromRate_; }
    int ToRate() const { return toRate_; }

  private:
    float Kernel(double x) const;

    int fromRate_;
    int toRate_;
    double cutoff_;  // of the input's Nyquist frequency
    int halfWidth_;  // kernel reach, in input samples
    std::vector<float> table_;
};

}  // namespace sn
