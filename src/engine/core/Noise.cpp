/*
 * Computes gradient noise for a 2D point. The four corners of the point's cell pick gradients from
 * a table, each is multiplied out with the offset from its corner, and the results are blended
 * along x, then y. The table is filled on the first call and only read afterwards.
 */
#include "engine/core/Noise.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace sn {
namespace {

// Ken Perlin's reference permutation.
constexpr uint8_t kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The gradient (0..7) of every lattice point of one period (the noise repeats every 256 in x and in
// y): one lookup per corner instead of two chained through the permutation, built at first use.
using CornerTable = std::array<uint8_t, 256 * 256>;
const CornerTable& Corners() {
    static const CornerTable table = [] {
        CornerTable t{};
        // kPerm[x] + y can reach 510, so it is wrapped to the 256 entries before the second
        // lookup.
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 256; ++y) t[size_t(x * 256 + y)] = uint8_t(kPerm[(kPerm[x] + y) & 255] & 7);
        return t;
    }();
    return table;
}

// The eight gradients as vectors: the same sums as a switch over them, without the branches.
constexpr float kGradX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, 1, -1};

float Grad(int g, float x, float y) {
    return kGradX[g] * x + kGradY[g] * y;
}
// Goes from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
// int() truncates toward zero, so negative fractions need a step down: -1.5 becomes -1, which is
// above v, hence -2.
int Floor(float v) {
    const int i = int(v);
    return v < float(i) ? i - 1 : i;
}

}  // namespace

float PerlinNoise(float x, float y) {
    const CornerTable& corners = Corners();
    const int xi = Floor(x), yi = Floor(y);
    const float xf = x - float(xi), yf = y - float(yi);
    const float u = Fade(xf), v = Fade(yf);
    // The mask wraps negative cells too: xi = -1 gives column 255, and its right-hand neighbour is
    // column 0.
    const size_t x0 = size_t(xi & 255) * 256, x1 = size_t((xi + 1) & 255) * 256;
    const size_t y0 = size_t(yi & 255), y1 = size_t((yi + 1) & 255);
    const float aa = Grad(corners[x0 + y0], xf, yf), ba = Grad(corners[x1 + y0], xf - 1, yf);
    const float ab = Grad(corners[x0 + y1], xf, yf - 1), bb = Grad(corners[x1 + y1], xf - 1, yf - 1);
    const float n1 = aa + u * (ba - aa), n2 = ab + u * (bb - ab);
    const float n = n1 + v * (n2 - n1);  // about [-1, 1]
    // On a lattice point both offsets and both fades are 0, so n is 0 and the result 0.5.
    const float r = n * 0.5f + 0.5f;
    return r < 0.0f ? 0.0f : r > 1.0f ? 1.0f : r;
}

}  // namespace sn
