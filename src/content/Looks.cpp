#include "content/Looks.h"

#include <array>
#include <cmath>
#include <memory>

#include "content/SkyLook.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace sn::content::looks {
namespace {

struct TagLook {
    const char* tag;
    glm::vec4 colour;
    int mark;
};

// Clear, saturated colours that stay apart for most eyes, each with its own mark as well.
constexpr std::array<TagLook, 12> kLooks = {{
    {"Red", {0.92f, 0.22f, 0.24f, 1.0f}, 0},
    {"Orange", {1.00f, 0.55f, 0.12f, 1.0f}, 1},
    {"Yellow", {1.00f, 0.85f, 0.15f, 1.0f}, 2},
    {"Green", {0.25f, 0.72f, 0.30f, 1.0f}, 3},
    {"Cyan", {0.20f, 0.80f, 0.85f, 1.0f}, 4},
    {"Blue", {0.20f, 0.42f, 0.92f, 1.0f}, 5},
    {"Purple", {0.58f, 0.32f, 0.85f, 1.0f}, 6},
    {"Pink", {1.00f, 0.50f, 0.75f, 1.0f}, 7},
    {"Brown", {0.55f, 0.35f, 0.20f, 1.0f}, 8},
    {"White", {0.96f, 0.96f, 0.94f, 1.0f}, 9},
    {"Black", {0.16f, 0.16f, 0.20f, 1.0f}, 10},
    {"Grey", {0.58f, 0.60f, 0.64f, 1.0f}, 11},
}};

const TagLook* Find(const std::string& tag) {
    for (auto& l : kLooks)
        if (tag == l.tag) return &l;
    return nullptr;
}

// The game camera's view, pitched down by kCameraPitch degrees and looking along +Z.
glm::vec3 CameraForward() {
    const float pitch = glm::radians(kCameraPitch);
    return {0.0f, -std::sin(pitch), std::cos(pitch)};
}

// The board's pieces and floors only ever move and scale under a camera that always looks down on
// them from the same side, so two kinds of faces are never seen: those that look down (the stack
// and the plate cover them) and those that look away from the camera (culled when drawn). They are
// left out, since a software rasteriser shades every corner and sets up every triangle it is given.
Mesh WithoutHiddenFaces(Mesh mesh, bool coveredAbove = false) {
    const glm::vec3 forward = CameraForward();
    std::vector<uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position,
                        b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::length(n) <= 0.0f) continue;
        const glm::vec3 u = glm::normalize(n);
        if (u.y < -0.3f || glm::dot(u, forward) > 0.02f) continue;
        // Under another piece only the front of its top shows, in the groove between them.
        if (coveredAbove && u.y > 0.3f && (a.z + b.z + c.z) / 3.0f > 0.12f) continue;
        kept.insert(kept.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    // Keep only the vertices still used, so none is shaded for nothing.
    std::vector<int64_t> remap(mesh.vertices.size(), -1);
    std::vector<MeshVertex> used;
    for (uint32_t& i : kept) {
        if (remap[i] < 0) {
            remap[i] = int64_t(used.size());
            used.push_back(mesh.vertices[i]);
        }
        i = uint32_t(remap[i]);
    }
    mesh.vertices.swap(used);
    mesh.indices.swap(kept);
    mesh.ComputeBounds();
    return mesh;
}

// The floor's base plate with its rod, as one mesh: one draw per floor.
Mesh FloorMesh() {
    Mesh base = Mesh::RoundedCylinder(0.33f, 0.06f, 0.02f, 18, 1);
    Mesh rod = Mesh::Cylinder(0.03f, 0.64f, 8);
    const uint32_t offset = uint32_t(base.vertices.size());
    for (MeshVertex v : rod.vertices) {
        v.position.y += 0.355f;  // from the plate's middle to the rod's
        base.vertices.push_back(v);
    }
    for (uint32_t i : rod.indices) base.indices.push_back(i + offset);
    base.ComputeBounds();
    return WithoutHiddenFaces(std::move(base));
}

enum MeshKind { kPiece, kCoveredPiece, kFloorMesh, kDollBody, kDollHead, kPedestal };

// A covered piece shows only its front, where the sides of twelve segments meet the sixteen of the
// piece above within half a pixel.
Mesh PieceMesh(bool coveredAbove) {
    return WithoutHiddenFaces(
        Mesh::RoundedCylinder(kPieceRadius, kPieceHeight, kPieceEdge, coveredAbove ? 12 : 16, 1),
        coveredAbove);
}

// Meshes are shared by every node that shows them. A reference, since the stack looks compare
// against them every frame.
const std::shared_ptr<const Mesh>& Shared(MeshKind which) {
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes = {
        std::make_shared<const Mesh>(PieceMesh(false)),                                  // piece
        std::make_shared<const Mesh>(PieceMesh(true)),                                   // under another
        std::make_shared<const Mesh>(FloorMesh()),                                       // base and rod
        std::make_shared<const Mesh>(Mesh::Capsule(0.17f, 0.46f, 16, 4)),                // doll body
        std::make_shared<const Mesh>(Mesh::Sphere(0.15f, 16, 8)),                        // doll head
        std::make_shared<const Mesh>(Mesh::RoundedCylinder(0.3f, 0.05f, 0.02f, 20, 1)),  // pedestal
    };
    return meshes[size_t(which)];
}

MeshRenderer* AddMesh(Node& n, MeshKind which, glm::vec4 colour) {
    auto* r = n.AddComponent<MeshRenderer>();
    r->mesh = Shared(which);
    r->material.color = colour;
    return r;
}

SpriteRenderer* AddSprite(Node& n, const std::string& texture, glm::vec2 size, bool billboard) {
    auto* s = n.AddComponent<SpriteRenderer>();
    s->texture = texture;
    s->size = size;
    s->billboard = billboard;
    return s;
}

// Draws each piece that another piece sits on without the faces that piece hides: on a full board
// most pieces are covered, and their tops are most of the triangles.
class StackLook : public Behaviour {
  public:
    explicit StackLook(Node* stack) : stack_(stack) {}

    void OnLateFrame() override {
        Node* stack = stack_.get();
        if (!stack) return;
        const int n = stack->ChildCount();
        for (int i = 0; i < n; ++i) {
            Node* piece = stack->Child(i);
            Node* body = piece->Find("Body");
            auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
            if (!r || (r->mesh != Shared(kPiece) && r->mesh != Shared(kCoveredPiece))) continue;
            bool covered = false;
            if (i + 1 < n && stack->Child(i + 1)->ActiveInHierarchy()) {
                const glm::vec3 d = stack->Child(i + 1)->Position() - piece->Position();
                covered =
                    std::abs(d.x) < 0.01f && std::abs(d.z) < 0.01f && d.y > 0.0f && d.y < kPieceSlot + 0.01f;
            }
            r->mesh = Shared(covered ? kCoveredPiece : kPiece);
        }
    }

  private:
    Weak<Node> stack_;
};

}  // namespace

glm::vec4 TagColour(const std::string& tag) {
    const TagLook* l = Find(tag);
    return l ? l->colour : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
}

std::string TagMark(const std::string& tag) {
    const TagLook* l = Find(tag);
    return l ? "Mark_" + std::to_string(l->mark) : "";
}

void Floor(Node& holder, Node& stack) {
    holder.AddComponent<StackLook>(&stack);
    Node* base = holder.CreateChild("Base");
    base->SetLocalPosition({0.0f, -0.035f, 0.0f});
    auto* r = AddMesh(*base, kFloorMesh, {0.95f, 0.92f, 0.86f, 1.0f});
    r->material.specular = 0.15f;
    r->material.vertexLit = true;
}

void Piece(Node& piece, const std::string& tag) {
    Node* body = piece.CreateChild("Body");
    body->SetLocalPosition({0.0f, kPieceMiddle, 0.0f});
    auto* r = AddMesh(*body, kPiece, TagColour(tag));
    r->material.specular = 0.35f;
    r->material.shininess = 48.0f;
    r->material.vertexLit = true;
    // The mark faces the camera just in front of the piece's band: what the camera sees of the
    // piece in a stack, from its side above the lower rounded edge (the faces below it are left
    // out) up to where the side of the piece above begins. As tall as that band looks, it never
    // reaches a neighbour's, and standing in front of the disc it is never hidden by one.
    const float pitch = glm::radians(kCameraPitch);
    const float up = std::cos(pitch), toward = std::sin(pitch);  // screen height per world y and -z
    const float bandLow = (kPieceMiddle - kPieceHeight * 0.5f + kPieceEdge) * up - kPieceRadius * toward;
    const float band = kPieceSlot * up;
    const float size = band * 0.94f;
    const float z = -(kPieceRadius + 0.5f * size * toward + 0.01f);  // its top edge stays in front
    Node* mark = piece.CreateChild("Mark");
    mark->SetLocalPosition({0.0f, (bandLow + band * 0.5f - z * toward) / up, z});
    // All marks share one picture (4 x 3 cells), so the marks of a board are one draw.
    auto* s = AddSprite(*mark, "Marks", {size, size}, true);
    if (const TagLook* l = Find(tag))
        s->uvRect = {float(l->mark % 4) / 4.0f, float(l->mark / 4) / 3.0f, 0.25f, 1.0f / 3.0f};
    const bool light = tag == "White" || tag == "Yellow" || tag == "Cyan";
    s->color = light ? glm::vec4(0.15f, 0.15f, 0.2f, 0.75f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.85f);
    s->sortingOrder = 1;
}

void Hand(Node& hand) {
    Node* pointer = hand.CreateChild("Pointer");
    pointer->SetLocalPosition({0.12f, 0.25f, 0.0f});
    AddSprite(*pointer, "Icon_Hand", {0.55f, 0.55f}, true)->sortingOrder = 5;
    tween::LocalMoveAxis(*pointer, tween::Axis::Y, 0.1f, 0.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
}

void Doll(Node& doll, const std::string& tag) {
    const glm::vec4 c = TagColour(tag);
    Node* pedestal = doll.CreateChild("Pedestal");
    pedestal->SetLocalPosition({0.0f, -0.32f, 0.0f});
    AddMesh(*pedestal, kPedestal, {1.0f, 0.86f, 0.35f, 1.0f})->material.specular = 0.6f;
    Node* body = doll.CreateChild("Body");
    body->SetLocalPosition({0.0f, -0.04f, 0.0f});
    AddMesh(*body, kDollBody, c);
    Node* head = doll.CreateChild("Head");
    head->SetLocalPosition({0.0f, 0.3f, 0.0f});
    AddMesh(*head, kDollHead, glm::mix(c, glm::vec4(1.0f), 0.35f));
    // The picture on the front and back: it turns with the figure, so the spin reads.
    for (int side = 0; side < 2; ++side) {
        Node* face = doll.CreateChild(side == 0 ? "Front" : "Back");
        face->SetLocalPosition({0.0f, 0.02f, side == 0 ? -0.19f : 0.19f});
        if (side == 1) face->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        AddSprite(*face, "Doll_" + tag, {0.34f, 0.34f}, false);
    }
}

void MergeEffect(Node& effect) {
    auto* s = AddSprite(effect, "Icon_Sparkle", {1.1f, 1.1f}, true);
    s->additive = true;
    s->color = {1.0f, 0.95f, 0.7f, 0.9f};
    s->sortingOrder = 3;
}

void GameLights(Scene& scene) {
    AddSky(scene, {.sunAngles = {55.0f, 25.0f, 0.0f},
                   .sunColour = {1.0f, 0.97f, 0.92f},
                   .sunIntensity = 1.05f,
                   .ambientSky = {0.62f, 0.66f, 0.78f},
                   .ambientGround = {0.40f, 0.36f, 0.34f},
                   .backgroundTop = {0.42f, 0.62f, 0.95f},
                   .backgroundBottom = {0.78f, 0.66f, 0.95f}});
}

void GameBackground(Node& cameraNode) {
    if (auto* cam = cameraNode.GetComponent<Camera>()) cam->clearColor = {0.55f, 0.62f, 0.95f, 1.0f};
}

}  // namespace sn::content::looks
