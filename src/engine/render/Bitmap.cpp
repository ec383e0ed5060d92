/*
 * Reads, writes, alters and draws RGBA pictures, and compiles the stb image reader and writer into
 * this one translation unit. Load reads a file into memory and hands the bytes to Decode, which
 * has stb unpack them and copies the result into the bitmap's own vector. FlipRows and Premultiply
 * work in place, while HalfSize returns a new picture. The built-in shapes are computed pixel by
 * pixel, mostly from a signed distance that Shape turns into alpha. The methods index pixels by
 * width and height, so these three members must change together.
 */
#include "engine/render/Bitmap.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <cmath>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
// Every picture the game ships is a PNG; the other decoders would only add to the download.
#define STBI_ONLY_PNG
#if __has_include(<stb_image.h>)
#include <stb_image.h>
#include <stb_image_write.h>
#else
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#endif
#pragma GCC diagnostic pop

namespace sn {

Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(size_t(width) * size_t(height) * 4);
    // The resize has already zeroed the bytes, so a transparent black fill needs no loop.
    if (fill == glm::u8vec4(0)) return;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

// A position outside the picture reads as transparent black, so callers may sample past the edges.
glm::u8vec4 Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool Bitmap::Decode(const uint8_t* data, size_t size, std::string* error) {
    *this = Bitmap();
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, so a larger size has to be refused before the cast below.
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        if (error) *error = "no data";
        return false;
    }
    // The final 4 makes stb expand any channel layout to RGBA; channels only receives the file's
    // own count and is not used.
    stbi_uc* img = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!img) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    width = w;
    height = h;
    // The pixels are copied because stb's buffer has its own release call and cannot be handed
    // over to the vector.
    pixels.assign(img, img + size_t(w) * size_t(h) * 4);
    stbi_image_free(img);
    return true;
}

bool Bitmap::Load(const std::string& path, std::string* error) {
    *this = Bitmap();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error) *error = "cannot open the file";
        return false;
    }
    // A file that opens but holds no bytes fails in Decode with "no data".
    return Decode(bytes.data(), bytes.size(), error);
}

bool Bitmap::WritePng(const std::string& path) const {
    if (Empty()) return false;
    // The last argument is the length of a row in bytes; stb returns 0 on failure.
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

void Bitmap::FlipRows() {
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from the outside in and stops at half, since going further would swap them back.
    // With height 5, rows 0 and 4 then 1 and 3 change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * stride];
        uint8_t* b = &pixels[size_t(height - 1 - y) * stride];
        std::copy(a, a + stride, row.begin());
        std::copy(b, b + stride, a);
        std::copy(row.begin(), row.end(), b);
    }
}

Bitmap Bitmap::HalfSize() const {
    Bitmap half;
    half.width = std::max(1, width / 2);
    half.height = std::max(1, height / 2);
    half.pixels.resize(size_t(half.width) * size_t(half.height) * 4);
    // An empty source gives a single transparent pixel, not an empty bitmap.
    if (Empty()) return half;
    // On bytes, not vectors: the start builds every picture's levels, and a build for size does
    // not inline vector arithmetic.
    const size_t stride = size_t(width) * 4;
    uint8_t* out = half.pixels.data();
    for (int y = 0; y < half.height; ++y) {
        // The clamp matters when a side is 1 pixel long: both samples then read the same row or
        // column. An odd longer side loses its last one: width 5 gives 2 pixels, made from columns
        // 0 to 3.
        const uint8_t* r0 = pixels.data() + size_t(std::min(2 * y, height - 1)) * stride;
        const uint8_t* r1 = pixels.data() + size_t(std::min(2 * y + 1, height - 1)) * stride;
        for (int x = 0; x < half.width; ++x) {
            const size_t a = size_t(std::min(2 * x, width - 1)) * 4,
                         b = size_t(std::min(2 * x + 1, width - 1)) * 4;
            // Adding 2 before dividing by 4 rounds to nearest, so levels do not darken step by
            // step: 10, 11, 11, 11 sum to 43 and give 11, where plain division gives 10.
            for (size_t c = 0; c < 4; ++c)
                *out++ = uint8_t((unsigned(r0[a + c]) + r0[b + c] + r1[a + c] + r1[b + c] + 2u) / 4u);
        }
    }
    return half;
}

// Changes the colours in place and keeps no record of it, so a second call would darken
// translucent pixels again.
void Bitmap::Premultiply() {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        // Adding 127 rounds to nearest: colour 3 at alpha 128 is (384 + 127) / 255 = 2. Alpha 255
        // leaves the colour unchanged.
        for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
    }
}

namespace {

// Coverage of a shape given its signed distance in pixels (negative inside): a one-pixel smooth
// edge, so shapes stay smooth when drawn at other sizes.
uint8_t Coverage(float distance) {
    // Half a pixel inside or deeper gives 255, half a pixel outside or farther gives 0, and a
    // pixel centred exactly on the edge gives 128.
    return uint8_t(std::lround(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f));
}

// Calls distanceAt with pixel centres, hence the added 0.5; the middle of a 64 pixel picture is
// therefore at 32, not 31.5.
Bitmap Shape(int size, auto distanceAt) {
    Bitmap b(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            b.Set(x, y, {255, 255, 255, Coverage(distanceAt(float(x) + 0.5f, float(y) + 0.5f))});
    return b;
}

}  // namespace

// "Builtin/RoundRect": a white 64 px square with 24 px rounded corners, for sliced panels and
//   buttons (a border of 24 on every side keeps the corners round).
// "Builtin/Circle": a white disc. "Builtin/Ring": a white ring 10 px wide, for radial fills.
// "Builtin/Glow": a soft white spot fading to nothing, for shadows and glows.
Bitmap Bitmap::Builtin(std::string_view name) {
    if (name == "Builtin/RoundRect") {
        const float size = 64.0f, radius = 24.0f, c = size * 0.5f, inner = c - radius;
        return Shape(64, [=](float x, float y) {
            // Measures from the inner square that reaches 8 either side of the centre; taking off
            // the radius then rounds the corners. At (0.5, 32) dx is 23.5 and dy 0, so the
            // distance is -0.5 and the straight edge is fully covered out to the border.
            float dx = std::max(std::abs(x - c) - inner, 0.0f), dy = std::max(std::abs(y - c) - inner, 0.0f);
            return std::hypot(dx, dy) - radius;
        });
    }
    // Radius 63 in a half-width of 64 leaves room for the soft edge, which would otherwise be cut
    // off at the border.
    if (name == "Builtin/Circle")
        return Shape(128, [](float x, float y) { return std::hypot(x - 64.0f, y - 64.0f) - 63.0f; });
    // The ring's middle line has radius 58 and extends 5 to each side, so it covers radii 53 to
    // 63.
    if (name == "Builtin/Ring")
        return Shape(
            128, [](float x, float y) { return std::abs(std::hypot(x - 64.0f, y - 64.0f) - 58.0f) - 5.0f; });
    if (name == "Builtin/Glow") {
        Bitmap b(128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Plain pixel indices are used here, so the centre is 63.5; the glow reaches zero
                // 64 pixels from it.
                float d = std::hypot(float(x) - 63.5f, float(y) - 63.5f) / 64.0f;
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = a * a * (3.0f - 2.0f * a);  // smooth fall-off, no visible rim
                b.Set(x, y, {255, 255, 255, uint8_t(std::lround(a * 255.0f))});
            }
        return b;
    }
    return {};
}

Bitmap Bitmap::Placeholder(int size) {
    Bitmap b(size, size);
    // Four cells span a size divisible by 4, so 32 gives 8 pixel cells. The lower limit of 1
    // prevents a division by zero for sizes under 4.
    const int cell = std::max(1, size / 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            b.Set(x, y,
                  ((x / cell + y / cell) % 2) ? glm::u8vec4{255, 0, 255, 255}
                                              : glm::u8vec4{128, 128, 128, 255});
    return b;
}

}  // namespace sn
