#pragma once
#include <glm/glm.hpp>

namespace sn {
class Scene;
}  // namespace sn

namespace sn::content::looks {

// A scene's sun and the light and colour of the sky around it.
struct SkyLook {
    glm::vec3 sunAngles;  // the sun's euler angles, in degrees
    glm::vec3 sunColour;
    float sunIntensity;
    glm::vec3 ambientSky, ambientGround;
    glm::vec3 backgroundTop, backgroundBottom;
};

// The scene's "Directional Light", carrying its render settings.
void AddSky(Scene& scene, const SkyLook& look);

}  // namespace sn::content::looks
