/*
 * Advances a 64-bit state by a fixed step and mixes a copy into each output (SplitMix64), then
 * cuts draws to a range without bias.
 */
#include "levels/Rng.h"

namespace sn::levels {

uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rng::Below(uint64_t bound) {
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    for (;;) {
        uint64_t v = Next();
        if (v < limit) return v % bound;
    }
}

}  // namespace sn::levels
