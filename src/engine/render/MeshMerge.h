#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sn {

// Many meshes put together as one painted mesh (Mesh::paint), each moved into the merged mesh's
// space with its material's colour, glow and highlight on its vertices: a still group of many small
// parts then draws as one item, with nothing worked out for each part every frame.
class MeshMerge {
  public:
    // With a direction (in the merged mesh's space), faces turned along it or edge-on to it are left
    // out: a camera looking that way with an orthographic view never sees them.
    explicit MeshMerge(std::optional<glm::vec3> viewDirection = std::nullopt);
    // With several, a face stays when any of them sees it. A face unseen from two directions is
    // unseen from every direction turning from one to the other (the lesser way round), so the two
    // ends of a camera's sweep keep every face it meets on the way.
    explicit MeshMerge(const std::vector<glm::vec3>& viewDirections);

    // Appends the part's faces; the material's texture and kind are the caller's to match.
    void Add(const Mesh& part, const glm::mat4& toMerged, const Material& material);
    // The merged mesh, its bounds worked out; the merge starts again empty.
    Mesh Take();

  private:
    std::vector<glm::vec3> views_;
    Mesh mesh_;
    std::vector<uint32_t> remap_;  // a part's vertex to the merged one, while it is added
};

}  // namespace sn
