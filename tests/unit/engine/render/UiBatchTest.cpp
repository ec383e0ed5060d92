#include <gtest/gtest.h>

#include "engine/render/UiBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "unit/engine/Fixture.h"

namespace sn::test {
namespace {

struct UiBatchTest : EngineTest {
    UiBatch batch;
    Node* CanvasNode(const char* name, int order) {
        Node* c = scene().CreateNode(name);
        c->AddComponent<Canvas>()->sortOrder = order;
        return c;
    }
    Image* Picture(Node* parent, const char* name, const char* texture, glm::vec2 pos = {0, 0}) {
        Node* n = parent->CreateChild(name);
        n->AddComponent<UiRect>(glm::vec2(100, 100));
        n->SetLocalPosition({pos, 0});
        auto* image = n->AddComponent<Image>();
        image->sprite.texture = texture;
        return image;
    }
    std::vector<std::string> Textures() {
        std::vector<std::string> out;
        for (auto& d : batch.draws) out.push_back(d.texture);
        return out;
    }
};

TEST_F(UiBatchTest, CanvasesBySortOrderThenEachInHierarchyOrder) {
    Node* over = CanvasNode("over", 5);
    Node* under = CanvasNode("under", -1);
    Picture(over, "top", "D");
    Image* a = Picture(under, "a", "A");
    Picture(&a->GetNode(), "b", "B");  // a child draws over its parent
    Picture(under, "c", "C");          // a later sibling over both
    Picture(under, "c2", "C");         // same picture next: the same draw
    Picture(under, "gone", "X")->GetNode().SetActive(false);
    Picture(under, "clear", "Y")->color.a = 0.0f;
    run.Frame();
    batch.Build(engine, nullptr);
    EXPECT_EQ(Textures(), (std::vector<std::string>{"A", "B", "C", "D"}));
    ASSERT_EQ(batch.passes.size(), 2u);
    EXPECT_EQ(batch.draws[2].count, 12u);
    EXPECT_EQ(batch.draws[3].pass, 1);
}

TEST_F(UiBatchTest, AnElementJoinsAnEarlierDrawOfItsPictureOnlyPastWhatItDoesNotOverlap) {
    Node* c = CanvasNode("canvas", 0);
    // Three badges in a column, each a picture under a label: the pictures make one draw, the
    // labels another.
    for (int i = 0; i < 3; ++i) {
        Picture(c, "badge", "A", {0, float(i) * 300});
        Picture(c, "label", "B", {0, float(i) * 300 + 20});
    }
    // Over the first label: drawn after it, so it cannot join the pictures' draw.
    Picture(c, "cover", "A", {0, 30});
    // Opening, scaled to nothing: it draws nothing.
    Picture(c, "shut", "C", {600, 0})->GetNode().SetLocalScale(glm::vec3(0.0f));
    run.Frame();
    batch.Build(engine, nullptr);
    EXPECT_EQ(Textures(), (std::vector<std::string>{"A", "B", "A"}));
    ASSERT_EQ(batch.draws.size(), 3u);
    EXPECT_EQ(batch.draws[0].count, 18u);
    EXPECT_EQ(batch.draws[1].count, 18u);
    EXPECT_EQ(batch.draws[2].count, 6u);
    uint32_t next = 0;
    for (const auto& d : batch.draws) {
        EXPECT_EQ(d.first, next);
        next += d.count;
    }
    EXPECT_EQ(next, uint32_t(batch.vertices.size()));
}

TEST_F(UiBatchTest, ElementsLandOnTheirScreenRectangle) {
    Node* c = CanvasNode("canvas", 0);
    Image* image = Picture(c, "box", "", {200, -300});
    image->color = {1.0f, 0.5f, 0.0f, 0.5f};
    run.Frame();
    batch.Build(engine, nullptr);
    glm::vec2 lo, hi;
    ASSERT_TRUE(image->GetNode().GetComponent<UiRect>()->ScreenRect(lo, hi));
    ASSERT_EQ(batch.vertices.size(), 6u);
    // Plain colour comes from the glyph atlas's solid block, in the draws text makes.
    ASSERT_EQ(batch.draws.size(), 1u);
    EXPECT_TRUE(batch.draws[0].glyphs);
    for (auto& v : batch.vertices) {
        EXPECT_EQ(v.uv, glm::vec2(GlyphAtlas::kSolidTexel));
        glm::vec4 clip = batch.passes[0].viewProjection * glm::vec4(v.position, 1.0f);
        glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(1080, 1920);
        EXPECT_TRUE(std::abs(px.x - lo.x) < 0.01f || std::abs(px.x - hi.x) < 0.01f) << px.x;
        EXPECT_TRUE(std::abs(px.y - lo.y) < 0.01f || std::abs(px.y - hi.y) < 0.01f) << px.y;
        EXPECT_EQ(v.color, glm::vec4(0.5f, 0.25f, 0.0f, 0.5f));  // premultiplied
    }
}

TEST_F(UiBatchTest, TextIsDrawnInsideItsRectangleAtTheScreenSize) {
    FontSet fonts;
    fonts.AddFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
    Node* c = CanvasNode("canvas", 0);
    Node* label = c->CreateChild("label");
    label->AddComponent<UiRect>(glm::vec2(600, 120));
    auto* text = label->AddComponent<Text>();
    text->text = "LEVEL 12";
    text->fontSize = 80.0f;
    run.Frame();
    batch.Build(engine, &fonts);
    ASSERT_EQ(batch.draws.size(), 1u);
    EXPECT_TRUE(batch.draws[0].glyphs);
    glm::vec2 lo, hi;
    label->GetComponent<UiRect>()->ScreenRect(lo, hi);
    glm::vec2 inkLo(1e9f), inkHi(-1e9f);
    for (auto& v : batch.vertices) {
        inkLo = glm::min(inkLo, glm::vec2(v.position));
        inkHi = glm::max(inkHi, glm::vec2(v.position));
    }
    EXPECT_GT(inkLo.x, lo.x);
    EXPECT_LT(inkHi.x, hi.x);
    EXPECT_GT(inkLo.y, lo.y);
    EXPECT_LT(inkHi.y, hi.y);
    // Centred both ways, give or take the font's own margins.
    EXPECT_NEAR(inkLo.x - lo.x, hi.x - inkHi.x, 6.0f);
    EXPECT_NEAR((inkLo.y + inkHi.y) * 0.5f, (lo.y + hi.y) * 0.5f, 12.0f);
    // The canvas is at scale 1 on a 1080 x 1920 screen: 80 px capitals stand about 56 px.
    EXPECT_NEAR(inkHi.y - inkLo.y, 58.0f, 8.0f);
}

}  // namespace
}  // namespace sn::test
