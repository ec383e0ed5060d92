#pragma once
#include <cstdint>

namespace sfx {

// A small seeded generator, so every build synthesises the same clips.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() >> 40) / float(1ull << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // Uniform in [-1, 1).
    float Bipolar() { return 2.0f * Unit() - 1.0f; }

  private:
    uint64_t state_;
};

}  // namespace sfx
