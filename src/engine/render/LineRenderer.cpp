/*
 * Stores a polyline and expands it into a camera-facing ribbon. BuildRibbon copies the points,
 * brings them to world space if needed, closes the loop, then finds two edge points per line point
 * and joins neighbours with two triangles. Out-of-range indices are ignored on writing and read as
 * the origin.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/ColorVertex.h"
#include "engine/scene/Node.h"

namespace sn {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(size_t(std::max(0, count)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < int(positions_.size())) positions_[size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < int(positions_.size())) return positions_[size_t(index)];
    return glm::vec3(0.0f);
}

void LineRenderer::BuildRibbon(const glm::vec3& eye, const glm::vec3& viewDir, bool orthographic,
                               std::vector<ColorVertex>& out) const {
    std::vector<glm::vec3> pts = positions_;
    if (!useWorldSpace) {
        const glm::mat4& m = GetNode().WorldMatrix();
        for (auto& p : pts) p = glm::vec3(m * glm::vec4(p, 1.0f));
    }
    // The repeated first point adds the closing segment and takes the end width and colour.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    const size_t n = pts.size();
    // Fewer than two points have no segment, and n - 1 is a divisor below.
    if (n < 2) return;

    // Each point gets a left and a right edge, across the line and across the view.
    std::vector<glm::vec3> left(n), right(n);
    std::vector<glm::vec4> colors(n);
    glm::vec3 lastSide{0.0f};
    for (size_t i = 0; i < n; ++i) {
        // Inner points use the line between both neighbours, so adjoining segments share one edge;
        // end points use their single segment.
        glm::vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        glm::vec3 view = orthographic ? viewDir : pts[i] - eye;
        glm::vec3 side = glm::cross(tangent, view);
        float len = glm::length(side);
        // Points on top of each other, or a line along the view, keep the previous direction.
        side = len > 1e-8f ? side / len : lastSide;
        lastSide = side;
        float t = float(i) / float(n - 1);
        // Widths from 0.2 to 0.1 over three points give the middle one a half width of 0.075.
        float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        left[i] = pts[i] - side * half;
        right[i] = pts[i] + side * half;
        colors[i] = Premultiply(startColor + (endColor - startColor) * t);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        float v0 = float(i) / float(n - 1), v1 = float(i + 1) / float(n - 1);
        ColorVertex a{left[i], {0, v0}, colors[i]}, b{right[i], {1, v0}, colors[i]};
        ColorVertex c{right[i + 1], {1, v1}, colors[i + 1]}, d{left[i + 1], {0, v1}, colors[i + 1]};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

}  // namespace sn
