#include "content/HomeLooks.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/SkyLook.h"
#include "engine/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace sn::content::looks {
namespace {

struct Palette {
    glm::vec4 wall, wallLow, floor, trim, sky, lamp;
};

// Warm living room, pastel bedroom, sage loft, blue lounge, winter room.
constexpr std::array<Palette, 5> kPalettes = {{
    {{0.98f, 0.87f, 0.70f, 1},
     {0.90f, 0.70f, 0.50f, 1},
     {0.72f, 0.50f, 0.32f, 1},
     {1.0f, 0.97f, 0.92f, 1},
     {0.60f, 0.82f, 1.0f, 1},
     {1.0f, 0.86f, 0.62f, 1}},
    {{0.99f, 0.80f, 0.84f, 1},
     {0.80f, 0.86f, 0.98f, 1},
     {0.86f, 0.72f, 0.58f, 1},
     {1.0f, 1.0f, 1.0f, 1},
     {0.98f, 0.78f, 0.62f, 1},
     {1.0f, 0.82f, 0.86f, 1}},
    {{0.76f, 0.87f, 0.70f, 1},
     {0.56f, 0.70f, 0.52f, 1},
     {0.80f, 0.64f, 0.44f, 1},
     {0.98f, 0.96f, 0.88f, 1},
     {0.70f, 0.90f, 0.98f, 1},
     {0.95f, 1.0f, 0.80f, 1}},
    {{0.70f, 0.82f, 0.96f, 1},
     {0.40f, 0.52f, 0.76f, 1},
     {0.92f, 0.90f, 0.86f, 1},
     {1.0f, 1.0f, 1.0f, 1},
     {0.36f, 0.40f, 0.70f, 1},
     {0.80f, 0.88f, 1.0f, 1}},
    {{0.86f, 0.32f, 0.30f, 1},
     {0.30f, 0.50f, 0.36f, 1},
     {0.58f, 0.38f, 0.26f, 1},
     {1.0f, 0.95f, 0.85f, 1},
     {0.22f, 0.26f, 0.46f, 1},
     {1.0f, 0.80f, 0.55f, 1}},
}};

// Where a piece goes: on the back wall, standing at the back or the front of the floor, lying on the
// floor (rugs), or hanging from the ceiling.
enum Place { W, B, F, C, H };

struct PieceLook {
    Place place;
    float size;  // world units, the picture's edge
};

// By furniture number - 1, the same order as the names, prices and pictures of each room.
const std::array<std::vector<PieceLook>, 5> kPieces = {{
    // potted plants, floor lamp, sofa, refrigerator, shelf, shelf, wardrobe, coat hanger, pictures,
    // table, carpet
    {{B, 0.30f},
     {B, 0.40f},
     {B, 0.50f},
     {B, 0.46f},
     {W, 0.24f},
     {B, 0.34f},
     {W, 0.26f},
     {W, 0.24f},
     {W, 0.30f},
     {F, 0.32f},
     {C, 0.80f}},
    // wallpaper, window, lamp, bedside table x2, bed, bed end stool, small cabinet, carpet, cabinet door,
    // railing, ladder, chandelier, book, mouse doll, bear doll, mirror, carpet, table, chair
    {{W, 0.24f}, {W, 0.34f}, {H, 0.20f}, {F, 0.20f}, {F, 0.20f}, {B, 0.56f}, {F, 0.22f},
     {B, 0.36f}, {C, 0.60f}, {B, 0.50f}, {F, 0.26f}, {B, 0.46f}, {H, 0.22f}, {F, 0.16f},
     {F, 0.18f}, {F, 0.22f}, {W, 0.26f}, {C, 0.60f}, {F, 0.20f}, {F, 0.26f}},
    // string lights, plant, mural x2, plant, curtain, bead curtain, window sill, ladder, plant x2,
    // shelf x4, key mirror, bed, pendulum clock, rocking chair, carpet, pillow x2
    {{H, 0.20f}, {F, 0.22f}, {W, 0.26f}, {W, 0.26f}, {F, 0.20f}, {W, 0.22f}, {H, 0.20f}, {W, 0.20f},
     {B, 0.44f}, {F, 0.18f}, {B, 0.34f}, {W, 0.22f}, {B, 0.34f}, {F, 0.20f}, {F, 0.20f}, {W, 0.18f},
     {B, 0.52f}, {W, 0.24f}, {F, 0.26f}, {C, 0.80f}, {F, 0.18f}, {H, 0.18f}},
    // curtain, flower, decoration, cabinet, bay window, cabinet, shelf x2, wall decoration, bed, sofa,
    // garbage can, table, plant x2
    {{W, 0.26f},
     {F, 0.24f},
     {F, 0.22f},
     {B, 0.34f},
     {W, 0.36f},
     {F, 0.22f},
     {W, 0.20f},
     {B, 0.30f},
     {W, 0.20f},
     {B, 0.50f},
     {B, 0.44f},
     {F, 0.18f},
     {F, 0.22f},
     {B, 0.40f},
     {F, 0.26f}},
    // curtain, carpet, fireplace, cabinet, shelf, window, star, string lights, wreath, tree, gift box x2,
    // chair x2, table
    {{W, 0.22f},
     {C, 0.80f},
     {B, 0.42f},
     {B, 0.34f},
     {W, 0.22f},
     {W, 0.34f},
     {H, 0.22f},
     {H, 0.20f},
     {W, 0.26f},
     {B, 0.58f},
     {F, 0.22f},
     {F, 0.20f},
     {F, 0.26f},
     {F, 0.24f},
     {F, 0.22f}},
}};

const char* const kRoomWords[] = {"One", "Two", "Three", "Four", "Five"};

// Spreads the pieces of one place of a room evenly across the room, in furniture-number order.
float Slot(int room, int f, float* heightOut) {
    const auto& pieces = kPieces[size_t(room)];
    const Place place = pieces[size_t(f - 1)].place;
    int count = 0, at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].place != place) continue;
        if (int(i) == f - 1) at = count;
        ++count;
    }
    const float span = kRoomWidth - 0.6f;
    const float x = count == 1 ? 0.0f : -span * 0.5f + span * float(at) / float(count - 1);
    // Wall pictures alternate between two heights, so many of them still leave each other room.
    if (heightOut) *heightOut = place == W ? (count > 4 && at % 2 ? 0.58f : 0.76f) : 0.86f;
    return x;
}

const std::shared_ptr<const Mesh>& UnitBox() {
    static const auto box = std::make_shared<const Mesh>(Mesh::Box({1.0f, 1.0f, 1.0f}));
    return box;
}

void Block(Node& parent, const char* name, glm::vec3 centre, glm::vec3 size, glm::vec4 colour,
           float specular = 0.1f, glm::vec3 glow = glm::vec3(0.0f)) {
    Node* n = parent.CreateChild(name);
    n->SetLocalPosition(centre);
    n->SetLocalScale(size);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = UnitBox();
    r->material.color = colour;
    r->material.specular = specular;
    r->material.emissive = glow;
    r->material.vertexLit = true;
}

SpriteRenderer* Picture(Node& n, const std::string& texture, float size, bool billboard) {
    auto* s = n.AddComponent<SpriteRenderer>();
    s->texture = texture;
    s->size = {size, size};
    s->billboard = billboard;
    return s;
}

}  // namespace

void RoomShell(Node& shell, int room) {
    const Palette& p = kPalettes[size_t(room)];
    const float w = kRoomWidth, h = kRoomHeight, d = kRoomDepth;
    Block(shell, "Floor", {0.0f, -0.03f, 0.0f}, {w + 0.1f, 0.06f, d}, p.floor);
    // Boards across the floor, a shade apart, so it reads as wood or tiles.
    for (int i = 0; i < 4; ++i)
        Block(shell, "Board", {0.0f, 0.001f, -d * 0.5f + d * (float(i) + 0.5f) / 4.0f}, {w, 0.002f, 0.012f},
              glm::mix(p.floor, glm::vec4(0, 0, 0, 1), 0.12f));
    Block(shell, "BackWall", {0.0f, h * 0.5f, d * 0.5f + 0.025f}, {w + 0.1f, h, 0.05f}, p.wall);
    Block(shell, "Wainscot", {0.0f, 0.17f, d * 0.5f - 0.005f}, {w, 0.34f, 0.02f}, p.wallLow);
    Block(shell, "Rail", {0.0f, 0.345f, d * 0.5f - 0.02f}, {w, 0.03f, 0.03f}, p.trim);
    for (int side = -1; side <= 1; side += 2) {
        Block(shell, "SideWall", {float(side) * (w * 0.5f + 0.025f), h * 0.5f, 0.0f}, {0.05f, h, d},
              glm::mix(p.wall, glm::vec4(0, 0, 0, 1), 0.08f));
        Block(shell, "Skirting", {float(side) * (w * 0.5f - 0.01f), 0.03f, 0.0f}, {0.02f, 0.06f, d}, p.trim);
    }
    Block(shell, "Skirting", {0.0f, 0.03f, d * 0.5f - 0.02f}, {w, 0.06f, 0.02f}, p.trim);
    // A window with its sky, the light coming in.
    const float wx = room % 2 == 0 ? 0.62f : -0.62f;
    Block(shell, "WindowFrame", {wx, 0.66f, d * 0.5f - 0.01f}, {0.46f, 0.40f, 0.02f}, p.trim, 0.2f);
    Block(shell, "WindowSky", {wx, 0.66f, d * 0.5f - 0.022f}, {0.38f, 0.32f, 0.01f}, p.sky, 0.3f,
          glm::vec3(p.sky) * 0.45f);
    Block(shell, "WindowBar", {wx, 0.66f, d * 0.5f - 0.03f}, {0.02f, 0.32f, 0.01f}, p.trim);
    Block(shell, "WindowBar", {wx, 0.66f, d * 0.5f - 0.03f}, {0.38f, 0.02f, 0.01f}, p.trim);
    Block(shell, "Sill", {wx, 0.455f, d * 0.5f - 0.04f}, {0.52f, 0.025f, 0.07f}, p.trim);
    // The front edge of the floor: the slab the room stands on.
    Block(shell, "Edge", {0.0f, -0.045f, -d * 0.5f}, {w + 0.12f, 0.09f, 0.03f},
          glm::mix(p.floor, glm::vec4(0, 0, 0, 1), 0.3f));
}

void RoomPiece(Node& piece, int room, int f) {
    const auto& pieces = kPieces[size_t(room)];
    if (f < 1 || f > int(pieces.size())) return;
    const PieceLook look = pieces[size_t(f - 1)];
    float height = 0.0f;
    const float x = Slot(room, f, &height);
    const std::string texture = fmt::format("{}_{}", kRoomWords[room], f);
    // The piece's node stands where the piece is, so what is placed with it appears there too.
    if (room == 4 && f == 3) {
        // The fireplace: its flame burns in a brick hearth.
        Block(piece, "Hearth", {0.0f, 0.2f, 0.06f}, {0.5f, 0.4f, 0.12f}, {0.62f, 0.30f, 0.24f, 1});
        Block(piece, "Mantel", {0.0f, 0.41f, 0.04f}, {0.58f, 0.04f, 0.16f}, {0.95f, 0.92f, 0.86f, 1});
        Block(piece, "Opening", {0.0f, 0.13f, -0.005f}, {0.3f, 0.24f, 0.01f}, {0.12f, 0.08f, 0.08f, 1});
    }
    Node* picture = piece.CreateChild("Picture");
    switch (look.place) {
        case W:
            piece.SetLocalPosition({x, height, kRoomDepth * 0.5f - 0.04f});
            Picture(*picture, texture, look.size, false);
            break;
        case B:
            piece.SetLocalPosition({x, 0.0f, kRoomDepth * 0.5f - 0.2f});
            Picture(*picture, texture, look.size, true)->pivot = {0.5f, 0.0f};
            if (room == 4 && f == 3) {
                picture->SetLocalPosition({0.0f, 0.02f, -0.14f});
                picture->SetLocalScale(0.5f);
            }
            break;
        case F:
            piece.SetLocalPosition({x * 0.92f, 0.0f, -0.12f});
            Picture(*picture, texture, look.size, true)->pivot = {0.5f, 0.0f};
            break;
        case C:
            // Rugs lie on the floor; two in a room lie side by side.
            piece.SetLocalPosition({x == 0.0f ? 0.0f : x * 0.45f, 0.004f, 0.02f});
            picture->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
            picture->SetLocalScale({1.0f, 0.6f, 1.0f});
            Picture(*picture, texture, look.size, false)->sortingOrder = -1;
            break;
        case H:
            piece.SetLocalPosition({x * 0.8f, height, 0.05f});
            Picture(*picture, texture, look.size, true)->pivot = {0.5f, 1.0f};
            break;
    }
}

void RoomLamp(Node& lamp, int room) {
    lamp.SetLocalPosition({0.0f, 0.9f, -0.3f});
    auto* l = lamp.AddComponent<Light>(Light::Type::Point);
    l->color = glm::vec3(kPalettes[size_t(room)].lamp);
    l->intensity = 0.55f;
    l->range = 5.0f;
}

void Sparkle(Node& effect, glm::vec4 colour, float size) {
    auto* s = effect.AddComponent<SpriteRenderer>();
    s->texture = "Icon_Sparkle";
    s->size = {size, size};
    s->additive = true;
    s->color = colour;
    s->sortingOrder = 4;
}

void HomeLights(Scene& scene) {
    AddSky(scene, {.sunAngles = {40.0f, 20.0f, 0.0f},
                   .sunColour = {1.0f, 0.96f, 0.90f},
                   .sunIntensity = 0.85f,
                   .ambientSky = {0.66f, 0.66f, 0.72f},
                   .ambientGround = {0.46f, 0.40f, 0.38f},
                   .backgroundTop = {0.50f, 0.72f, 0.96f},
                   .backgroundBottom = {0.98f, 0.86f, 0.78f}});
}

}  // namespace sn::content::looks
