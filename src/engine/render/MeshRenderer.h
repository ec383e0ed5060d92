#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace sn {

// Draws a mesh with a material at its node. Meshes are shared: many pieces can draw one mesh.
class MeshRenderer : public Component {
  public:
    std::type_index RegistryKey() const override { return typeid(MeshRenderer); }
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> m, Material mat)
        : mesh(std::move(m)), material(std::move(mat)) {}
    bool enabled = true;
    std::shared_ptr<const Mesh> mesh;
    Material material;

    void SetMesh(Mesh m) { mesh = std::make_shared<const Mesh>(std::move(m)); }
};

}  // namespace sn
