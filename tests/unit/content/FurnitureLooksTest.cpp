/*
 * Builds the shipped furniture models into a live scene and checks their geometry and placement.
 * The fixture loads the models once per test and reduces a piece to one box per mesh, measured in
 * its room's space; the room test then compares those boxes with the room's bounds and with each
 * other. Other tests show and hide pieces while frames run, to follow a piece from its waiting
 * place to the one it stands on, or count the triangles of single parts.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "content/FurnitureLooks.h"
#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "services/DataManager.h"

namespace sn::content {
namespace {

struct Box {
    glm::vec3 lo, hi;
    bool insideOut = false;  // mirrored by its scale: its faces wind the wrong way
};

// The pieces of the shipped rooms built as the home builds them, each part's box in its room.
struct FurnitureLooksTest : ::testing::Test {
    Engine engine;
    HeadlessRunner run{engine};
    std::shared_ptr<const looks::HomeFurniture> furniture;

    void SetUp() override {
        engine.scenes.Register(0, "Main", [](Scene&) {});
        engine.scenes.LoadNow(0);
        furniture = looks::LoadFurniture(test::SourcePath("assets"));
    }

    // Builds the piece under a temporary room node and returns a box for each mesh that has
    // triangles. Each box is aligned to the room's axes and drawn around the turned bounds of its
    // mesh, so a rotated part can get a box larger than itself. The boxes are plain copies and
    // stay valid after the room is destroyed.
    std::vector<Box> Parts(const rules::FurniturePiece& model) {
        Node* room = engine.scenes.Active()->CreateNode("Room");
        Node* piece = room->CreateChild("Piece");
        looks::BuildPiece(*piece, model);
        std::vector<Box> boxes;
        std::vector<MeshRenderer*> renderers;
        piece->GetComponentsInChildren<MeshRenderer>(renderers);
        for (const MeshRenderer* m : renderers) {
            if (!m->mesh || m->mesh->indices.empty()) continue;
            // Taking out the room's own matrix leaves the part's placement relative to the room,
            // whatever lies between the two nodes.
            const glm::mat4 toRoom = glm::inverse(room->WorldMatrix()) * m->GetNode().WorldMatrix();
            // The box starts inverted, from 1e9 down to -1e9, so the first corner sets both ends.
            // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives
            // -1, while (-1, -1, 1) gives 1 and is just a half turn.
            Box b{glm::vec3(1e9f), glm::vec3(-1e9f), glm::determinant(glm::mat3(toRoom)) < 0.0f};
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of i choose max or min on x, y and z: i = 5 is binary 101, so
                // max x, min y, max z. All eight corners are needed because a rotation can make
                // any of them the outermost.
                const glm::vec3 corner(i & 1 ? m->mesh->boundsMax.x : m->mesh->boundsMin.x,
                                       i & 2 ? m->mesh->boundsMax.y : m->mesh->boundsMin.y,
                                       i & 4 ? m->mesh->boundsMax.z : m->mesh->boundsMin.z);
                const glm::vec3 p = glm::vec3(toRoom * glm::vec4(corner, 1.0f));
                b.lo = glm::min(b.lo, p);
                b.hi = glm::max(b.hi, p);
            }
            boxes.push_back(b);
        }
        engine.Destroy(room);
        return boxes;
    }
};

// How far two boxes stand inside each other along the axis where they overlap least.
float Overlap(const Box& a, const Box& b) {
    // A negative value is a gap. Boxes that share 0.5 on x and z but lie 0.2 apart on y give -0.2,
    // so a gap on a single axis is enough to keep them clear.
    const glm::vec3 o = glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo);
    return std::min({o.x, o.y, o.z});
}

TEST_F(FurnitureLooksTest, EachRoomHoldsItsNamedPiecesInsideItWithoutOneStandingInAnother) {
    // Parts may touch, or reach into each other or past a wall by this much, before it counts as a
    // fault.
    constexpr float kTolerance = 0.01f;
    DataManager* dm = engine.scenes.Active()->CreateNode("DataManager")->AddComponent<DataManager>();
    dm->Languages();
    // The room's origin is the middle of its floor: x and z run half the size each way, y runs up
    // from 0.
    const glm::vec3 roomLo(-rules::kRoomWidth * 0.5f, 0.0f, -rules::kRoomDepth * 0.5f);
    const glm::vec3 roomHi(rules::kRoomWidth * 0.5f, rules::kRoomHeight, rules::kRoomDepth * 0.5f);
    for (int r = 0; r < rules::kRoomCount; ++r) {
        const auto& pieces = (*furniture)[size_t(r)].pieces;
        const auto& names = dm->Names(r);
        // This has to stop the test on a mismatch, because names[i] is read below for each index
        // of pieces.
        ASSERT_EQ(pieces.size(), names.size()) << "room " << r + 1;
        std::vector<std::vector<Box>> parts;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const std::string where = fmt::format("room{}.json piece {} ({})", r + 1, i + 1, pieces[i].name);
            EXPECT_EQ(pieces[i].name, names[i]) << where;
            parts.push_back(Parts(pieces[i]));
            EXPECT_FALSE(parts.back().empty()) << where << " builds no mesh";
            for (const Box& b : parts.back()) {
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(b.lo, roomLo - kTolerance)) &&
                            glm::all(glm::lessThanEqual(b.hi, roomHi + kTolerance)))
                    << where << " reaches out of its room";
                // Culled from the front, such a part shows only its inner back face, if anything.
                EXPECT_FALSE(b.insideOut) << where << " has a part turned inside out";
            }
        }
        // Takes the deepest overlap between any box of one and any box of piece j. The boxes come
        // as an argument, with i used just for the message, so the same check serves a piece at
        // its final place and one moved to its waiting place.
        auto apart = [&](const std::vector<Box>& one, size_t i, size_t j, const char* how) {
            float most = 0.0f;
            for (const Box& a : one)
                for (const Box& b : parts[j]) most = std::max(most, Overlap(a, b));
            EXPECT_LE(most, kTolerance)
                << fmt::format("room{}.json: piece {} ({}){} stands in piece {} ({})", r + 1, i + 1,
                               pieces[i].name, how, j + 1, pieces[j].name);
        };
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) apart(parts[i], i, j, "");
        // A piece bought before the one it stands on waits in its own place: clear of the rest.
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].on == 0) continue;
            // A changed copy is built, so the loaded model and the boxes already in parts keep the
            // final place.
            rules::FurniturePiece alone = pieces[i];
            alone.at = alone.alone;
            const std::vector<Box> waiting = Parts(alone);
            for (const Box& b : waiting)
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(b.lo, roomLo - kTolerance)) &&
                            glm::all(glm::lessThanEqual(b.hi, roomHi + kTolerance)))
                    << fmt::format("room{}.json piece {} waiting on its own reaches out of its room", r + 1,
                                   i + 1);
            // The piece it will stand on is left out, since the wait lasts only while that one is
            // absent. The field on counts from 1 and j from 0, hence j + 1.
            for (size_t j = 0; j < parts.size(); ++j)
                if (j != i && j + 1 != size_t(pieces[i].on)) apart(waiting, i, j, " on its own");
        }
    }
}

// Pillows bought before their bed lie on the floor, and go up onto the bed once it comes.
TEST_F(FurnitureLooksTest, APieceBoughtBeforeTheOneItStandsOnWaitsInItsOwnPlace) {
    const auto& models = (*furniture)[2].pieces;
    // Index 20 is piece 21, and on counts from 1, so the piece it stands on is pieces[16]. The
    // steps below rely on this pair.
    ASSERT_EQ(models[20].on, 17);
    Node* room = engine.scenes.Active()->CreateNode("2");
    std::vector<Node*> pieces;
    for (size_t i = 0; i < models.size(); ++i) {
        pieces.push_back(room->CreateChild(fmt::format("Piece {}", i + 1)));
        looks::BuildPiece(*pieces.back(), models[i]);
        // Hidden stands for not bought yet; showing a piece below plays the part of buying it.
        pieces.back()->SetActive(false);
    }
    looks::SeatPieces(pieces, models);
    auto at = [](const rules::Vec3& v) { return glm::vec3(v[0], v[1], v[2]); };
    pieces[20]->SetActive(true);
    run.Frame();
    EXPECT_EQ(pieces[20]->LocalPosition(), at(models[20].alone));
    pieces[16]->SetActive(true);
    // The pillow itself is not touched here: showing the bed alone must move it by the end of the
    // frame.
    run.Frame();
    EXPECT_EQ(pieces[20]->LocalPosition(), at(models[20].at));
    // Hidden and shown again with the bed there (the home loaded again), it stays on the bed.
    room->SetActive(false);
    run.Frame();
    room->SetActive(true);
    run.Frame();
    EXPECT_EQ(pieces[20]->LocalPosition(), at(models[20].at));
}

// A knob takes few sides, a round table many; a box is a box at any size.
TEST_F(FurnitureLooksTest, RoundPartsTakeMoreSidesTheWiderTheyAre) {
    for (rules::Shape shape :
         {rules::Shape::Cylinder, rules::Shape::Cone, rules::Shape::Sphere, rules::Shape::Box}) {
        size_t previous = 0;
        // The widths must rise, as each count is compared with the one before it. Starting from 0,
        // the smallest round part needs only some triangles.
        for (float width : {0.03f, 0.08f, 0.3f}) {
            rules::FurniturePiece model;
            model.parts.push_back({.shape = shape, .size = {width, width, width}});
            Node* piece = engine.scenes.Active()->CreateNode("Piece");
            looks::BuildPiece(*piece, model);
            const size_t triangles = piece->Child(0)->GetComponent<MeshRenderer>()->mesh->TriangleCount();
            if (shape == rules::Shape::Box)
                EXPECT_EQ(triangles, 12u);
            else
                EXPECT_GT(triangles, previous) << "shape " << int(shape) << ", " << width << " wide";
            previous = triangles;
            engine.Destroy(piece);
        }
    }
}

// Same-named pieces of a room are variants: never the same model in the same place.
TEST_F(FurnitureLooksTest, PiecesOfOneNameInARoomStandApart) {
    for (int r = 0; r < rules::kRoomCount; ++r) {
        const auto& pieces = (*furniture)[size_t(r)].pieces;
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                if (pieces[i].name == pieces[j].name) {
                    EXPECT_NE(pieces[i].at, pieces[j].at) << fmt::format("room{}.json: pieces {} and {} ({})",
                                                                         r + 1, i + 1, j + 1, pieces[i].name);
                }
    }
}

}  // namespace
}  // namespace sn::content
