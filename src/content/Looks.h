#pragma once
#include <string>

#include <glm/glm.hpp>

namespace sn {
class Node;
class Scene;
}  // namespace sn

// How the game's objects look: meshes, materials, sprites and lights put on the nodes that the
// game logic works with. The logic never depends on any of it.
namespace sn::content::looks {

// How far the game camera looks down on the board, in degrees.
inline constexpr float kCameraPitch = 42.0f;

// The colour of a colour tag as drawn, and the mark that tells it apart without colour.
glm::vec4 TagColour(const std::string& tag);
std::string TagMark(const std::string& tag);

// A piece's height on its floor: one piece sits this far above the one below.
inline constexpr float kPieceSlot = 0.13f;
// A piece's disc: its radius, its height, the radius of its rounded edges, and where its middle
// stands above its node.
inline constexpr float kPieceRadius = 0.27f;
inline constexpr float kPieceHeight = 0.12f;
inline constexpr float kPieceEdge = 0.035f;
inline constexpr float kPieceMiddle = 0.062f;

void Floor(Node& holder, Node& stack);
void Piece(Node& piece, const std::string& tag);
void Hand(Node& hand);
void Doll(Node& doll, const std::string& tag);
void MergeEffect(Node& effect);
void GameLights(Scene& scene);
void GameBackground(Node& cameraNode);

}  // namespace sn::content::looks
