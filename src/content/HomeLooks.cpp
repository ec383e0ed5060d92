/*
 * Draws the home's fixed scenery: each room's shell from scaled boxes, its lamp, the sparkle
 * sprites and the scene's light. Room positions are relative to the middle of the floor's surface,
 * with the open front at -z and the back wall at +z. RoomExtent repeats the shell's outer
 * measurements for framing the camera, so the two must change together.
 */
#include "content/HomeLooks.h"

#include <memory>

#include "content/SkyLook.h"
#include "engine/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace sn::content::looks {
namespace {

glm::vec4 C(const rules::Vec3& c) {
    return {c[0], c[1], c[2], 1.0f};
}

// One mesh for every block, made on first use and kept for the rest of the run.
const std::shared_ptr<const Mesh>& UnitBox() {
    static const auto box = std::make_shared<const Mesh>(Mesh::Box({1.0f, 1.0f, 1.0f}));
    return box;
}

void Block(Node& parent, const char* name, glm::vec3 centre, glm::vec3 size, glm::vec4 colour,
           float specular = 0.1f, glm::vec3 glow = glm::vec3(0.0f)) {
    Node* n = parent.CreateChild(name);
    n->SetLocalPosition(centre);
    n->SetLocalScale(size);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = UnitBox();
    r->material.color = colour;
    r->material.specular = specular;
    r->material.emissive = glow;
    r->material.vertexLit = true;
}

}  // namespace

void RoomExtent(glm::vec3& min, glm::vec3& max) {
    // The slab's front edge is the widest and lowest part, the back wall the deepest.
    min = {-kRoomWidth * 0.5f - 0.06f, -0.09f, -kRoomDepth * 0.5f - 0.015f};
    // The margins come from RoomShell: 0.06 is half the 0.12 by which "Edge" is wider than the
    // room, -0.09 its underside and 0.015 half its depth; 0.05 is the back wall's thickness.
    max = {kRoomWidth * 0.5f + 0.06f, kRoomHeight, kRoomDepth * 0.5f + 0.05f};
}

void RoomShell(Node& shell, int room, const rules::RoomTheme& theme) {
    const struct {
        glm::vec4 wall, wallLow, floor, trim, sky;
    } p{C(theme.wall), C(theme.wallLow), C(theme.floor), C(theme.trim), C(theme.sky)};
    const float w = kRoomWidth, h = kRoomHeight, d = kRoomDepth;
    Block(shell, "Floor", {0.0f, -0.03f, 0.0f}, {w + 0.1f, 0.06f, d}, p.floor);
    // Boards across the floor, a shade apart, so it reads as wood or tiles.
    for (int i = 0; i < 4; ++i)
        Block(shell, "Board", {0.0f, 0.001f, -d * 0.5f + d * (float(i) + 0.5f) / 4.0f}, {w, 0.002f, 0.012f},
              glm::mix(p.floor, glm::vec4(0, 0, 0, 1), 0.12f));
    // Centred half its thickness behind the room, so its inner face lies exactly at d / 2.
    Block(shell, "BackWall", {0.0f, h * 0.5f, d * 0.5f + 0.025f}, {w + 0.1f, h, 0.05f}, p.wall);
    // Reaches 0.015 in front of the wall and 0.005 into it, so the two faces never share a plane
    // and flicker.
    Block(shell, "Wainscot", {0.0f, 0.17f, d * 0.5f - 0.005f}, {w, 0.34f, 0.02f}, p.wallLow);
    Block(shell, "Rail", {0.0f, 0.345f, d * 0.5f - 0.02f}, {w, 0.03f, 0.03f}, p.trim);
    // Runs for -1 and 1, the left and right walls.
    for (int side = -1; side <= 1; side += 2) {
        Block(shell, "SideWall", {float(side) * (w * 0.5f + 0.025f), h * 0.5f, 0.0f}, {0.05f, h, d},
              glm::mix(p.wall, glm::vec4(0, 0, 0, 1), 0.08f));
        Block(shell, "Skirting", {float(side) * (w * 0.5f - 0.01f), 0.03f, 0.0f}, {0.02f, 0.06f, d}, p.trim);
    }
    Block(shell, "Skirting", {0.0f, 0.03f, d * 0.5f - 0.02f}, {w, 0.06f, 0.02f}, p.trim);
    // A window with its sky, the light coming in.
    const float wx = room % 2 == 0 ? 0.62f : -0.62f;
    // The window's layers step towards the viewer, with fronts 0.020, 0.027, 0.035 and 0.075
    // before the wall for frame, sky, bars and sill. Keep that order, or one hides another.
    Block(shell, "WindowFrame", {wx, 0.66f, d * 0.5f - 0.01f}, {0.46f, 0.40f, 0.02f}, p.trim, 0.2f);
    Block(shell, "WindowSky", {wx, 0.66f, d * 0.5f - 0.022f}, {0.38f, 0.32f, 0.01f}, p.sky, 0.3f,
          glm::vec3(p.sky) * 0.45f);
    Block(shell, "WindowBar", {wx, 0.66f, d * 0.5f - 0.03f}, {0.02f, 0.32f, 0.01f}, p.trim);
    Block(shell, "WindowBar", {wx, 0.66f, d * 0.5f - 0.03f}, {0.38f, 0.02f, 0.01f}, p.trim);
    Block(shell, "Sill", {wx, 0.455f, d * 0.5f - 0.04f}, {0.52f, 0.025f, 0.07f}, p.trim);
    // The front edge of the floor: the slab the room stands on.
    Block(shell, "Edge", {0.0f, -0.045f, -d * 0.5f}, {w + 0.12f, 0.09f, 0.03f},
          glm::mix(p.floor, glm::vec4(0, 0, 0, 1), 0.3f));
}

// Places the node itself, relative to its room; BuildHomeScene later hands the light to UIManager.
void RoomLamp(Node& lamp, const rules::RoomTheme& theme) {
    lamp.SetLocalPosition({0.0f, 0.9f, -0.3f});
    auto* l = lamp.AddComponent<Light>(Light::Type::Point);
    l->color = glm::vec3(C(theme.lamp));
    l->intensity = 0.55f;
    l->range = 5.0f;
}

// Adds only the sprite; callers add the Flash that times it.
void Sparkle(Node& effect, glm::vec4 colour, float size) {
    auto* s = effect.AddComponent<SpriteRenderer>();
    s->texture = "Icon_Sparkle";
    s->size = {size, size};
    s->additive = true;
    s->color = colour;
    s->sortingOrder = 4;
}

void HomeLights(Scene& scene) {
    // These named fields must stay in the order the struct declares them, or the code won't
    // compile.
    AddSky(scene, {.sunAngles = {40.0f, 20.0f, 0.0f},
                   .sunColour = {1.0f, 0.96f, 0.90f},
                   .sunIntensity = 0.85f,
                   .ambientSky = {0.66f, 0.66f, 0.72f},
                   .ambientGround = {0.46f, 0.40f, 0.38f},
                   .backgroundTop = {0.50f, 0.72f, 0.96f},
                   .backgroundBottom = {0.98f, 0.86f, 0.78f}});
}

}  // namespace sn::content::looks
