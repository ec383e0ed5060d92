#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sn::levels {

// A seeded generator with its own arithmetic, so a seed deals the same levels on
// every compiler and library.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t Next();
    // Uniform in [0, bound); bound > 0.
    uint64_t Below(uint64_t bound);
    int Range(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<uint64_t>(hi - lo + 1))); }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
    }

  private:
    uint64_t state_;
};

}  // namespace sn::levels
