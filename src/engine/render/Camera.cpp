/*
 * Turns the camera's settings, its node's pose and the current screen size into left-handed view
 * and projection matrices, and converts points between screen and world. Nothing is cached, so
 * each call sees the latest values. ScreenPointToRay works out the projection by hand instead of
 * inverting the matrix, so a change to BaseProjection or the lens must be repeated there.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"

namespace sn {

glm::vec2 Camera::ScreenSize() const {
    const Screen& s = GetEngine().screen;
    // A size not yet known counts as 1, which keeps Aspect and the divisions by the size finite.
    return {float(s.width > 0 ? s.width : 1), float(s.height > 0 ? s.height : 1)};
}

float Camera::Aspect() const {
    glm::vec2 s = ScreenSize();
    return s.x / s.y;
}

float Camera::HalfHeight() const {
    const float aspect = Aspect();
    // With orthographicSize 5, minHalfWidth 4 and aspect 0.5, the half-height becomes 4 / 0.5 = 8.
    return minHalfWidth > 0.0f && aspect > 0.0f ? std::max(orthographicSize, minHalfWidth / aspect)
                                                : orthographicSize;
}

glm::mat4 Camera::View() const {
    const Node& n = GetNode();
    glm::vec3 eye = n.Position();
    return glm::lookAtLH(eye, eye + n.Forward(), n.Up());
}

glm::mat4 Camera::Projection() const {
    glm::mat4 lens(1.0f);
    lens[0][0] = lens[1][1] = lensZoom;
    // The shift sits in the translation column, so it is multiplied by clip w and survives the
    // perspective divide as a constant offset.
    lens[3] = glm::vec4(lensShift, 0.0f, 1.0f);
    return lens * BaseProjection();
}

glm::mat4 Camera::BaseProjection() const {
    if (orthographic) {
        float h = HalfHeight(), w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Ray Camera::ScreenPointToRay(glm::vec2 p) const {
    glm::vec2 size = ScreenSize();
    const glm::vec2 shown = (p / size) * 2.0f - 1.0f;
    // Undoes the lens in reverse order: with zoom 0.5 and shift 0.2, a shown 0.7 comes from 1.0.
    const glm::vec2 ndc = lensZoom > 0.0f ? (shown - lensShift) / lensZoom : shown;
    const Node& n = GetNode();
    Ray r;
    if (orthographic) {
        float h = HalfHeight(), w = h * Aspect();
        r.origin = n.Position() + n.Right() * (ndc.x * w) + n.Up() * (ndc.y * h) + n.Forward() * nearClip;
        r.direction = glm::normalize(n.Forward());
    } else {
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        glm::vec3 dir = n.Forward() + n.Right() * (ndc.x * t * Aspect()) + n.Up() * (ndc.y * t);
        r.direction = glm::normalize(dir);
        // The start lies nearClip along the ray itself, so off-centre rays begin slightly before
        // the near plane.
        r.origin = n.Position() + r.direction * nearClip;
    }
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    // Behind a perspective camera w is negative and x and y come out mirrored; callers can tell by
    // the negative z.
    glm::vec3 ndc = clip.w != 0.0f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
    glm::vec2 size = ScreenSize();
    glm::vec3 viewPos = glm::vec3(View() * glm::vec4(world, 1.0f));
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, viewPos.z};
}

}  // namespace sn
