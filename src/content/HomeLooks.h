#pragma once
#include <glm/glm.hpp>

namespace sn {
class Node;
class Scene;
}  // namespace sn

// How the home looks: five furnished rooms stacked on a map, each a lit diorama of its own theme,
// and the pieces bought for them, each in its place. The home logic never depends on any of it.
namespace sn::content::looks {

// A room's inside, in its node's space: the floor at y 0, the back wall at +Z (away from the camera).
inline constexpr float kRoomWidth = 2.1f;
inline constexpr float kRoomHeight = 1.0f;
inline constexpr float kRoomDepth = 0.95f;
// How far the home camera looks down on the rooms, in degrees.
inline constexpr float kHomePitch = 15.0f;

// Walls, floor, window and trim of room 0 to 4.
void RoomShell(Node& shell, int room);
// Furniture number f (from 1) of a room: its picture in its place.
void RoomPiece(Node& piece, int room, int f);
// The room's own lamp, near its ceiling.
void RoomLamp(Node& lamp, int room);
// The sparkle where coins are collected or a piece is placed.
void Sparkle(Node& effect, glm::vec4 colour, float size);
void HomeLights(Scene& scene);

}  // namespace sn::content::looks
