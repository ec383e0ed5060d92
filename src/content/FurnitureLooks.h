#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "rules/Furniture.h"

namespace sn {
class Node;
class Scene;
}  // namespace sn

// The home's furniture built from its model files: every part of every piece one shape of a small
// shared set, so that all the pieces of all the rooms draw as one instanced draw per shape.
namespace sn::content::looks {

using HomeFurniture = std::array<rules::FurnitureRoom, rules::kRoomCount>;

// The five room files of <assetsDir>/furniture, each fault logged once; a room at fault shows
// what its reader gives in its place (Furniture.h).
std::shared_ptr<const HomeFurniture> LoadFurniture(const std::string& assetsDir);

// Places the piece's node in its room and gives it one child node per shape of the model.
void BuildPiece(Node& piece, const rules::FurniturePiece& model);

// Pieces that stand on another piece (their model's `on`) stand in their own place while that
// piece is hidden (not bought), and on it once it is shown. `pieces` by furniture number - 1.
void SeatPieces(const std::vector<Node*>& pieces, const std::vector<rules::FurniturePiece>& models);

// A scene of this piece alone, lit as its room lights it and seen from the home's angle, framed to
// fill a square picture with a little margin: the shop card's picture of the piece. The
// background is the camera's clear colour.
void BuildPieceStudio(Scene& scene, const rules::FurniturePiece& model, const rules::RoomTheme& theme);

}  // namespace sn::content::looks
