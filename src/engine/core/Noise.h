#pragma once

namespace sn {

// Smooth 2D gradient noise in [0, 1], the same for the same inputs on every platform.
float PerlinNoise(float x, float y);

}  // namespace sn
