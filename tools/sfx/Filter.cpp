/*
 * Set turns a cutoff and resonance into coefficients, and Process applies them to one sample at a
 * time, carrying two state values between calls, so it needs samples in order and Set called
 * first.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

namespace sfx {

void Filter::Set(float cutoffHz, float resonance) {
    const float nyquistGuard = 0.45f * float(sampleRate_);
    // The upper limit stays below half the sample rate, where tan would blow up.
    const float fc = std::clamp(cutoffHz, 10.0f, nyquistGuard);
    g_ = std::tan(3.14159265f * fc / float(sampleRate_));
    k_ = 1.0f / std::max(0.1f, resonance);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

float Filter::Process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
        case Mode::LowPass:
            return v2;
        case Mode::BandPass:
            return v1;
        case Mode::HighPass:
            return x - k_ * v1 - v2;
    }
    return v2;
}

}  // namespace sfx
