#include "content/FurnitureLooks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

#include "content/HomeLooks.h"
#include "content/MainCamera.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace sn::content::looks {
namespace {

using rules::Pattern;
using rules::Shape;

glm::vec3 V(const rules::Vec3& v) {
    return {v[0], v[1], v[2]};
}

// The shapes as meshes of unit size, scaled by each part: the renderer draws every use of one mesh
// together, and the home merges each room's parts into one mesh (BatchRoom). A round shape comes in
// a few levels of detail, picked by the part's width: a knob needs six sides where a round table
// needs sixteen to look round in a room view (about 240 pixels a unit).
struct Detail {
    float upTo;  // the widest part, in room units, that this level serves
    std::shared_ptr<const Mesh> mesh;
};
constexpr float kAnyWidth = 1e9f;

std::vector<Detail> One(Mesh mesh) {
    return {{kAnyWidth, std::make_shared<const Mesh>(std::move(mesh))}};
}
std::vector<Detail> Levels(std::initializer_list<std::pair<float, int>> levels, Mesh (*make)(int sides)) {
    std::vector<Detail> out;
    for (const auto& [upTo, sides] : levels) out.push_back({upTo, std::make_shared<const Mesh>(make(sides))});
    return out;
}
Mesh CylinderOf(int sides) {
    return Mesh::Cylinder(0.5f, 1.0f, sides);
}
Mesh ConeOf(int sides) {
    return Mesh::Cone(0.5f, 1.0f, sides);
}
// A bead or a berry a few pixels across (no sides asked): the twenty faces of an icosahedron.
Mesh SphereOf(int sides) {
    return sides == 0 ? Mesh::Icosahedron(0.5f) : Mesh::Sphere(0.5f, sides, sides > 8 ? 6 : 4);
}

const std::shared_ptr<const Mesh>& ShapeMesh(Shape shape, float across) {
    static const std::array<std::vector<Detail>, 5> shapes = {
        One(Mesh::Box({1.0f, 1.0f, 1.0f})),
        One(Mesh::RoundedBox({1.0f, 1.0f, 1.0f}, 0.22f, 1)),
        Levels({{0.06f, 6}, {0.24f, 10}, {kAnyWidth, 16}}, CylinderOf),
        Levels({{0.06f, 6}, {0.24f, 10}, {kAnyWidth, 16}}, ConeOf),
        Levels({{0.05f, 0}, {0.1f, 8}, {kAnyWidth, 12}}, SphereOf),
    };
    // A panel is a thin box with its pattern laid on.
    const std::vector<Detail>& levels = shapes[shape == Shape::Panel ? 0 : size_t(shape)];
    for (const Detail& d : levels)
        if (across <= d.upTo) return d.mesh;
    return levels.back().mesh;
}

// `across`: the part's width in room units, which picks its level of detail.
Node& Shaped(Node& parent, Shape shape, glm::vec3 at, glm::vec3 size, float across, glm::vec3 colour,
             float glow, float shine) {
    Node* n = parent.CreateChild("Shape");
    n->SetLocalPosition(at);
    n->SetLocalScale(size);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = ShapeMesh(shape, across);
    r->material.color = glm::vec4(colour, 1.0f);
    r->material.emissive = colour * glow;
    // Every part keeps some highlight, so all share one kind of material (and one draw per shape).
    r->material.specular = std::max(0.02f, shine);
    r->material.vertexLit = true;
    return *n;
}

// The pattern lies on the panel's face towards the room: its top when the panel is thinnest
// upwards (a rug), else its front (a wall, a picture), in the panel's own unit space.
void LayPattern(Node& panel, const rules::FurniturePart& part) {
    const glm::vec3 size = V(part.size);
    const bool flat = size.y <= size.x && size.y <= size.z;
    // u across, v along the face, w out of it; extents of the face in world units.
    const glm::vec3 u{1, 0, 0}, v = flat ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0),
                                w = flat ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1);
    const float du = size.x, dv = flat ? size.z : size.y, dw = flat ? size.y : size.z;
    const float ink = 0.0015f;  // how far the ink stands out of the face
    const glm::vec3 inkColour = V(part.ink);
    const int across = std::max(1, part.count);
    const float cell = du / float(across);
    const int rows = std::max(1, int(std::lround(dv / cell)));
    const float rowCell = dv / float(rows);
    // Children of the panel are in its unit space: divide world sizes by the panel's. Sizes are
    // whole extents, never negative: w points out of the front face along -z, and a box scaled by
    // a negative size is turned inside out (its front culled, its back lying in the panel's face).
    auto unit = [&](glm::vec3 worldSize) { return glm::abs(worldSize) / size; };
    auto place = [&](float cu, float cv) {
        return (u * cu / du + v * cv / dv) + w * (0.5f + ink * 0.5f / dw);
    };
    switch (part.pattern) {
        case Pattern::Plain:
            return;
        case Pattern::Stripes:
            for (int i = 0; i < across; ++i) {
                const float cu = -du * 0.5f + cell * (float(i) + 0.5f);
                Shaped(panel, Shape::Box, place(cu, 0.0f), unit(u * cell * 0.5f + v * dv + w * ink), 0.0f,
                       inkColour, part.glow, part.shine);
            }
            return;
        case Pattern::Checks:
            for (int i = 0; i < across; ++i)
                for (int j = 0; j < rows; ++j) {
                    if ((i + j) % 2) continue;
                    const float cu = -du * 0.5f + cell * (float(i) + 0.5f);
                    const float cv = -dv * 0.5f + rowCell * (float(j) + 0.5f);
                    Shaped(panel, Shape::Box, place(cu, cv), unit(u * cell + v * rowCell + w * ink), 0.0f,
                           inkColour, part.glow, part.shine);
                }
            return;
        case Pattern::Dots: {
            const float d = std::min(cell, rowCell) * 0.45f;
            for (int i = 0; i < across; ++i)
                for (int j = 0; j < rows; ++j) {
                    const float cu = -du * 0.5f + cell * (float(i) + 0.5f);
                    const float cv = -dv * 0.5f + rowCell * (float(j) + 0.5f);
                    // A cone flattened to nothing is a disc at half a cylinder's triangles.
                    Node& dot = Shaped(panel, Shape::Cone, place(cu, cv), glm::vec3(1.0f), d, inkColour,
                                       part.glow, part.shine);
                    // A disc lying in the face: the cone's axis turned out of it.
                    if (!flat) dot.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
                    // Turned, the disc's own y runs along the panel's z.
                    dot.SetLocalScale(flat ? unit({d, ink, d})
                                           : glm::vec3(d / size.x, ink / size.z, d / size.y));
                }
            return;
        }
    }
}

// Stands a piece on the piece it rests on while that one is in the room, and in a place of its own
// while it is not: a piece bought before the one it stands on never floats.
class Rest : public Behaviour {
  public:
    Weak<Node> support;
    glm::vec3 on{0.0f}, alone{0.0f};

    void Place() {
        const Node* s = support.get();
        GetNode().SetLocalPosition(s && s->ActiveSelf() ? on : alone);
    }
    void OnShown() override { Place(); }
};

// On a piece others rest on: moves them when it comes into the room.
class Support : public Behaviour {
  public:
    std::vector<Weak<Rest>> resting;

    void OnShown() override {
        for (const Weak<Rest>& r : resting)
            if (Rest* rest = r.get()) rest->Place();
    }
};

}  // namespace

std::shared_ptr<const HomeFurniture> LoadFurniture(const std::string& assetsDir) {
    auto rooms = std::make_shared<HomeFurniture>();
    for (int r = 0; r < rules::kRoomCount; ++r) {
        const std::string path = fmt::format("{}/furniture/room{}.json", assetsDir, r + 1);
        for (const std::string& fault :
             rules::ReadFurnitureRoom(path, rules::ReadMode::Lenient, r, (*rooms)[size_t(r)]).faults)
            LogWarn(fault);
    }
    return rooms;
}

void BuildPiece(Node& piece, const rules::FurniturePiece& model) {
    piece.SetLocalPosition(V(model.at));
    for (const rules::FurniturePart& part : model.parts) {
        // Round shapes are as wide as their widest extent across their axis (a sphere's: any).
        const float across = part.shape == Shape::Sphere
                                 ? std::max({part.size[0], part.size[1], part.size[2]})
                                 : std::max(part.size[0], part.size[2]);
        Node& n = Shaped(piece, part.shape, V(part.at), V(part.size), across, V(part.colour), part.glow,
                         part.shine);
        n.SetLocalEulerAngles(V(part.turn));
        if (part.shape == Shape::Panel) LayPattern(n, part);
    }
}

void SeatPieces(const std::vector<Node*>& pieces, const std::vector<rules::FurniturePiece>& models) {
    for (size_t i = 0; i < pieces.size() && i < models.size(); ++i) {
        const rules::FurniturePiece& model = models[i];
        if (model.on < 1 || size_t(model.on) > pieces.size() || !pieces[i]) continue;
        Node* under = pieces[size_t(model.on - 1)];
        auto* rest = pieces[i]->AddComponent<Rest>();
        rest->support = under;
        rest->on = V(model.at);
        rest->alone = V(model.alone);
        rest->Place();
        auto* support = under->GetComponent<Support>();
        if (!support) support = under->AddComponent<Support>();
        support->resting.emplace_back(rest);
    }
}

void BuildPieceStudio(Scene& scene, const rules::FurniturePiece& model, const rules::RoomTheme& theme) {
    HomeLights(scene);
    if (Node* sun = scene.Find("Directional Light"))
        if (auto* settings = sun->GetComponent<RenderSettings>()) settings->gradient = false;
    // The piece where it stands in its room, under the room's lamp, so it is lit as it is there.
    Node* room = scene.CreateNode("Room");
    Node* piece = room->CreateChild("Piece");
    BuildPiece(*piece, model);
    RoomLamp(*room->CreateChild("Lamp"), theme);

    Camera& camera = AddMainCamera(scene, 1.0f, 0.05f, 20.0f);
    Node& eye = camera.GetNode();
    eye.SetLocalEulerAngles({kHomePitch, 0.0f, 0.0f});
    const glm::mat3 turn(eye.WorldMatrix());
    const glm::vec3 right = glm::normalize(turn[0]), up = glm::normalize(turn[1]),
                    forward = glm::normalize(turn[2]);
    // The piece's extent across and up the view, from the corners of each shape's bounds.
    glm::vec2 lo(1e9f), hi(-1e9f);
    float nearest = 1e9f;
    std::vector<MeshRenderer*> renderers;
    piece->GetComponentsInChildren<MeshRenderer>(renderers, true);
    for (const MeshRenderer* m : renderers) {
        const glm::mat4& world = m->GetNode().WorldMatrix();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner(i & 1 ? m->mesh->boundsMax.x : m->mesh->boundsMin.x,
                                   i & 2 ? m->mesh->boundsMax.y : m->mesh->boundsMin.y,
                                   i & 4 ? m->mesh->boundsMax.z : m->mesh->boundsMin.z);
            const glm::vec3 p(world * glm::vec4(corner, 1.0f));
            const glm::vec2 onView(glm::dot(p, right), glm::dot(p, up));
            lo = glm::min(lo, onView);
            hi = glm::max(hi, onView);
            nearest = std::min(nearest, glm::dot(p, forward));
        }
    }
    if (renderers.empty()) lo = hi = glm::vec2(0.0f);
    const glm::vec2 middle = (lo + hi) * 0.5f;
    const float half = std::max(0.02f, std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    camera.orthographicSize = half * 1.1f;
    eye.SetLocalPosition(right * middle.x + up * middle.y + forward * (nearest - 2.0f));
}

}  // namespace sn::content::looks
