#include "content/RoomBatch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshMerge.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace sn::content::looks {
namespace {

// The batch's own material: the parts' colours, glows and highlight strengths ride on its vertices.
Material BatchMaterial() {
    Material m;
    m.specular = 1.0f;
    m.vertexLit = true;
    return m;
}

// Parts that draw with the batch's kind of material, once their paint is on their vertices.
bool Mergeable(const MeshRenderer& r) {
    const Material& m = r.material;
    return r.enabled && r.mesh && !m.Transparent() && m.texture.empty() && !m.unlit && m.vertexLit &&
           m.specular > 0.0f && m.shininess == BatchMaterial().shininess;
}

bool ShownUnder(const Node& node, const Node& room) {
    for (const Node* n = &node; n && n != &room; n = n->Parent())
        if (!n->ActiveSelf()) return false;
    return true;
}

class RoomBatch : public Behaviour {
  public:
    Weak<MeshRenderer> out;
    std::vector<Weak<MeshRenderer>> parts;
    // The ways (in the world) the camera looks while it turns between its views of the home.
    std::vector<glm::vec3> sweep;

    // The room's children that hold parts: a piece shown, hidden or moved changes the merge.
    struct Held {
        Weak<Node> node;
        bool shown = false;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

        bool Same(const Node& n) const {
            return shown == n.ActiveSelf() && position == n.LocalPosition() &&
                   rotation == n.LocalRotation() && scale == n.LocalScale();
        }
    };
    std::vector<Held> held;

    void OnShown() override { Refresh(); }
    void OnLateFrame() override { Refresh(); }

  private:
    bool built_ = false;
    std::optional<glm::vec3> view_;
    std::vector<glm::vec3> covered_;  // the views the merge keeps every seen face for (room space)

    glm::vec3 InRoom(const glm::vec3& world) const {
        return glm::normalize(glm::inverse(glm::mat3(GetNode().WorldMatrix())) * world);
    }

    // The direction the main camera looks in, in the room's space, when it looks orthographically.
    std::optional<glm::vec3> View() const {
        const Camera* camera = GetEngine().MainCamera();
        if (!camera || !camera->orthographic) return std::nullopt;
        return InRoom(camera->GetNode().Forward());
    }

    // Whether the merge already holds every face seen from this view: one of its views, or a view
    // on the turn between two of them.
    bool Covers(const std::optional<glm::vec3>& view) const {
        if (!view || covered_.empty()) return !view && covered_.empty();
        constexpr float kSame = 1.0f - 1e-6f, kOff = 1e-4f;
        for (size_t i = 0; i < covered_.size(); ++i) {
            if (glm::dot(*view, covered_[i]) >= kSame) return true;
            for (size_t j = i + 1; j < covered_.size(); ++j) {
                const glm::vec3 turn = glm::cross(covered_[i], covered_[j]);
                if (glm::dot(turn, turn) < 1e-12f ||
                    std::abs(glm::dot(*view, turn)) > kOff * glm::length(turn))
                    continue;
                if (glm::dot(glm::cross(covered_[i], *view), turn) >= 0.0f &&
                    glm::dot(glm::cross(*view, covered_[j]), turn) >= 0.0f)
                    return true;
            }
        }
        return false;
    }

    void Refresh() {
        bool changed = !built_;
        for (Held& h : held) {
            const Node* n = h.node.get();
            if (!n || h.Same(*n)) continue;
            h = {h.node, n->ActiveSelf(), n->LocalPosition(), n->LocalScale(), n->LocalRotation()};
            changed = true;
        }
        const std::optional<glm::vec3> view = View();
        // The camera turning between the home's views needs no new merge: both ends are in it.
        if (!Covers(view)) changed = true;
        if (!changed) return;
        view_ = view;
        covered_.clear();
        if (view) {
            for (const glm::vec3& w : sweep) covered_.push_back(InRoom(w));
            covered_.push_back(*view);
        }
        built_ = true;
        Merge();
    }

    void Merge() {
        MeshRenderer* target = out.get();
        if (!target) return;
        const Node& room = GetNode();
        const glm::mat4 toRoom = glm::inverse(room.WorldMatrix());
        struct Item {
            const MeshRenderer* part;
            glm::mat4 model;
            float key;
        };
        std::vector<Item> items;
        items.reserve(parts.size());
        for (const Weak<MeshRenderer>& w : parts) {
            const MeshRenderer* r = w.get();
            if (!r || !ShownUnder(r->GetNode(), room)) continue;
            const glm::mat4 model = toRoom * r->GetNode().WorldMatrix();
            const Mesh& mesh = *r->mesh;
            const glm::vec3 centre(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
            const float size =
                glm::length(glm::vec3(model * glm::vec4(mesh.boundsMax - mesh.boundsMin, 0.0f)));
            // Front to back with big things last, as the renderer orders separate meshes, so the
            // rasteriser skips what is hidden behind a piece.
            items.push_back({r, model, view_ ? glm::dot(centre, *view_) + size * 0.5f : 0.0f});
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.key < b.key; });
        MeshMerge merge(covered_);
        for (const Item& i : items) merge.Add(*i.part->mesh, i.model, i.part->material);
        target->mesh = std::make_shared<const Mesh>(merge.Take());
    }
};

}  // namespace

void BatchRoom(Node& room, const std::vector<glm::vec3>& cameraSweep) {
    std::vector<MeshRenderer*> found;
    room.GetComponentsInChildren<MeshRenderer>(found, true);
    Node* node = room.CreateChild("Batch");
    auto* out = node->AddComponent<MeshRenderer>();
    out->material = BatchMaterial();
    auto* batch = room.AddComponent<RoomBatch>();
    batch->out = out;
    batch->sweep = cameraSweep;
    for (MeshRenderer* r : found) {
        if (&r->GetNode() == &room || !Mergeable(*r)) continue;
        r->enabled = false;
        batch->parts.emplace_back(r);
        Node* holder = &r->GetNode();
        while (holder->Parent() != &room) holder = holder->Parent();
        const bool known = std::any_of(batch->held.begin(), batch->held.end(),
                                       [holder](const RoomBatch::Held& h) { return h.node == holder; });
        if (!known) batch->held.push_back({holder});
    }
}

}  // namespace sn::content::looks
