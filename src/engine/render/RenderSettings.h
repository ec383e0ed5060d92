#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sn {

class Engine;

// Scene-wide looks, on any node of the scene: the ambient light, a sky colour from above blended
// to a ground colour from below, and the background behind everything: a vertical gradient,
// or the camera's clear colour when the gradient is off.
class RenderSettings : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(RenderSettings); }
    glm::vec3 ambientSky{0.55f, 0.6f, 0.7f};
    glm::vec3 ambientGround{0.35f, 0.32f, 0.3f};
    float ambientIntensity = 1.0f;
    bool gradient = true;
    glm::vec3 backgroundTop{0.75f, 0.85f, 1.0f};
    glm::vec3 backgroundBottom{0.98f, 0.9f, 0.95f};

    // The settings of the active scene (else the persistent one), or nullptr.
    static const RenderSettings* Find(const Engine& engine);
};

}  // namespace sn
