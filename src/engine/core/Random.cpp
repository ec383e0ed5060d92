/*
 * Draws numbers from scripted queues first and from the generator once those are empty. An empty
 * range returns its minimum before either is touched, so it uses up no scripted value.
 */
#include "engine/core/Random.h"

namespace sn {

Random::Random() {
    std::random_device device;
    gen_.seed((uint64_t(device()) << 32) ^ device());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!ints_.empty()) {
        int v = ints_.front();
        ints_.pop_front();
        // For a range of 0 to 5, a scripted 9 gives 4 and a scripted -2 gives 0.
        return v < minInclusive ? minInclusive : v >= maxExclusive ? maxExclusive - 1 : v;
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(gen_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    if (!floats_.empty()) {
        float v = floats_.front();
        floats_.pop_front();
        return v < minInclusive ? minInclusive : v > maxInclusive ? maxInclusive : v;
    }
    // 24 bits of the generator mapped onto the closed range so both ends can come up.
    constexpr uint32_t kSteps = (1u << 24) - 1;
    uint32_t step = uint32_t(gen_() >> 40);
    // A float holds every step up to 16777215 exactly, so the top step gives a fraction of exactly
    // 1.
    return minInclusive + (maxInclusive - minInclusive) * (float(step) / float(kSteps));
}

}  // namespace sn
