#pragma once

namespace sfx {

// State-variable filter (trapezoidal form): stays stable while the cutoff is swept.
class Filter {
  public:
    enum class Mode { LowPass, BandPass, HighPass };

    Filter(Mode mode, int sampleRate) : mode_(mode), sampleRate_(sampleRate) {}
    // resonance 0.5 is flat; higher values ring at the cutoff.
    void Set(float cutoffHz, float resonance = 0.707f);
    float Process(float x);

  private:
    Mode mode_;
    int sampleRate_;
    float g_ = 0.0f, k_ = 1.4f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace sfx
