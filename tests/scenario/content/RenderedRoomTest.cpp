#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "RenderedFixture.h"
#include "TestPaths.h"
#include "content/FurnitureLooks.h"
#include "content/HomeLooks.h"
#include "content/MainCamera.h"
#include "content/RoomBatch.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Scene.h"

namespace sn {
namespace {

// A furnished room seen as the home sees it, drawn part by part and then merged into one mesh.
struct RenderedRoom : test::RenderedFixture {
    Node* room = nullptr;
    std::vector<Node*> pieces;

    static glm::vec3 Looking(float pitch) {
        return glm::quat(glm::radians(glm::vec3(pitch, 0.0f, 0.0f))) * glm::vec3(0, 0, 1);
    }
    void Aim(Node& camera, float pitch) {
        camera.SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        camera.SetLocalPosition(glm::vec3(0.0f, 0.5f, 0.0f) - camera.Forward() * 6.0f);
    }
    const Mesh* Merged() const {
        const Node* batch = room->Child(room->ChildCount() - 1);
        const auto* r = batch ? batch->GetComponent<MeshRenderer>() : nullptr;
        return r ? r->mesh.get() : nullptr;
    }

    void Build(int r, float pitch = content::looks::kHomePitch) {
        const auto furniture = content::looks::LoadFurniture(test::SourcePath("assets"));
        const rules::FurnitureRoom& model = (*furniture)[size_t(r)];
        engine.scenes.Register(10 + r + int(pitch) * 100, fmt::format("Room{}", r), [&, model](Scene& scene) {
            content::looks::HomeLights(scene);
            Camera& camera = content::AddMainCamera(scene, 2.0f, 0.1f, 60.0f);
            Aim(camera.GetNode(), pitch);
            room = scene.CreateNode("Room");
            content::looks::RoomShell(*room->CreateChild("Shell"), r, model.theme);
            for (size_t i = 0; i < model.pieces.size(); ++i) {
                pieces.push_back(room->CreateChild(fmt::format("Piece {}", i + 1)));
                content::looks::BuildPiece(*pieces.back(), model.pieces[i]);
            }
            content::looks::SeatPieces(pieces, model.pieces);
            content::looks::RoomLamp(*room->CreateChild("Lamp"), model.theme);
        });
        ASSERT_TRUE(engine.scenes.LoadNow(10 + r + int(pitch) * 100));
    }
    Bitmap Frames(int count, const std::string& name) {
        for (int i = 0; i < count; ++i) frames.Step();
        return Shot(::testing::TempDir() + name);
    }
    // Pixels that differ by more than a rounding of the light.
    static int Differing(const Bitmap& a, const Bitmap& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const glm::ivec4 d = glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y));
                n += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 24;
            }
        return n;
    }
};

// The merge must look like the parts: the same colours, glows and light, no face missing that the
// camera sees, in one draw instead of one for each kind of shape.
TEST_F(RenderedRoom, AMergedRoomLooksAsItsPartsDoInOneDraw) {
    ASSERT_NO_FATAL_FAILURE(Start());
    for (int r : {0, 2}) {
        pieces.clear();
        ASSERT_NO_FATAL_FAILURE(Build(r));
        const Bitmap parts = Frames(2, fmt::format("room{}-parts.png", r));
        const int partDraws = frames.GetRenderer()->LastStats().drawCalls;
        content::looks::BatchRoom(*room);
        const Bitmap merged = Frames(2, fmt::format("room{}-merged.png", r));
        EXPECT_LE(Differing(parts, merged), parts.width * parts.height / 2000) << "room " << r;
        // The room and the background.
        EXPECT_EQ(frames.GetRenderer()->LastStats().drawCalls, 2)
            << "room " << r << ", " << partDraws << " draws part by part";
        // A piece hidden (sold back, or a test's) leaves the merge at once.
        pieces[0]->SetActive(false);
        const Bitmap without = Frames(1, fmt::format("room{}-without.png", r));
        EXPECT_GT(Differing(merged, without), 200) << "room " << r;
        pieces[0]->SetActive(true);
        EXPECT_LE(Differing(parts, Frames(1, fmt::format("room{}-again.png", r))),
                  parts.width * parts.height / 2000)
            << "room " << r;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The home's camera tilts from the overview's pitch to the room view's as it zooms: anywhere
// between the two ends of that sweep the merge stands as made, every face the camera meets on the
// way already in it; a turn past them merges again.
TEST_F(RenderedRoom, ATiltWithinTheCamerasSweepKeepsTheMergeAndEveryFaceItSees) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Build(2, 10.0f));
    const Bitmap parts = Frames(2, "tilt-parts.png");
    Node& camera = engine.MainCamera()->GetNode();
    Aim(camera, content::looks::kOverviewPitch);
    content::looks::BatchRoom(*room,
                              {Looking(content::looks::kOverviewPitch), Looking(content::looks::kHomePitch)});
    Frames(1, "tilt-overview.png");
    const Mesh* made = Merged();
    ASSERT_NE(made, nullptr);
    Aim(camera, 10.0f);
    const Bitmap tilted = Frames(2, "tilt-merged.png");
    EXPECT_EQ(Merged(), made) << "merged again inside the sweep";
    EXPECT_LE(Differing(parts, tilted), parts.width * parts.height / 2000);
    Aim(camera, 40.0f);
    Frames(1, "tilt-beyond.png");
    EXPECT_NE(Merged(), made) << "a turn past the sweep keeps faces it may not need, or lacks some";
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
}  // namespace sn
