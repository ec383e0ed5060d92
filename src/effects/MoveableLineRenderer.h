#pragma once
#include <optional>
#include <vector>

#include "effects/Point.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace sn {

struct Template;
class LineRenderer;

// A short-lived, wavering trail behind a moving node: points dropped along its path drift under
// Perlin noise (and an optional downward pull) until they are LifeTime old. Scenes attach it to
// effect nodes; no game code calls it.
class MoveableLineRenderer : public Behaviour {
  public:
    static constexpr int kStartCapacity = 100;
    static constexpr int kGrowth = 50;

    // The line-drawing node copied under this one when the scene starts.
    const Template* LineRendererPrefab = nullptr;
    float MinVertexDistance = 1.0f;
    float LifeTime = 0.3f;
    float Scale = 1.0f;    // spatial frequency of the noise
    float Speed = 1.0f;    // time frequency of the noise
    float Height = 1.0f;   // noise displacement per frame
    float Gravity = 0.0f;  // downward shift per frame

    void OnSceneStart() override;
    void OnFrame() override;

    void InsertPoint();
    void RemoveOutdatedPoints();
    void ApplyTurbulence();

    int PointsCount() const { return _pointsCount; }
    int Capacity() const { return int(_points.size()); }
    const std::optional<Point>& Slot(int i) const { return _points[size_t(i)]; }
    LineRenderer* Line() const { return _lineRenderer.get(); }

  private:
    double Clock() const;

    Weak<LineRenderer> _lineRenderer;
    // Slot 0 holds the newest point; slots 0 to _pointsCount - 1 are filled, newest to oldest. The
    // array is reused from frame to frame and only grows.
    std::vector<std::optional<Point>> _points;
    int _pointsCount = 0;
};

}  // namespace sn
