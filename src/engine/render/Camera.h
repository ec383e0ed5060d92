#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A camera on its node: looks along the node's forward axis (+Z) with the node's up as up.
class Camera : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(Camera); }
    bool enabled = true;
    bool orthographic = true;
    float orthographicSize = 5.0f;  // half of the visible height, in world units
    // At least this much is seen either side of the centre: on a screen too narrow for it the
    // visible height grows beyond orthographicSize. 0: the height alone decides.
    float minHalfWidth = 0.0f;
    float fieldOfView = 60.0f;  // vertical, degrees, when not orthographic
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.2f, 0.3f, 0.4f, 1.0f};
    int depth = 0;
    // A frame laid over the picture, to show a subject where the interface leaves room for it
    // without moving the camera: the picture is scaled by lensZoom about the screen's centre, then
    // moved by lensShift (device units: 2 across the screen). Picking and WorldToScreenPoint follow.
    float lensZoom = 1.0f;
    glm::vec2 lensShift{0.0f};

    // The screen this camera draws to; the engine's screen unless a test sets a size.
    glm::vec2 ScreenSize() const;
    float Aspect() const;
    // The half-height actually shown when orthographic: orthographicSize, or more on a narrow screen.
    float HalfHeight() const;
    glm::mat4 View() const;
    glm::mat4 Projection() const;
    // The projection as it would be without the lens.
    glm::mat4 BaseProjection() const;
    glm::mat4 ViewProjection() const { return Projection() * View(); }

    // A ray from the camera through a screen point (pixels, y up).
    Ray ScreenPointToRay(glm::vec2 screenPoint) const;
    // Screen pixels (y up) of a world point; z is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

}  // namespace sn
