#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace sn {

// The shared random source. Seeded from the device unless a test fixes the seed.
class Random {
  public:
    Random();
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& Generator() { return gen_; }

    // Tests: the next draws return these values (clamped to the asked range), then the generator
    // takes over again.
    void ScriptInts(std::initializer_list<int> values) { ints_.insert(ints_.end(), values); }
    void ScriptFloats(std::initializer_list<float> values) { floats_.insert(floats_.end(), values); }

  private:
    std::mt19937_64 gen_;
    std::deque<int> ints_;
    std::deque<float> floats_;
};

}  // namespace sn
