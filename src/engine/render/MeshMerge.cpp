/*
 * Gathers the triangles of many parts into one mesh, moving them into a shared space and writing
 * each material's values per vertex. Add may be called repeatedly and drops faces that none of the
 * stored view directions sees; Take hands over the result and empties the mesh but keeps the
 * directions.
 */
#include "engine/render/MeshMerge.h"

#include <algorithm>
#include <utility>

#include "engine/render/RenderList.h"

namespace sn {

namespace {
constexpr uint32_t kNotYet = ~uint32_t(0);
// A face this close to edge-on covers well under a pixel: it is left out with those turned away.
constexpr float kEdgeOn = -1e-4f;
}  // namespace

MeshMerge::MeshMerge(std::optional<glm::vec3> viewDirection)
    : MeshMerge(viewDirection ? std::vector<glm::vec3>{*viewDirection} : std::vector<glm::vec3>{}) {}

MeshMerge::MeshMerge(const std::vector<glm::vec3>& viewDirections) {
    // A zero vector has no direction and would normalize to NaN. If no direction is left, Add
    // drops no faces.
    for (const glm::vec3& v : viewDirections)
        if (glm::dot(v, v) > 0.0f) views_.push_back(glm::normalize(v));
}

void MeshMerge::Add(const Mesh& part, const glm::mat4& toMerged, const Material& material) {
    const glm::mat3 linear(toMerged);
    // The inverse transpose keeps normals perpendicular under uneven scaling, so toMerged must be
    // invertible.
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    // A mirroring transform turns the winding inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const MeshPaint paint{glm::vec4(RenderList::ToLinear(glm::vec3(material.color)), material.color.a),
                          glm::vec4(material.emissive, material.specular)};
    remap_.assign(part.vertices.size(), kNotYet);
    const auto place = [&](uint32_t i) {
        return glm::vec3(toMerged * glm::vec4(part.vertices[i].position, 1.0f));
    };
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        uint32_t corner[3] = {part.indices[i], part.indices[i + 1], part.indices[i + 2]};
        if (mirrored) std::swap(corner[1], corner[2]);
        if (!views_.empty()) {
            const glm::vec3 a = place(corner[0]);
            const glm::vec3 facing = glm::cross(place(corner[1]) - a, place(corner[2]) - a);
            const float length = glm::length(facing);
            // A face is seen when its normal points against the view. Looking along (0, 0, 1), a
            // normal of (0, 0, -1) gives -1 and stays; (1, 0, 0) gives 0 and goes.
            if (length <= 0.0f || std::none_of(views_.begin(), views_.end(), [&](const glm::vec3& v) {
                    return glm::dot(facing, v) <= kEdgeOn * length;
                }))
                continue;
        }
        for (uint32_t c : corner) {
            // Copied on first use, so vertices of dropped faces alone never get in. Vertex and
            // paint are pushed together to keep one paint per vertex.
            if (remap_[c] == kNotYet) {
                const MeshVertex& v = part.vertices[c];
                remap_[c] = uint32_t(mesh_.vertices.size());
                mesh_.vertices.push_back({place(c), glm::normalize(normals * v.normal), v.uv});
                mesh_.paint.push_back(paint);
            }
            mesh_.indices.push_back(remap_[c]);
        }
    }
}

Mesh MeshMerge::Take() {
    mesh_.ComputeBounds();
    Mesh out = std::move(mesh_);
    // A moved-from mesh has unspecified vectors and its old bounds, so a fresh one replaces it.
    mesh_ = Mesh();
    return out;
}

}  // namespace sn
