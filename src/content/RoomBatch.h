#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace sn {
class Node;
}  // namespace sn

namespace sn::content::looks {

// Draws a room's shell and its shown furniture as one merged mesh, in place of a drawn instance for
// each of their parts (about 1,100 in a full home, each with its own vertex work every frame on a
// software renderer). The merge is made again when a piece is shown, hidden or moved, and when the
// camera turns beyond cameraSweep (world directions the camera looks in as it turns between its
// views; a turn between two of them keeps the merge); faces the main camera cannot see from its
// orthographic view, or from the ends of the sweep, are left out of it.
// Parts that do not draw alike (transparent, textured, unlit) keep drawing themselves. The merged
// mesh is drawn by a last child of the room, "Batch", so the pieces keep their places as children.
void BatchRoom(Node& room, const std::vector<glm::vec3>& cameraSweep = {});

}  // namespace sn::content::looks
