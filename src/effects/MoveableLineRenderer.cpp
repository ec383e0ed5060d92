/*
 * Keeps a trail of timed points and redraws it as a line each frame. OnFrame drops expired points,
 * seeds or extends the trail at the node's position, shifts the points by noise, then copies them
 * to the line drawer. OnSceneStart has to size the slots first. The points are kept up even when
 * there is no line to draw them.
 */
#include "effects/MoveableLineRenderer.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Noise.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Node.h"

namespace sn {

double MoveableLineRenderer::Clock() const {
    return GetEngine().time.GameTime();
}

void MoveableLineRenderer::OnSceneStart() {
    _points.assign(kStartCapacity, std::nullopt);
    _pointsCount = 0;
    if (!LineRendererPrefab) {
        LogWarnF("MoveableLineRenderer on \"{}\": no line template; the trail is not drawn", GetNode().name);
        return;
    }
    Node* copy = GetEngine().Instantiate(*LineRendererPrefab);
    if (!copy) return;
    LineRenderer* line = copy->GetComponent<LineRenderer>();
    if (!line) line = copy->GetComponentInChildren<LineRenderer>(true);
    if (!line)
        LogWarnF("line template \"{}\" has no line drawer; the trail is not drawn", LineRendererPrefab->name);
    if (line) line->enabled = true;
    _lineRenderer = line;
    copy->SetParent(&GetNode());
}

void MoveableLineRenderer::OnFrame() {
    if (_points.empty()) return;  // not started yet
    // Runs before the seeding, so a trail that has wholly expired restarts where the node is now.
    RemoveOutdatedPoints();
    const glm::vec3 here = GetNode().Position();
    if (_pointsCount == 0) {
        // Two points on one spot give the distance test below a second newest point to measure
        // from.
        _points[0].emplace(here, float(Clock()));
        _points[1].emplace(here, float(Clock()));
        _pointsCount = 2;
    }
    // The distance is measured from the second newest point; when the newest is the only one left,
    // from that one.
    const Point& reference = *_points[_pointsCount >= 2 ? 1 : 0];
    const glm::vec3 d = reference.Position - here;
    // Compares squares, which avoids a square root. The reference point has drifted with the
    // noise, so a node at rest can add points too.
    if (glm::dot(d, d) > MinVertexDistance * MinVertexDistance) {
        // The resize invalidates reference, which is not read after this. With 100 slots full it
        // makes 150, and the insert can then write slot 100.
        if (_pointsCount == int(_points.size())) _points.resize(_points.size() + kGrowth);
        InsertPoint();
    }
    ApplyTurbulence();
    if (LineRenderer* line = _lineRenderer.get()) {
        line->SetPositionCount(_pointsCount);
        for (int i = 0; i < _pointsCount; ++i) line->SetPosition(i, _points[size_t(i)]->Position);
    }
}

void MoveableLineRenderer::RemoveOutdatedPoints() {
    const double now = Clock();
    // Starts at the oldest end: expired points form the tail, so clearing them leaves no gap among
    // the filled slots.
    for (int i = _pointsCount - 1; i >= 0; --i) {
        std::optional<Point>& slot = _points[size_t(i)];
        if (!slot || slot->TimeAlive(now) >= LifeTime) {
            slot.reset();
            --_pointsCount;
        }
    }
}

void MoveableLineRenderer::InsertPoint() {
    // Copies from the tail down so no point is overwritten before it has moved. Slot _pointsCount
    // must exist, which OnFrame ensures by growing first.
    for (int i = _pointsCount; i > 0; --i) _points[size_t(i)] = _points[size_t(i - 1)];
    _points[0].emplace(GetNode().Position(), float(Clock()));
    ++_pointsCount;
}

void MoveableLineRenderer::ApplyTurbulence() {
    const float a = float(GetEngine().time.SinceSceneLoad()) * Speed;
    for (int i = _pointsCount - 1; i >= 0; --i) {
        std::optional<Point>& slot = _points[size_t(i)];
        if (!slot) continue;
        const glm::vec3 p = slot->Position;
        // Each axis is pushed by noise sampled at the other two, all from the old position; once a
        // frame, not scaled by the frame time.
        slot->Position.x = p.x + (PerlinNoise(a + p.y * Scale, a + p.z * Scale) - 0.5f) * Height;
        slot->Position.y = p.y + (PerlinNoise(a + p.x * Scale, a + p.z * Scale) - 0.5f) * Height - Gravity;
        slot->Position.z = p.z + (PerlinNoise(a + p.x * Scale, a + p.y * Scale) - 0.5f) * Height;
    }
}

}  // namespace sn
