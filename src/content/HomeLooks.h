#pragma once
#include <glm/glm.hpp>

#include "rules/Furniture.h"

namespace sn {
class Node;
class Scene;
}  // namespace sn

// How the home looks: five rooms stacked on a map, each a lit diorama in its own colours (the
// furniture in them is built from its models, FurnitureLooks.h). The home logic never depends on any of it.
namespace sn::content::looks {

// A room's inside, in its node's space: the floor at y 0, the back wall at +Z (away from the camera).
inline constexpr float kRoomWidth = rules::kRoomWidth;
inline constexpr float kRoomHeight = rules::kRoomHeight;
inline constexpr float kRoomDepth = rules::kRoomDepth;
// How far the home camera looks down on a room in its view, and on the stack in the overview, in
// degrees. The overview looks down less: the steeper the view, the more of each room's top the
// floor of the room above it hides.
inline constexpr float kHomePitch = 15.0f;
inline constexpr float kOverviewPitch = 6.0f;

// What a room's shell takes up in its node's space: walls, floor and the slab under it.
void RoomExtent(glm::vec3& min, glm::vec3& max);
// Walls, floor, window and trim of room 0 to 4 in the room's colours.
void RoomShell(Node& shell, int room, const rules::RoomTheme& theme);
// The room's own lamp, near its ceiling.
void RoomLamp(Node& lamp, const rules::RoomTheme& theme);
// The sparkle where coins are collected or a piece is placed.
void Sparkle(Node& effect, glm::vec4 colour, float size);
void HomeLights(Scene& scene);

}  // namespace sn::content::looks
