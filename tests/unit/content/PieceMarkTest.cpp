#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "content/Looks.h"
#include "engine/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "rules/ColourTag.h"

namespace sn::content {
namespace {

// One mark's cell of the marks picture, as a grid of n x n covered (true) or clear cells: the mark
// about as a phone shows it.
std::vector<bool> Coarse(const Bitmap& marks, int index, int n) {
    const int cell = marks.width / 4;
    const int step = cell / n;
    std::vector<bool> out;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int sum = 0;
            for (int dy = 0; dy < step; ++dy)
                for (int dx = 0; dx < step; ++dx)
                    sum += marks.At((index % 4) * cell + x * step + dx, (index / 4) * cell + y * step + dy).a;
            out.push_back(sum >= 128 * step * step);
        }
    return out;
}

// Every colour has a mark of its own, and at the dozen pixels a phone gives it each one's shape
// differs from every other's in a good part of its area: no two read as one.
TEST(PieceMarkTest, EveryColourHasAMarkOfItsOwnShape) {
    Bitmap marks;
    ASSERT_TRUE(marks.Load(test::BuildPath("assets/Texture/Marks.png")));
    ASSERT_EQ(marks.width * 3, marks.height * 4);
    std::vector<int> index;
    for (int c = 0; c < rules::kColourTagCount; ++c) {
        const std::string mark = looks::TagMark(std::string(rules::ColourTagName(c)));
        ASSERT_EQ(mark.rfind("Mark_", 0), 0u) << rules::ColourTagName(c);
        index.push_back(std::stoi(mark.substr(5)));
        EXPECT_GE(index.back(), 0);
        EXPECT_LT(index.back(), 12);
    }
    EXPECT_EQ(std::set<int>(index.begin(), index.end()).size(), index.size());
    constexpr int kPixels = 12;
    std::vector<std::vector<bool>> shapes;
    for (int i : index) shapes.push_back(Coarse(marks, i, kPixels));
    for (size_t a = 0; a < shapes.size(); ++a) {
        int covered = 0;
        for (bool on : shapes[a]) covered += on;
        EXPECT_GE(covered, kPixels * kPixels / 5) << rules::ColourTagName(int(a)) << "'s mark is a speck";
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            int either = 0, one = 0;
            for (size_t p = 0; p < shapes[a].size(); ++p) {
                either += shapes[a][p] || shapes[b][p];
                one += shapes[a][p] != shapes[b][p];
            }
            EXPECT_GE(double(one) / double(either), 0.3)
                << rules::ColourTagName(int(a)) << " and " << rules::ColourTagName(int(b)) << " look alike";
        }
    }
}

// Seen from the game camera, a piece's mark lies within its band (its side above the lower rounded
// edge, whose faces are left out, up to where the side of the piece above begins) and stands in front
// of the disc: no piece of the stack covers it, and the marks of a stack never overlap.
TEST(PieceMarkTest, AMarkStaysOnItsBandWhereThePieceAboveNeverCoversIt) {
    Engine engine;
    HeadlessRunner run{engine};
    engine.scenes.Register(0, "Main", [](Scene&) {});
    engine.scenes.LoadNow(0);
    Node* piece = engine.scenes.Active()->CreateNode("Piece");
    looks::Piece(*piece, "Green");
    Node* mark = piece->Find("Mark");
    ASSERT_NE(mark, nullptr);
    const auto* sprite = mark->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->billboard);
    const float pitch = glm::radians(looks::kCameraPitch);
    const float up = std::cos(pitch), toward = std::sin(pitch);
    auto onScreen = [&](float y, float z) { return y * up + z * toward; };
    const glm::vec3 at = mark->LocalPosition();
    const float half = sprite->size.y * 0.5f;
    const float side = looks::kPieceMiddle - looks::kPieceHeight * 0.5f + looks::kPieceEdge;
    const float low = onScreen(side, -looks::kPieceRadius);
    const float high = onScreen(side + looks::kPieceSlot, -looks::kPieceRadius);
    EXPECT_GE(onScreen(at.y, at.z) - half, low);
    EXPECT_LE(onScreen(at.y, at.z) + half, high);
    EXPECT_LT(at.z + half * toward, -looks::kPieceRadius);
    // As big as the band lets it be.
    EXPECT_GT(sprite->size.y, (high - low) * 0.9f);
}

}  // namespace
}  // namespace sn::content
