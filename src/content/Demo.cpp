/*
 * Registers a scene builder that makes a small table of stacked pieces with an interface over it.
 * BuildWorld fills the list of floors, and BuildInterface then hands that list to the button. A
 * tap reaches DemoFloor, which passes its node to DemoBoard::Tap. The board holds the only play
 * state: the lifted piece, the floor it came from and a busy flag that turns taps away while a
 * piece is travelling. Where a piece rests is not stored anywhere: its index among the children of
 * a floor's "Stack" node is its slot, and SlotY turns that into a height.
 */
#include "content/Demo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/MainCamera.h"
#include "engine/Engine.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picking.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace sn::content {
namespace {

// Tap enforces this limit on moves only; the starting stacks in BuildWorld are not checked, so
// keep them within it.
constexpr int kCapacity = 4;
constexpr float kBaseTop = 0.16f;
constexpr float kPieceHeight = 0.34f;
// Larger than kPieceHeight, which leaves a gap of 0.03 between neighbouring pieces.
constexpr float kPieceStep = 0.37f;
// Must clear a full floor, since pieces travel sideways at this height. The fourth piece reaches
// up to 1.44 + 0.17 = 1.61, while a lifted piece's underside is at 2.35 - 0.17 = 2.18.
constexpr float kLiftY = 2.35f;

// Centre height of a piece in the stack's local space, with slot 0 at the bottom: slot 0 gives
// 0.16 + 0.17 = 0.33 and slot 3 gives 0.33 + 3 * 0.37 = 1.44.
float SlotY(int slot) {
    return kBaseTop + kPieceHeight * 0.5f + kPieceStep * float(slot);
}

struct Colour {
    const char* tag;
    glm::vec4 rgba;
};
constexpr std::array<Colour, 8> kColours = {{
    {"Red", {0.96f, 0.33f, 0.36f, 1.0f}},
    {"Orange", {1.0f, 0.62f, 0.2f, 1.0f}},
    {"Yellow", {1.0f, 0.84f, 0.25f, 1.0f}},
    {"Green", {0.3f, 0.82f, 0.5f, 1.0f}},
    {"Blue", {0.27f, 0.56f, 0.98f, 1.0f}},
    {"Purple", {0.64f, 0.42f, 0.93f, 1.0f}},
    {"Pink", {1.0f, 0.52f, 0.74f, 1.0f}},
    {"Cyan", {0.22f, 0.8f, 0.86f, 1.0f}},
}};

// A tag that is not in the table gives a light grey rather than an error, so a misspelt tag in the
// starting stacks shows up as a grey piece.
glm::vec4 ColourOf(const std::string& tag) {
    for (const Colour& c : kColours)
        if (tag == c.tag) return c.rgba;
    return glm::vec4(0.8f);
}

// One mesh of each kind, shared by every renderer that draws it. The renderers hold the meshes
// too, so they outlive this struct, which is local to BuildWorld.
struct Meshes {
    std::shared_ptr<const Mesh> piece, base, pole, table;
};

// Lifts, puts back and moves pieces, one animation at a time.
class DemoBoard : public Behaviour {
  public:
    // Not owned. It has to be set before OnCreated runs, because the player is made there; without
    // a player, Play does nothing.
    AudioMixer* mixer = nullptr;

    void OnCreated() override {
        if (mixer) player_ = std::make_unique<AudioPlayer>(*mixer);
    }

    // The first tap lifts the top piece of a floor; the second puts it back on the same floor or
    // moves it to another. Colours are not compared: only an empty source or a full target is
    // refused. Taps during an animation are dropped, not queued.
    void Tap(Node& floor) {
        Node* stack = floor.Find("Stack");
        if (busy_ || !stack) return;
        Weak<DemoBoard> self(this);
        // Null when nothing is lifted, and also when the lifted piece has been destroyed, in which
        // case this tap counts as a first tap.
        Node* piece = lifted_.get();
        if (!piece) {
            if (stack->ChildCount() == 0) {
                Play("error");
                return;
            }
            // The last child is the top piece. It stays a child of this stack while it hangs in
            // the air, so the stack's count still includes it.
            Node* top = stack->Child(stack->ChildCount() - 1);
            lifted_ = top;
            from_ = &floor;
            Animate(tween::LocalMoveY(*top, kLiftY, 0.25f).SetEase(Ease::OutBack));
            Play("PickUp");
            return;
        }
        // Has to come before the capacity check: a full floor still counts its own lifted piece,
        // so putting that piece back would otherwise be refused.
        if (&floor == from_.get()) {
            lifted_.reset();
            // The piece never left the stack, so its own slot is the count less one: on a floor of
            // three it returns to slot 2, at 1.07.
            Animate(tween::LocalMoveY(*piece, SlotY(stack->ChildCount() - 1), 0.22f).SetEase(Ease::OutQuad));
            Play("LayDown");
            return;
        }
        // The piece stays lifted after a refusal, so the next tap can choose another floor.
        if (stack->ChildCount() >= kCapacity) {
            Play("error");
            return;
        }
        // Read before reparenting, while the count still leaves the newcomer out: a floor with two
        // pieces gives slot 2.
        const int slot = stack->ChildCount();
        piece->SetParent(stack, true);
        lifted_.reset();
        // Set by hand because this tween has its own completion step. The flag stays up through
        // both halves of the journey, and the Animate call in that step clears it at the end.
        busy_ = true;
        // The callback runs later, when the board or the piece may be gone, so it holds weak
        // references and checks both.
        Weak<Node> moving(piece);
        // First across to a point above the target stack, then down into the slot, so the piece
        // does not cut through other stacks. The target is converted with TransformPoint because
        // the lift height is local to the stack.
        tween::Move(*piece, stack->TransformPoint({0.0f, kLiftY, 0.0f}), 0.24f)
            .OnComplete([self, moving, slot] {
                DemoBoard* board = self.get();
                Node* p = moving.get();
                if (!board || !p) return;
                board->Animate(tween::LocalMoveY(*p, SlotY(slot), 0.2f).SetEase(Ease::OutQuad));
                board->Play("LayDown");
            });
    }

    // Every piece at rest hops, one floor after another.
    void Bounce(const std::vector<Node*>& floors) {
        // The click answers the button even when the hop is skipped.
        Play("click");
        if (busy_) return;
        for (size_t f = 0; f < floors.size(); ++f) {
            Node* stack = floors[f]->Find("Stack");
            for (int i = 0; stack && i < stack->ChildCount(); ++i) {
                // The child index is the resting slot. A lifted piece is the last child of its
                // stack, so skipping it does not shift the others.
                Node* p = stack->Child(i);
                if (p == lifted_.get()) continue;
                // Two yoyo loops make one hop, up and back down to the slot. The delays form a
                // wave: the second piece on the third floor starts after 0.05 * 2 + 0.03 * 1 =
                // 0.13 seconds.
                tween::LocalMoveY(*p, SlotY(i) + 0.28f, 0.18f)
                    .SetEase(Ease::OutQuad)
                    .SetDelay(0.05f * float(f) + 0.03f * float(i))
                    .SetLoops(2, LoopType::Yoyo);
            }
        }
    }

    bool Busy() const { return busy_; }

  private:
    // Keeps the board busy until t completes. It uses the tween's completion callback for that, so
    // callers pass tweens that have no completion step of their own.
    void Animate(Tween& t) {
        busy_ = true;
        Weak<DemoBoard> self(this);
        t.OnComplete([self] {
            if (DemoBoard* b = self.get()) b->busy_ = false;
        });
    }
    void Play(const char* sound) {
        if (player_) player_->PlayOneShot(GetEngine().Audio().library->Get(std::string("Sound/") + sound));
    }

    std::unique_ptr<AudioPlayer> player_;
    // The piece in the air, if any; it is let go as soon as its way down or across begins.
    Weak<Node> lifted_;
    // Means something only while lifted_ is set; it is not cleared afterwards, and the next lift
    // overwrites it.
    Weak<Node> from_;
    bool busy_ = false;
};

// Sits on the floor's root node beside its PickVolume, so a tap anywhere in that volume counts for
// the whole floor, whichever piece was hit.
class DemoFloor : public Behaviour {
  public:
    Weak<DemoBoard> board;
    void OnTapped() override {
        if (DemoBoard* b = board.get()) b->Tap(GetNode());
    }
};

// A glowing light that circles the board, leaving a fading trail.
class DemoComet : public Behaviour {
  public:
    LineRenderer* trail = nullptr;
    // An ellipse of 2.9 by 2.6 that takes about 7.9 seconds a round (2 pi / 0.8). The doubled
    // angle makes the height rise and fall twice a round, between 2.05 and 2.75.
    void OnFrame() override {
        angle_ += GetEngine().time.DeltaTime() * 0.8f;
        const glm::vec3 p{2.9f * std::cos(angle_), 2.4f + 0.35f * std::sin(angle_ * 2.0f),
                          2.6f * std::sin(angle_)};
        GetNode().SetPosition(p);
        if (!trail) return;
        // Oldest first: the trail widens and brightens towards the head.
        history_.push_back(p);
        // The trail is counted in frames, not seconds: 36 points are about 0.6 seconds at 60
        // frames a second.
        if (history_.size() > 36) history_.erase(history_.begin());
        trail->SetPositions(history_);
    }

  private:
    float angle_ = -0.6f;
    std::vector<glm::vec3> history_;
};

// A button that sinks a little while it is held.
class DemoPress : public Behaviour {
  public:
    // Closes a share of the remaining distance each frame, so the motion eases out. At 60 frames a
    // second the share is 18 / 60 = 0.3, and the first step goes from 1.0 to 0.982. The cap at 1
    // keeps a long frame from overshooting. Only x is read, as the scale is uniform.
    void OnFrame() override {
        auto* b = GetNode().GetComponent<Button>();
        const float target = b && b->IsPressed() ? 0.94f : 1.0f;
        const float s = GetNode().LocalScale().x;
        GetNode().SetLocalScale(s + (target - s) * std::min(1.0f, GetEngine().time.RealDeltaTime() * 18.0f));
    }
};

MeshRenderer* AddMesh(Node& n, const std::shared_ptr<const Mesh>& mesh, glm::vec4 colour,
                      float specular = 0.25f) {
    auto* r = n.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = colour;
    r->material.specular = specular;
    return r;
}

Node* Piece(Node& stack, const Meshes& meshes, const std::string& tag) {
    Node* p = stack.CreateChild("Piece");
    p->tag = tag;
    // The new child is already counted here, hence the less one: the first piece gets slot 0.
    // Pieces must therefore be created from the bottom up.
    p->SetLocalPosition({0.0f, SlotY(stack.ChildCount() - 1), 0.0f});
    auto* r = AddMesh(*p, meshes.piece, ColourOf(tag), 0.45f);
    r->material.shininess = 48.0f;
    return p;
}

// Appends the floors in the order they are made; Bounce uses that order for its wave.
void BuildWorld(Scene& scene, DemoBoard& board, std::vector<Node*>& floors) {
    Camera& cam = AddMainCamera(scene, 6.2f, 0.5f, 60.0f);
    cam.clearColor = {0.7f, 0.78f, 1.0f, 1.0f};
    Node* camNode = &cam.GetNode();
    camNode->SetLocalEulerAngles({50.0f, 0.0f, 0.0f});
    const glm::vec3 target{0.0f, 0.55f, 0.1f};
    // Steps back along the view direction so that the target stays in the middle of the picture.
    // The camera is orthographic, so the distance of 25 affects clipping but not size.
    camNode->SetPosition(target - camNode->Forward() * 25.0f);

    Node* look = scene.CreateNode("Look");
    auto* settings = look->AddComponent<RenderSettings>();
    settings->ambientSky = {0.66f, 0.7f, 0.84f};
    settings->ambientGround = {0.46f, 0.4f, 0.42f};
    settings->backgroundTop = {0.56f, 0.72f, 0.99f};
    settings->backgroundBottom = {0.99f, 0.84f, 0.91f};

    // Sunlight from the upper left and in front: pieces are brightest on their left.
    Node* sun = scene.CreateNode("Sun");
    sun->SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.62f, -0.72f, 0.32f)), glm::vec3(0, 1, 0)));
    auto* sunLight = sun->AddComponent<Light>(Light::Type::Directional);
    sunLight->color = {1.0f, 0.96f, 0.9f};
    sunLight->intensity = 1.1f;

    Meshes meshes{
        std::make_shared<const Mesh>(Mesh::RoundedCylinder(0.5f, kPieceHeight, 0.12f, 24, 1)),
        std::make_shared<const Mesh>(Mesh::RoundedBox({1.3f, kBaseTop, 1.3f}, 0.06f, 1)),
        std::make_shared<const Mesh>(Mesh::Capsule(0.07f, 1.85f, 10, 2)),
        std::make_shared<const Mesh>(Mesh::RoundedBox({6.6f, 0.5f, 5.6f}, 0.25f, 3)),
    };
    Node* table = scene.CreateNode("Table");
    // Half the table's thickness of 0.5, which puts its top at height 0, where the floors stand.
    table->SetLocalPosition({0.0f, -0.25f, 0.0f});
    AddMesh(*table, meshes.table, {0.84f, 0.8f, 0.96f, 1.0f}, 0.0f);

    // Bottom piece first. The second and fifth floors start full and the last one empty, so there
    // is a refused move and a free place to try from the start.
    const std::array<std::vector<const char*>, 6> stacks = {{
        {"Red", "Blue", "Red"},
        {"Yellow", "Green", "Yellow", "Green"},
        {"Blue", "Purple"},
        {"Pink", "Pink", "Orange"},
        {"Green", "Cyan", "Red", "Blue"},
        {},
    }};
    Node* boardNode = &board.GetNode();
    for (int i = 0; i < 6; ++i) {
        Node* floor = boardNode->CreateChild("Floor" + std::to_string(i + 1));
        // Two rows of three, the first three floors at the back. For example i = 4 gives x = -1.95
        // + 1.95 * 1 = 0 and z = -1.25, the middle of the front row.
        floor->SetLocalPosition({-1.95f + 1.95f * float(i % 3), 0.0f, i < 3 ? 1.25f : -1.25f});
        Node* base = floor->CreateChild("Base");
        base->SetLocalPosition({0.0f, kBaseTop * 0.5f, 0.0f});
        AddMesh(*base, meshes.base, {0.97f, 0.96f, 1.0f, 1.0f}, 0.2f);
        Node* pole = floor->CreateChild("Pole");
        pole->SetLocalPosition({0.0f, kBaseTop + 0.9f, 0.0f});
        AddMesh(*pole, meshes.pole, {0.93f, 0.9f, 0.98f, 1.0f}, 0.5f);
        // A soft shadow on the table, just above it, drawn with the transparent things.
        Node* shadow = floor->CreateChild("Shadow");
        // Raised by 0.004 so that it does not fight with the table top for depth, and shifted
        // towards +x and +z, the way the sunlight travels.
        shadow->SetLocalPosition({0.12f, 0.004f, 0.1f});
        shadow->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
        auto* s = shadow->AddComponent<SpriteRenderer>();
        s->texture = "Builtin/Glow";
        // Must be off, or the sprite would turn to the camera instead of lying flat as rotated
        // above.
        s->billboard = false;
        s->size = {1.7f, 1.7f};
        s->color = {0.3f, 0.22f, 0.42f, 0.36f};
        // Holds pieces and nothing else, because its child count is the floor's piece count; the
        // base, pole and shadow stay outside it. Tap and Bounce look it up by this name.
        Node* stack = floor->CreateChild("Stack");
        for (const char* tag : stacks[size_t(i)]) Piece(*stack, meshes, tag);
        floor->AddComponent<PickVolume>(glm::vec3(0.0f, 1.15f, 0.0f), glm::vec3(1.5f, 2.5f, 1.5f));
        floor->AddComponent<DemoFloor>()->board = &board;
        floors.push_back(floor);
    }

    // A coin floating over the back of the board, flipping, in a warm glow.
    Node* coin = scene.CreateNode("Coin");
    coin->SetLocalPosition({2.2f, 1.25f, 2.7f});
    Node* glow = coin->CreateChild("Glow");
    auto* g = glow->AddComponent<SpriteRenderer>();
    g->texture = "Builtin/Glow";
    g->size = {1.9f, 1.9f};
    g->color = {1.0f, 0.8f, 0.35f, 0.55f};
    g->additive = true;
    Node* face = coin->CreateChild("Face");
    auto* f = face->AddComponent<SpriteRenderer>();
    f->texture = "Coin";
    f->size = {0.9f, 0.9f};
    f->sortingOrder = 1;
    tween::LocalMoveY(*coin, 1.55f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // Narrowing the width to 0.12 and back looks like a coin turning. Only the face is scaled, so
    // the glow keeps its shape, while the bobbing above moves the parent and carries both.
    tween::Scale(*face, glm::vec3(0.12f, 1.0f, 1.0f), 0.7f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    Node* comet = scene.CreateNode("Comet");
    auto* head = comet->AddComponent<SpriteRenderer>();
    head->texture = "Builtin/Glow";
    head->size = {0.6f, 0.6f};
    head->color = {1.0f, 0.86f, 0.6f, 1.0f};
    head->additive = true;
    auto* cometLight = comet->AddComponent<Light>(Light::Type::Point);
    cometLight->color = {1.0f, 0.85f, 0.6f};
    cometLight->intensity = 0.7f;
    cometLight->range = 3.0f;
    auto* trail = comet->AddComponent<LineRenderer>();
    // The start of the line is the oldest point, so zero width and zero alpha here make the tail
    // vanish.
    trail->startWidth = 0.0f;
    trail->endWidth = 0.2f;
    trail->startColor = {1.0f, 0.7f, 0.9f, 0.0f};
    trail->endColor = {1.0f, 0.97f, 0.85f, 0.9f};
    comet->AddComponent<DemoComet>()->trail = trail;
}

// The position is the offset of the element's pivot from the anchor point in its parent. An anchor
// and pivot of {0.5, 1} with y = -80 hang an element 80 units below the parent's top edge.
Node* Element(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
              glm::vec2 size) {
    Node* n = parent.CreateChild(name);
    auto* r = n->AddComponent<UiRect>(size);
    r->SetAnchor(anchor);
    r->SetPivot(pivot);
    n->SetLocalPosition({position, 0.0f});
    return n;
}

// Sliced with a border of 24 on each side of the 64-unit sprite, so the corners keep their shape
// at any panel size.
Image* Panel(Node& n, glm::vec4 colour, bool target = false) {
    auto* image = n.AddComponent<Image>();
    image->sprite = Sprite{"Builtin/RoundRect", {64.0f, 64.0f}, glm::vec4(24.0f)};
    image->type = Image::Type::Sliced;
    image->color = colour;
    image->raycastTarget = target;
    return image;
}

Text* Label(Node& n, const char* text, float size, glm::vec4 colour, bool bold,
            Text::Align align = Text::Align::Center) {
    auto* t = n.AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->bold = bold;
    t->align = align;
    return t;
}

// A panel with a soft shadow under it. Only the shadow's lower edge shows, so only a band along
// the bottom is drawn: blending a whole second panel would cost as much as the panel.
Node* Card(Node& parent, const char* name, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
           glm::vec2 size, glm::vec4 colour, glm::vec4 shadow, bool target = false) {
    // The card's lower edge, less 12 units for the part that shows. For the top panel that is -80
    // - 250 - 12 = -342; with a pivot at the bottom, as for the button, it is 140 - 0 - 12 = 128.
    const glm::vec2 bottom{position.x, position.y - pivot.y * size.y - 12.0f};
    // Created before the card so that it is drawn behind it. Its pivot is at its bottom edge, so
    // the band grows upwards from there and the rest hides behind the card.
    Node* s = Element(parent, (std::string(name) + "Shadow").c_str(), anchor, {pivot.x, 0.0f}, bottom,
                      {size.x, std::min(size.y, 60.0f)});
    Panel(*s, shadow);
    Node* card = Element(parent, name, anchor, pivot, position, size);
    Panel(*card, colour, target);
    return card;
}

void BuildInterface(Scene& scene, DemoBoard& board, const std::vector<Node*>& floors) {
    Node* canvasNode = scene.CreateNode("Canvas");
    auto* canvas = canvasNode->AddComponent<Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    canvas->matchWidthOrHeight = 0.5f;

    const glm::vec4 ink{0.3f, 0.2f, 0.5f, 1.0f};
    Node* top = Card(*canvasNode, "TopPanel", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {760.0f, 250.0f},
                     {1.0f, 1.0f, 1.0f, 0.92f}, {0.3f, 0.2f, 0.55f, 0.16f});
    Label(*Element(*top, "Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 38.0f}, {700.0f, 120.0f}), "LEVEL 12",
          92.0f, ink, true);
    Label(*Element(*top, "Subtitle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -62.0f}, {700.0f, 80.0f}), "关卡 12",
          60.0f, {0.52f, 0.4f, 0.72f, 1.0f}, false);

    // The goal: a ring that fills round a gift, over and over.
    Node* goal = Card(*canvasNode, "Goal", {0.0f, 1.0f}, {0.0f, 1.0f}, {48.0f, -380.0f}, {170.0f, 170.0f},
                      {1.0f, 1.0f, 1.0f, 0.85f}, {0.3f, 0.2f, 0.55f, 0.14f});
    Node* track = Element(*goal, "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});
    auto* trackImage = track->AddComponent<Image>();
    trackImage->sprite = Sprite{"Builtin/Ring", {128.0f, 128.0f}, glm::vec4(0.0f)};
    trackImage->color = {0.85f, 0.82f, 0.94f, 1.0f};
    Node* ring = Element(*goal, "Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 140.0f});
    auto* ringImage = ring->AddComponent<Image>();
    // Same sprite and size as the track, so the coloured part covers the grey ring exactly as it
    // fills.
    ringImage->sprite = trackImage->sprite;
    ringImage->type = Image::Type::Filled;
    ringImage->fillMethod = Image::FillMethod::Radial360;
    ringImage->fillOrigin = 2;
    ringImage->fillClockwise = true;
    ringImage->color = {1.0f, 0.68f, 0.22f, 1.0f};
    ringImage->fillAmount = 0.0f;
    tween::Fill(*ringImage, 1.0f, 2.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Restart);
    Node* gift = Element(*goal, "Gift", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {78.0f, 78.0f});
    gift->AddComponent<Image>()->sprite = Sprite{"Icon_Gift", {128.0f, 128.0f}, glm::vec4(0.0f)};

    Node* coins = Card(*canvasNode, "Coins", {1.0f, 1.0f}, {1.0f, 1.0f}, {-48.0f, -400.0f}, {320.0f, 110.0f},
                       {1.0f, 1.0f, 1.0f, 0.85f}, {0.3f, 0.2f, 0.55f, 0.14f});
    Node* coinIcon = Element(*coins, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {16.0f, 0.0f}, {84.0f, 84.0f});
    coinIcon->AddComponent<Image>()->sprite = Sprite{"Coin", {128.0f, 128.0f}, glm::vec4(0.0f)};
    Label(*Element(*coins, "Amount", {0.0f, 0.5f}, {0.0f, 0.5f}, {116.0f, 0.0f}, {190.0f, 90.0f}), "1,280",
          58.0f, {0.62f, 0.42f, 0.1f, 1.0f}, true, Text::Align::Left);

    // Progress towards the next picture: a rounded bar that grows and shrinks.
    Node* bar = Element(*canvasNode, "Progress", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 360.0f}, {660.0f, 52.0f});
    Panel(*bar, {1.0f, 1.0f, 1.0f, 0.7f});
    // 16 units smaller than the bar both ways, which leaves an even margin of 8 all round.
    Node* barFill = Element(*bar, "Fill", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {644.0f, 36.0f});
    auto* barImage = Panel(*barFill, {0.98f, 0.55f, 0.68f, 1.0f});
    barImage->type = Image::Type::Filled;
    barImage->fillMethod = Image::FillMethod::Horizontal;
    // The yoyo below starts from this value, so the bar swings between a tenth and full and is
    // never empty.
    barImage->fillAmount = 0.1f;
    tween::Fill(*barImage, 1.0f, 3.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    Label(*Element(*canvasNode, "Hint", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 430.0f}, {900.0f, 70.0f}),
          "Tap a floor to lift its top piece", 42.0f, {0.36f, 0.28f, 0.52f, 0.85f}, false);

    Node* buttonNode = Card(*canvasNode, "Button", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 140.0f},
                            {460.0f, 150.0f}, {0.33f, 0.8f, 0.5f, 1.0f}, {0.16f, 0.5f, 0.3f, 1.0f}, true);
    Label(*Element(*buttonNode, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 4.0f}, {440.0f, 120.0f}),
          "BOUNCE", 64.0f, {1.0f, 1.0f, 1.0f, 1.0f}, true);
    auto* button = buttonNode->AddComponent<Button>();
    Weak<DemoBoard> weakBoard(&board);
    // The floors are copied as plain pointers. They are children of the board's node, so the check
    // that the board still exists guards them as well; code that removes a single floor would have
    // to update this list.
    button->AddListener([weakBoard, floors] {
        if (DemoBoard* b = weakBoard.get()) b->Bounce(floors);
    });
    // Scales the card and its label. The shadow is a sibling, not a child, so it stays still while
    // the button sinks.
    buttonNode->AddComponent<DemoPress>();
}

}  // namespace

// The builder runs when the scene is made, not here, and keeps the plain mixer pointer, so a mixer
// that is given must outlive the registration and the scenes made from it.
void RegisterDemo(Engine& engine, AudioMixer* mixer) {
    engine.scenes.Register(kDemoBuildIndex, kDemoScene, [mixer](Scene& scene) {
        Node* boardNode = scene.CreateNode("Board");
        auto* board = boardNode->AddComponent<DemoBoard>();
        board->mixer = mixer;
        std::vector<Node*> floors;
        BuildWorld(scene, *board, floors);
        BuildInterface(scene, *board, floors);
    });
}

}  // namespace sn::content
