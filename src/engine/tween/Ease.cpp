/*
 * Turns a tween's linear progress into eased progress, one closed formula per curve. Progress at
 * or beyond either end returns before the switch, so rounding in a formula, such as the cosine's,
 * cannot shift the end values.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace sn {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float s = 1.70158f;  // the usual back overshoot, about 10%
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InBack:
            // Dips below 0 before rising: at t = 0.5 this is 0.25 * (1.35079 - 1.70158), about
            // -0.088.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutSine:
            return -0.5f * (std::cos(3.14159265f * t) - 1.0f);
    }
    return t;
}

}  // namespace sn
