#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

struct ColorVertex;

// A polyline drawn as a flat ribbon that turns to face the camera. Width and colour blend from
// the first point to the last; points are in world space, or in the node's space when
// useWorldSpace is off.
class LineRenderer : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(LineRenderer); }
    bool enabled = true;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    int PositionCount() const { return int(positions_.size()); }
    // Growing keeps the points there are and adds points at the origin; shrinking drops the last.
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& points) { positions_ = points; }
    const std::vector<glm::vec3>& Positions() const { return positions_; }

    // Appends the ribbon as triangles (six vertices per segment) for a view along viewDir from eye
    // (an orthographic view uses viewDir alone). Colours come out premultiplied.
    void BuildRibbon(const glm::vec3& eye, const glm::vec3& viewDir, bool orthographic,
                     std::vector<ColorVertex>& out) const;

  private:
    std::vector<glm::vec3> positions_;
};

}  // namespace sn
