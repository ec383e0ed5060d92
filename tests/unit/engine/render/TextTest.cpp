#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/FontSet.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Utf8.h"

namespace sn {
namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

TEST(Utf8, DecodesEveryLengthAndReplacesEachBadSequenceOnce) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"LEVEL 12", U"LEVEL 12"},
        {"\xE5\x85\xB3\xE5\x8D\xA1", U"关卡"},
        {"\xC3\xA9\xF0\x9F\x8E\x81", U"é🎁"},
        {"a\x80z", U"a\uFFFDz"},          // a stray continuation byte
        {"\xE5\x85", U"\uFFFD"},          // cut short at the end
        {"\xE5\x85z", U"\uFFFDz"},        // cut short before the next character
        {"\xC0\xAF", U"\uFFFD\uFFFD"},    // an overlong slash
        {"\xE0\x80\xAF", U"\uFFFD"},      // overlong in three bytes
        {"\xED\xA0\x80", U"\uFFFD"},      // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // past U+10FFFF
        {"\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got = DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.bytes;
    }
}

TEST(GlyphAtlas, GrowsKeepingWhatItHoldsThenClearsWhenFullAtItsLargest) {
    GlyphAtlas atlas(64, 128);
    // Plain-coloured elements sample the solid block's middle with bilinear filtering: the 2x2
    // pixels round it must stay full whatever the atlas goes through.
    auto solid = [&atlas] {
        const int at = int(GlyphAtlas::kSolidTexel), size = atlas.Size();
        for (int y = at - 1; y <= at; ++y)
            for (int x = at - 1; x <= at; ++x)
                if (atlas.Pixels()[size_t(y) * size_t(size) + size_t(x)] != 255) return false;
        return true;
    };
    EXPECT_TRUE(solid());
    std::vector<uint8_t> block(20 * 20);
    std::vector<GlyphAtlas::Glyph> placed;
    uint32_t generation = atlas.Generation();
    bool grew = false;
    for (uint32_t i = 0; i < 200; ++i) {
        std::fill(block.begin(), block.end(), uint8_t(i + 1));
        const GlyphAtlas::Glyph* g = atlas.Insert({0, i, 20, false}, 20, 20, block.data(), 0, 20, 21.0f);
        if (!g) break;
        placed.push_back(*g);
        grew = grew || atlas.Generation() != generation;
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(atlas.Size(), 128);
    // 128 / 22 rounds down to five glyphs a row and five rows.
    ASSERT_EQ(placed.size(), 25u);
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& g = placed[i];
        // Its pixels survived every growth, and no two glyphs share one.
        EXPECT_EQ(atlas.Pixels()[size_t(g.y) * 128 + size_t(g.x)], uint8_t(i + 1));
        EXPECT_EQ(atlas.Pixels()[size_t(g.y + 19) * 128 + size_t(g.x + 19)], uint8_t(i + 1));
        for (size_t j = 0; j < i; ++j) {
            const auto& o = placed[j];
            bool apart = g.x >= o.x + o.width || o.x >= g.x + g.width || g.y >= o.y + o.height ||
                         o.y >= g.y + g.height;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    // Full: nothing more this frame, and the glyphs handed out stay; the next frame starts empty.
    EXPECT_NE(atlas.Find({0, 3, 20, false}), nullptr);
    EXPECT_TRUE(solid());
    atlas.BeginFrame();
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    EXPECT_TRUE(solid());
    EXPECT_NE(atlas.Insert({0, 500, 20, false}, 20, 20, block.data(), 0, 20, 21.0f), nullptr);
    EXPECT_TRUE(solid());
}

struct FontSetTest : ::testing::Test {
    FontSet fonts;
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kSystemFont)) << "fonts-wqy-microhei is not installed";
        fonts.AddFont(kSystemFont, 0);
    }
    float Left(const TextBlock& b) {
        float x = 1e9f;
        for (auto& q : b.quads) x = std::min(x, q.min.x);
        return x;
    }
    float Right(const TextBlock& b) {
        float x = -1e9f;
        for (auto& q : b.quads) x = std::max(x, q.max.x);
        return x;
    }
};

TEST_F(FontSetTest, LaysOutLatinAndChineseAtTheAskedSize) {
    TextBlock latin, chinese;
    fonts.Layout("LEVEL 12", 40, 0.0f, Text::Align::Left, false, latin);
    fonts.Layout("关卡 12", 40, 0.0f, Text::Align::Left, false, chinese);
    ASSERT_EQ(latin.quads.size(), 7u);  // the space draws nothing
    ASSERT_EQ(chinese.quads.size(), 4u);
    EXPECT_EQ(latin.lineCount, 1);
    // Capitals of a 40 px em stand about 28 px tall; CJK characters fill most of the em.
    const float capital = latin.quads[0].max.y - latin.quads[0].min.y;
    EXPECT_GT(capital, 24.0f);
    EXPECT_LT(capital, 34.0f);
    const float han = chinese.quads[0].max.y - chinese.quads[0].min.y;
    EXPECT_GT(han, 30.0f);
    // Glyphs run left to right, on whole pixels, inside the block.
    for (size_t i = 1; i < latin.quads.size(); ++i) EXPECT_GT(latin.quads[i].min.x, latin.quads[i - 1].min.x);
    for (auto& q : latin.quads) {
        EXPECT_EQ(q.min.x, std::round(q.min.x));
        EXPECT_LE(q.max.y, 0.0f);
        EXPECT_GE(q.min.y, -latin.size.y);
        EXPECT_EQ(q.max.x - q.min.x, float(q.atlasMax.x - q.atlasMin.x));  // drawn at the size it was made
    }
    EXPECT_TRUE(fonts.HasGlyph(U'关'));
    EXPECT_FALSE(fonts.HasGlyph(U'\U0001FAE0'));
}

TEST_F(FontSetTest, AlignsWithinTheBoxAndWraps) {
    TextBlock left, centre, right, wrapped, cjk;
    fonts.Layout("Tap", 30, 300.0f, Text::Align::Left, false, left);
    fonts.Layout("Tap", 30, 300.0f, Text::Align::Center, false, centre);
    fonts.Layout("Tap", 30, 300.0f, Text::Align::Right, false, right);
    EXPECT_LT(Left(left), 4.0f);
    EXPECT_NEAR(300.0f - Right(right), Left(left), 4.0f);
    EXPECT_NEAR(Left(centre), 300.0f - Right(centre), 3.0f);

    fonts.Layout("Tap a floor to lift its top piece", 30, 200.0f, Text::Align::Left, false, wrapped);
    EXPECT_GE(wrapped.lineCount, 3);
    EXPECT_LE(Right(wrapped), 200.0f + 1.0f);
    EXPECT_FLOAT_EQ(wrapped.size.y, wrapped.lineHeight * float(wrapped.lineCount));
    // Chinese has no spaces: it breaks between characters.
    fonts.Layout("点击一层把最上面的一块拿起来", 30, 100.0f, Text::Align::Left, false, cjk);
    EXPECT_GE(cjk.lineCount, 4);
    EXPECT_LE(Right(cjk), 100.0f + 1.0f);

    TextBlock lines;
    fonts.Layout("one\ntwo", 30, 0.0f, Text::Align::Left, false, lines);
    EXPECT_EQ(lines.lineCount, 2);
}

TEST_F(FontSetTest, BoldIsWiderAndSizesAreNotScaledCopies) {
    TextBlock regular, bold, big;
    fonts.Layout("LEVEL", 40, 0.0f, Text::Align::Left, false, regular);
    fonts.Layout("LEVEL", 40, 0.0f, Text::Align::Left, true, bold);
    fonts.Layout("LEVEL", 80, 0.0f, Text::Align::Left, false, big);
    EXPECT_GT(Right(bold), Right(regular));
    // The 80 px glyphs are their own bitmaps, twice the size.
    EXPECT_NEAR(float(big.quads[0].atlasMax.y - big.quads[0].atlasMin.y),
                2.0f * float(regular.quads[0].atlasMax.y - regular.quads[0].atlasMin.y), 2.0f);
    EXPECT_NE(big.quads[0].atlasMin, regular.quads[0].atlasMin);
    EXPECT_EQ(FontSet::RasterSize(23.4f), 23);
    EXPECT_EQ(FontSet::RasterSize(61.0f), 62);
}

TEST(FontSet, AnUnreadableFontIsLoggedOnceAndTheNextOneDraws) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("stacknest-font-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto garbage = (dir / "broken.ttf").string();
    std::ofstream(garbage, std::ios::binary) << std::string(4096, '\x5a');
    std::vector<std::string> warnings;
    SetLogSink([&](LogLevel level, std::string_view m) {
        if (level != LogLevel::Info) warnings.emplace_back(m);
    });
    FontSet fonts;
    fonts.AddFont(garbage);
    fonts.AddFont((dir / "missing.ttf").string());
    fonts.AddFont(kSystemFont, 0, true);
    TextBlock block;
    fonts.Layout("ok", 20, 0.0f, Text::Align::Left, false, block);
    fonts.Layout("ok again", 20, 0.0f, Text::Align::Left, false, block);
    SetLogSink({});
    EXPECT_EQ(warnings.size(), 2u);
    EXPECT_EQ(block.quads.size(), 7u);  // "ok again" less its space

    FontSet empty;
    empty.Layout("nothing to draw with", 20, 0.0f, Text::Align::Left, false, block);
    EXPECT_TRUE(block.quads.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sn
