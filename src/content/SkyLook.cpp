/*
 * Creates one node that carries both a scene's directional light and its render settings, copied
 * from a SkyLook. Nothing here looks for an existing sun, so each call adds another node with its
 * own settings.
 */
#include "content/SkyLook.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace sn::content::looks {

void AddSky(Scene& scene, const SkyLook& look) {
    Node* sun = scene.CreateNode("Directional Light");
    sun->SetLocalEulerAngles(look.sunAngles);
    auto* l = sun->AddComponent<Light>(Light::Type::Directional);
    l->color = look.sunColour;
    l->intensity = look.sunIntensity;
    auto* settings = sun->AddComponent<RenderSettings>();
    settings->ambientSky = look.ambientSky;
    settings->ambientGround = look.ambientGround;
    settings->backgroundTop = look.backgroundTop;
    settings->backgroundBottom = look.backgroundBottom;
}

}  // namespace sn::content::looks
