/*
 * Fills a small scene, has RenderList::Collect gather it for one camera, and checks the resulting
 * lists: opaque meshes, transparent items, coloured vertex runs and lights. Transparent entries
 * are either meshes or, through their index, runs in colorRuns, which in turn point at ranges of
 * colorVertices. Most expectations therefore follow that chain from the sorted entry to its
 * vertices. The last test needs no list and calls LineRenderer's BuildRibbon directly.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureAtlas.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

// Gives each test a scene with a main camera at z = -10 looking along +z, so an object at z = 3
// has depth 13. The cube mesh is shared by the renderers and has sides of length 1.
struct RenderListTest : EngineTest {
    Camera* cam = nullptr;
    std::shared_ptr<const Mesh> cube = std::make_shared<const Mesh>(Mesh::Box({1, 1, 1}));
    RenderList list;
    void SetUp() override {
        EngineTest::SetUp();
        Node* c = scene().CreateNode("Main Camera");
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        c->SetLocalPosition({0, 0, -10});
    }
    // An alpha below 1 is what moves the cube from the opaque list to the transparent one. The
    // returned renderer lets a test change or disable it afterwards.
    MeshRenderer* Cube(const char* name, glm::vec3 at, float alpha = 1.0f) {
        Node* n = scene().CreateNode(name);
        n->SetLocalPosition(at);
        auto* r = n->AddComponent<MeshRenderer>(cube, Material{});
        r->material.color.a = alpha;
        return r;
    }
};

TEST_F(RenderListTest, TransparentThingsFollowTheOpaqueBackToFront) {
    Cube("solid", {0, 0, 0});
    Cube("glass near", {0, 0, 1}, 0.5f);
    Cube("glass far", {0, 0, 5}, 0.5f);
    Node* s = scene().CreateNode("sprite");
    s->SetLocalPosition({0, 0, 3});
    s->AddComponent<SpriteRenderer>();
    Node* l = scene().CreateNode("line");
    auto* line = l->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 2}, {1, 0, 2}});
    // Three things must be left out: a cube on an inactive node, a cube whose renderer is
    // disabled, and a sprite with zero alpha. Either cube would raise the opaque count above 1.
    Cube("hidden", {0, 0, 2})->GetNode().SetActive(false);
    Cube("off", {0, 0, 2})->enabled = false;
    Node* invisible = scene().CreateNode("invisible");
    invisible->AddComponent<SpriteRenderer>()->color.a = 0.0f;

    list.Collect(engine, *cam);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].renderer->GetNode().name, "solid");
    // The sprite (depth 13) and the line (12) are drawn one after the other with no texture:
    // they become one run, drawn where the sprite stands.
    ASSERT_EQ(list.transparent.size(), 3u);
    std::vector<float> depths;
    for (auto& t : list.transparent) depths.push_back(t.depth);
    EXPECT_EQ(depths, (std::vector<float>{15, 13, 11}));
    EXPECT_TRUE(list.transparent[0].isMesh);
    EXPECT_FALSE(list.transparent[1].isMesh);
    EXPECT_TRUE(list.transparent[2].isMesh);
    ASSERT_EQ(list.colorRuns.size(), 1u);
    // The single run must span the whole vertex array, so neither the sprite nor the line left
    // vertices outside it.
    EXPECT_EQ(list.colorRuns[0].count, uint32_t(list.colorVertices.size()));
}

// A room off the screen in a room view costs nothing; one reaching into the view is drawn.
TEST_F(RenderListTest, MeshesWhollyOutOfViewAreLeftOut) {
    const float halfWidth = cam->HalfHeight() * cam->Aspect();
    Cube("middle", {0, 0, 0});
    // The cube reaches 0.5 to each side. At halfWidth + 0.3 its left face is 0.2 inside the view;
    // at halfWidth + 0.6 it is 0.1 outside.
    Cube("reaching in", {halfWidth + 0.3f, 0, 0});
    Cube("right of the view", {halfWidth + 0.6f, 0, 0});
    Cube("above the view", {0, cam->HalfHeight() + 0.6f, 0});
    // Being half clear, this cube would land in the transparent list, so the check that this list
    // is empty is the one that covers it.
    Cube("behind the camera", {0, 0, -12}, 0.5f);
    auto* unknown = Cube("no bounds", {halfWidth + 5.0f, 0, 0});
    Mesh point = *cube;
    // Equal minimum and maximum mean that the bounds are unknown. Such a mesh must be drawn even
    // far outside the view, since nothing proves it is out of sight.
    point.boundsMin = point.boundsMax = glm::vec3(0.0f);
    unknown->SetMesh(point);

    list.Collect(engine, *cam);
    std::vector<std::string> drawn;
    for (const auto& item : list.opaque) drawn.push_back(item.renderer->GetNode().name);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"middle", "no bounds", "reaching in"}));
    EXPECT_TRUE(list.transparent.empty());
}

TEST_F(RenderListTest, RunsOfOneTextureMergeOnlyWhenNeighbours) {
    auto sprite = [&](const char* texture, float z) {
        Node* n = scene().CreateNode(texture);
        n->SetLocalPosition({0, 0, z});
        n->AddComponent<SpriteRenderer>()->texture = texture;
    };
    // Listed from far to near, which is the drawing order. The first two share a run of 2 x 6 = 12
    // vertices; the last cannot join them, as it would then be drawn before the coin that lies
    // behind it.
    sprite("Marks", 5);
    sprite("Marks", 4);
    sprite("Coin", 3);
    sprite("Marks", 2);
    list.Collect(engine, *cam);
    ASSERT_EQ(list.colorRuns.size(), 3u);
    EXPECT_EQ(list.colorRuns[list.transparent[0].index].texture, "Marks");
    EXPECT_EQ(list.colorRuns[list.transparent[0].index].count, 12u);
    EXPECT_EQ(list.colorRuns[list.transparent[1].index].texture, "Coin");
    EXPECT_EQ(list.colorRuns[list.transparent[2].index].count, 6u);
}

TEST_F(RenderListTest, SpritesOfOneAtlasPageShareARunWithTheirPartOfThePage) {
    const std::string dir = ::testing::TempDir() + "/render-list-atlas";
    std::filesystem::create_directories(dir);
    const std::string layout = dir + "/Atlas.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(layout) << R"({"pages": [{"name": "Atlas/P", "width": 64, "height": 32, "gutter": 8,
        "pictures": {"A": [8, 8, 16, 16], "B": [40, 8, 16, 16]}}]})";
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.Load(layout));
    auto sprite = [&](const char* texture, float z) {
        Node* n = scene().CreateNode(texture);
        n->SetLocalPosition({0, 0, z});
        auto* s = n->AddComponent<SpriteRenderer>();
        s->texture = texture;
        return s;
    };
    sprite("A", 5);
    sprite("B", 4)->uvRect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of B
    sprite("Coin", 3);
    list.Collect(engine, *cam, &atlas);
    // A and B become one run under the page's name, while Coin is not on the page and keeps its
    // own texture.
    ASSERT_EQ(list.colorRuns.size(), 2u);
    const RenderList::ColorRun& run = list.colorRuns[list.transparent[0].index];
    EXPECT_EQ(run.texture, "Atlas/P");
    EXPECT_EQ(run.count, 12u);
    EXPECT_EQ(list.colorRuns[list.transparent[1].index].texture, "Coin");
    // Corners 0 and 2 of each quad are its bottom left and top right.
    auto uv = [&](uint32_t quad, uint32_t corner) {
        return list.colorVertices[run.first + quad * 6 + corner].uv;
    };
    // A starts at pixel (8, 8) and is 16 x 16 on a 64 x 32 page. Rows count downwards, so its
    // bottom edge is at 8 + 16 = 24 and its top at 8.
    EXPECT_EQ(uv(0, 0), glm::vec2(8.0f / 64, 24.0f / 32));
    EXPECT_EQ(uv(0, 2), glm::vec2(24.0f / 64, 8.0f / 32));
    // B covers columns 40 to 56; its right half starts at 40 + 0.5 * 16 = 48.
    EXPECT_EQ(uv(1, 0), glm::vec2(48.0f / 64, 24.0f / 32));
    EXPECT_EQ(uv(1, 2), glm::vec2(56.0f / 64, 8.0f / 32));
}

TEST_F(RenderListTest, KeepsTheStrongestLightsAndAimsDirectionalOnesAlongTheirNode) {
    const int lights = RenderList::kMaxPoint + 2;
    for (int i = 0; i < lights; ++i) {
        Node* n = scene().CreateNode("point");
        n->SetLocalPosition({float(i), 0, 0});
        auto* p = n->AddComponent<Light>(Light::Type::Point);
        // Intensity grows with x, so position.x tells which light was kept. The weakest lights are
        // the nearest to the camera, so choosing by distance would fail here.
        p->intensity = float(i + 1);
    }
    Node* sun = scene().CreateNode("sun");
    sun->SetLocalEulerAngles({90, 0, 0});  // forward turns to straight down
    sun->AddComponent<Light>(Light::Type::Directional)->color = {1.0f, 0.5f, 0.0f};
    list.Collect(engine, *cam);
    ASSERT_EQ(list.points.size(), size_t(RenderList::kMaxPoint));
    EXPECT_EQ(list.points.front().position.x, float(lights - 1));
    // The strongest light comes first and the two weakest, at x = 0 and 1, are dropped, which
    // leaves x = 2 at the back.
    EXPECT_EQ(list.points.back().position.x, float(lights - RenderList::kMaxPoint));
    ASSERT_EQ(list.directional.size(), 1u);
    EXPECT_NEAR(list.directional[0].direction.y, -1.0f, 1e-5f);
    // Light colours are picked on screen and applied in linear light.
    EXPECT_NEAR(list.directional[0].color.g, 0.25f, 1e-5f);
}

TEST_F(RenderListTest, BillboardsFaceTheCameraAndFixedSpritesLieInTheirPlane) {
    cam->GetNode().SetLocalEulerAngles({30, 0, 0});
    Node* b = scene().CreateNode("billboard");
    b->AddComponent<SpriteRenderer>()->size = {2, 1};
    Node* f = scene().CreateNode("fixed");
    f->SetLocalEulerAngles({90, 0, 0});
    auto* fixed = f->AddComponent<SpriteRenderer>();
    fixed->billboard = false;
    list.Collect(engine, *cam);
    // Both untextured: one run of two quads, the billboard's first.
    ASSERT_EQ(list.colorRuns.size(), 1u);
    ASSERT_EQ(list.colorRuns[0].count, 12u);
    const glm::vec3 forward = cam->GetNode().Forward();
    for (int run = 0; run < 2; ++run) {
        // Each quad takes six vertices, and its first three form a triangle that gives the quad's
        // plane. Both sprites stand at the origin with equal depth, so this relies on them keeping
        // their creation order.
        const uint32_t first = list.colorRuns[0].first + uint32_t(run) * 6;
        const glm::vec3 a = list.colorVertices[first].position, bb = list.colorVertices[first + 1].position,
                        c = list.colorVertices[first + 2].position;
        const glm::vec3 n = glm::normalize(glm::cross(bb - a, c - a));
        if (run == 0) {
            // The absolute value accepts either winding; only the plane matters here.
            EXPECT_NEAR(std::abs(glm::dot(n, forward)), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::length(bb - a), 2.0f, 1e-4f);
        } else {
            // Pitched by 90 degrees, the fixed sprite lies flat, so its normal is vertical
            // whatever the camera's tilt.
            EXPECT_NEAR(std::abs(n.y), 1.0f, 1e-4f);
        }
    }
}

TEST(LineRenderer, RibbonIsAsWideAsAskedAcrossTheView) {
    Engine engine;
    Node node(engine, "line");
    auto* line = node.AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    line->startWidth = 0.4f;
    line->endWidth = 0.0f;
    line->startColor = {1, 1, 1, 1};
    line->endColor = {1, 1, 1, 0};
    std::vector<ColorVertex> out;
    line->BuildRibbon({0, 0, -5}, {0, 0, 1}, true, out);
    // Three points make two segments of six vertices each.
    ASSERT_EQ(out.size(), 12u);
    // The first two vertices are the two sides of the ribbon at its start. The line runs along x
    // and the view along z, so the width of 0.4 shows in y.
    EXPECT_NEAR(std::abs(out[0].position.y - out[1].position.y), 0.4f, 1e-5f);
    EXPECT_NEAR(out[0].position.z, 0.0f, 1e-6f);   // across the view, not along it
    EXPECT_EQ(out.back().color, glm::vec4(0.0f));  // premultiplied: fully clear is all zero
    // A single point has no segment, so nothing may be added. The vector is cleared first so that
    // the check sees only this second call.
    line->SetPositionCount(1);
    out.clear();
    line->BuildRibbon({0, 0, -5}, {0, 0, 1}, true, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace sn::test
