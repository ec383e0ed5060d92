#pragma once

namespace sn {

enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad, OutCubic, InBack, OutBack, InOutSine };

// The curve applied when a tween names none.
constexpr Ease kDefaultEase = Ease::OutQuad;

// t in [0, 1] -> eased value; 0 -> 0 and 1 -> 1 exactly.
float Evaluate(Ease ease, float t);

}  // namespace sn
