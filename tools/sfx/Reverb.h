#pragma once
#include <vector>

#include "Signal.h"

namespace sfx {

// A small room: parallel damped combs into series all-passes, one set per channel with
// slightly different lengths so stereo output is wide.
class Reverb {
  public:
    struct Settings {
        float roomSize = 0.7f;  // 0..1, longer tail
        float damping = 0.4f;   // 0..1, darker tail
        float wet = 0.25f;
        float dry = 1.0f;
        float preDelay = 0.01f;  // seconds
    };

    // Processes the signal in place; a mono signal stays mono. The signal is extended
    // by `tailSeconds` so the reverb can ring out.
    static void Apply(Signal& signal, const Settings& settings, double tailSeconds);
};

}  // namespace sfx
