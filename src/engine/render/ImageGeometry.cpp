/*
 * Turns an image's rectangle into textured triangles, appended to the caller's list. Build picks
 * the path: bordered sliced or linearly filled pictures go to Sliced, and the rest may first be
 * fitted to the sprite's aspect, then go to Filled or Simple. The rectangular paths end in Quad,
 * while a partial radial fill builds its own fan. No state is kept between calls.
 */
#include "engine/render/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace sn {

namespace {

// Splits the rectangle along the diagonal from lo to hi; with y up and lo below hi, both triangles
// run counter-clockwise.
void Quad(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, std::vector<UiPoint>& out) {
    UiPoint a{lo, uvLo}, b{{hi.x, lo.y}, {uvHi.x, uvLo.y}}, c{hi, uvHi}, d{{lo.x, hi.y}, {uvLo.x, uvHi.y}};
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

void ImageGeometry::Simple(glm::vec2 lo, glm::vec2 hi, std::vector<UiPoint>& out) {
    Quad(lo, hi, {0, 0}, {1, 1}, out);
}

void ImageGeometry::Sliced(glm::vec2 lo, glm::vec2 hi, glm::vec4 border, glm::vec4 uvBorder,
                           std::vector<UiPoint>& out) {
    border = glm::max(border, glm::vec4(0.0f));
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(0.0f));
    // Borders of 30 and 30 on a width of 40 give a scale of 2/3, so each side takes 20 and the
    // middle column vanishes. Each axis shrinks on its own.
    const float sx =
        border.x + border.z > size.x && border.x + border.z > 0.0f ? size.x / (border.x + border.z) : 1.0f;
    const float sy =
        border.y + border.w > size.y && border.y + border.w > 0.0f ? size.y / (border.y + border.w) : 1.0f;
    const float xs[4] = {lo.x, lo.x + border.x * sx, hi.x - border.z * sx, hi.x};
    const float ys[4] = {lo.y, lo.y + border.y * sy, hi.y - border.w * sy, hi.y};
    // Texture cuts are not scaled with sx and sy, so a shrunken corner still shows its whole part
    // of the picture.
    const float us[4] = {0.0f, uvBorder.x, 1.0f - uvBorder.z, 1.0f};
    const float vs[4] = {0.0f, uvBorder.y, 1.0f - uvBorder.w, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Columns and rows without extent are dropped, as happens with a zero border or a
            // collapsed middle.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, out);
        }
}

void ImageGeometry::Filled(glm::vec2 lo, glm::vec2 hi, Image::FillMethod method, float amount, int origin,
                           bool clockwise, std::vector<UiPoint>& out) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        Simple(lo, hi, out);
        return;
    }
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        // The texture range is cut along with the rectangle, so the picture is revealed rather
        // than squeezed. For a width of 100 from x = 0 and an amount of 0.25, origin 1 covers 75
        // to 100 with u from 0.75 to 1; other origins cover 0 to 25 with u from 0 to 0.25.
        const int axis = method == Image::FillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = lo, b = hi, uva{0, 0}, uvb{1, 1};
        if (origin == 1) {
            a[axis] = hi[axis] - (hi[axis] - lo[axis]) * amount;
            uva[axis] = 1.0f - amount;
        } else {
            b[axis] = lo[axis] + (hi[axis] - lo[axis]) * amount;
            uvb[axis] = amount;
        }
        Quad(a, b, uva, uvb, out);
        return;
    }
    // Radial: a fan from the centre, swept from the origin side, in the square the rectangle is
    // stretched from, so a quarter fill always covers one quadrant.
    const float startAngle[4] = {-glm::half_pi<float>(), 0.0f, glm::half_pi<float>(), glm::pi<float>()};
    // With y up, origins 0 to 3 start at the bottom, right, top and left; values outside are
    // clamped.
    const float start = startAngle[std::clamp(origin, 0, 3)];
    const float sweep = glm::two_pi<float>() * amount * (clockwise ? -1.0f : 1.0f);
    auto boundary = [](float angle) {
        glm::vec2 d{std::cos(angle), std::sin(angle)};
        // Scales the larger component to one: 30 degrees gives (0.87, 0.5), which becomes (1,
        // 0.58) on the right edge.
        float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        return d * t;  // on the square [-1, 1]
    };
    std::vector<float> angles{start};
    // The square's corners lie at odd multiples of 45 degrees; each one passed is a fan point.
    const float quarter = glm::half_pi<float>();
    const float step = clockwise ? -quarter : quarter;
    // Finds the first corner past the start in the sweep's direction. From -90 degrees that is -45
    // counter-clockwise or -135 clockwise.
    float corner = clockwise ? std::floor((start - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f
                             : std::ceil((start - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f;
    if (std::abs(corner - start) < 1e-6f) corner += step;
    // Without the corners a triangle would cut straight across them. A counter-clockwise quarter
    // from -90 degrees yields -90, -45 and 0, so two triangles.
    for (; clockwise ? corner > start + sweep : corner < start + sweep; corner += step)
        angles.push_back(corner);
    angles.push_back(start + sweep);

    const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    // Maps the unit square to both the rectangle and the texture, so the picture stays in place as
    // the sweep grows.
    auto point = [&](glm::vec2 unit) { return UiPoint{centre + unit * half, unit * 0.5f + 0.5f}; };
    const UiPoint c = point({0, 0});
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        UiPoint p = point(boundary(angles[i])), q = point(boundary(angles[i + 1]));
        if (clockwise) std::swap(p, q);  // counter-clockwise triangles either way
        out.insert(out.end(), {c, p, q});
    }
}

void ImageGeometry::FitAspect(glm::vec2& lo, glm::vec2& hi, float aspect) {
    const glm::vec2 size = hi - lo;
    // A ratio or size that is not positive leaves the rectangle as it was and avoids dividing by
    // zero.
    if (aspect <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) return;
    // A 200 by 100 rectangle with aspect 1 is limited by its height and becomes 100 by 100.
    glm::vec2 fit =
        size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
    const glm::vec2 centre = (lo + hi) * 0.5f;
    lo = centre - fit * 0.5f;
    hi = centre + fit * 0.5f;
}

void ImageGeometry::Build(const Image& image, glm::vec2 lo, glm::vec2 hi, std::vector<UiPoint>& out) {
    const Sprite& s = image.sprite;
    const bool bordered = !s.Empty() && s.border != glm::vec4(0.0f);
    const bool linearFill =
        image.type == Image::Type::Filled && image.fillMethod != Image::FillMethod::Radial360;
    // This branch returns before the aspect fit, so preserveAspect has no effect on it. A Sliced
    // image without borders falls through to Simple.
    if (bordered && (image.type == Image::Type::Sliced || linearFill)) {
        if (linearFill) {
            // A bordered picture fills by growing from its origin side, keeping its rounded ends.
            const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
            if (amount <= 0.0f) return;
            const int axis = image.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
            const float length = (hi[axis] - lo[axis]) * amount;
            if (image.fillOrigin == 1)
                lo[axis] = hi[axis] - length;
            else
                hi[axis] = lo[axis] + length;
        }
        const glm::vec2 size = glm::max(s.size, glm::vec2(1.0f));
        // The same border serves as element units on screen and, divided by the sprite's size, as
        // texture fractions: 8 on a sprite 32 wide gives 0.25.
        const glm::vec4 uv = s.border / glm::vec4(size.x, size.y, size.x, size.y);
        Sliced(lo, hi, s.border, uv, out);
        return;
    }
    if (image.preserveAspect && s.size.x > 0.0f && s.size.y > 0.0f) FitAspect(lo, hi, s.size.x / s.size.y);
    if (image.type == Image::Type::Filled)
        Filled(lo, hi, image.fillMethod, image.fillAmount, image.fillOrigin, image.fillClockwise, out);
    else
        Simple(lo, hi, out);
}

}  // namespace sn
