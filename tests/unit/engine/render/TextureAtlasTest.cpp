/*
 * Checks that pictures named in a JSON layout are asked for once, composed into padded cells of a
 * shared page, and dropped with a log line when they do not fit. Each test writes its own layout
 * and PNG files, loads an atlas from them, then compares composed pixels with the coordinates
 * painted into the source. The log sink gathers lines of every level, so a test can prove silence
 * as well as a warning.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/TextureAtlas.h"

namespace sn {
namespace {

struct TextureAtlasTest : ::testing::Test {
    // Named after the running test, so no two tests here share files.
    std::string dir =
        ::testing::TempDir() + "/atlas-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> logged;

    void SetUp() override {
        // Pictures left by an earlier run would otherwise still be found.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetLogSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    // The sink captures this fixture, so it must go before the fixture does.
    void TearDown() override { SetLogSink({}); }
    std::string Layout(const std::string& json) {
        std::string path = dir + "/Atlas.json";
        std::ofstream(path) << json;
        return path;
    }
    // A picture whose pixel (x, y) is (x, y, 7, 255), so every place on the page tells where it came from.
    void Picture(const std::string& name, int w, int h) {
        // Sides must stay within 256 for the coordinates to fit a byte. The constant 7 and 255
        // tell even pixel (0, 0) from a cleared one.
        Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.Set(x, y, {uint8_t(x), uint8_t(y), 7, 255});
        ASSERT_TRUE(b.WritePng(dir + "/" + name + ".png"));
    }
};

// A is 4 x 4 in a 24 x 24 cell (its gutter of 8 rounded up to whole cells of 8), B 16 x 16 in 32 x 32.
constexpr const char* kTwoPictures = R"({"pages": [{"name": "Atlas/P", "width": 64, "height": 32, "gutter": 8,
    "pictures": {"A": [8, 8, 4, 4], "B": [32, 8, 16, 16]}}]})";

TEST_F(TextureAtlasTest, APictureIsAskedForOnceWhenFirstFoundAndComposedWithItsEdgesInTheGutter) {
    Picture("A", 4, 4);
    Picture("B", 16, 16);
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.Load(Layout(kTwoPictures)));
    ASSERT_TRUE(atlas.IsPage("Atlas/P"));
    EXPECT_EQ(atlas.PageSize("Atlas/P"), glm::ivec2(64, 32));
    // Loading the layout asks for nothing; only Find does.
    EXPECT_TRUE(atlas.TakeWanted().empty());
    ASSERT_TRUE(atlas.Find("B"));
    atlas.Find("B");
    EXPECT_EQ(atlas.Find("C"), nullptr);
    // Taking the list empties it, and B is not listed again by a later Find. C is not in the
    // layout, so it is never wanted.
    EXPECT_EQ(atlas.TakeWanted(), std::vector<std::string>{"B"});
    atlas.Find("B");
    EXPECT_TRUE(atlas.TakeWanted().empty());

    TextureAtlas::Cell cell;
    ASSERT_TRUE(atlas.ComposeCell("B", dir, cell));
    EXPECT_EQ(cell.page, "Atlas/P");
    // B lies at (32, 8); less the gutter of 8 its cell begins at (24, 0).
    EXPECT_EQ(cell.origin, glm::ivec2(24, 0));
    ASSERT_EQ(cell.pixels.width, 32);
    ASSERT_EQ(cell.pixels.height, 32);
    EXPECT_EQ(cell.pixels.At(8 + 15, 8 + 9), glm::u8vec4(15, 9, 7, 255));
    // The gutter repeats the nearest edge pixel, corners included.
    EXPECT_EQ(cell.pixels.At(0, 0), glm::u8vec4(0, 0, 7, 255));
    // Less the gutter, (31, 12) is (23, 4) in the picture, and 23 is held to the last column, 15.
    EXPECT_EQ(cell.pixels.At(31, 12), glm::u8vec4(15, 4, 7, 255));
    EXPECT_EQ(cell.pixels.At(3, 31), glm::u8vec4(0, 15, 7, 255));

    ASSERT_TRUE(atlas.ComposeCell("A", dir, cell));
    EXPECT_EQ(cell.origin, glm::ivec2(0, 0));
    ASSERT_EQ(cell.pixels.width, 24);
    EXPECT_EQ(cell.pixels.At(23, 23), glm::u8vec4(3, 3, 7, 255));
    EXPECT_TRUE(logged.empty());
}

TEST_F(TextureAtlasTest, APictureMissingOrOfAnotherSizeLeavesTheAtlasAndTheRestStays) {
    Picture("A", 4, 4);
    Picture("B", 8, 8);  // laid out as 16 x 16
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.Load(Layout(kTwoPictures)));
    TextureAtlas::Cell cell;
    // A failed compose still fills the cell, at the size laid out. Pixel (12, 12) is (4, 4) of the
    // picture, which the 8 x 8 file does have, so nothing was partly copied.
    EXPECT_FALSE(atlas.ComposeCell("B", dir, cell));
    EXPECT_EQ(atlas.Find("B"), nullptr);
    ASSERT_EQ(cell.pixels.width, 32);  // cleared, for draws already made
    EXPECT_EQ(cell.pixels.At(12, 12), glm::u8vec4(0, 0, 0, 0));
    std::filesystem::remove(dir + "/A.png");
    EXPECT_FALSE(atlas.ComposeCell("A", dir, cell));
    EXPECT_EQ(atlas.Find("A"), nullptr);
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(TextureAtlasTest, ABrokenLayoutIsLoggedOnceAndLeavesEveryPictureOnItsOwn) {
    // The sums behind the less plain cases: 40 + 16 = 56 runs past a width of 48; 12 - 8 = 4 is no
    // multiple of 8; the last puts A on two pages.
    const char* broken[] = {
        "{not json",
        R"({"pages": {}})",
        R"({"pages": [{"name": "Atlas/P", "width": 0, "height": 32, "pictures": {}}]})",
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8,
            "pictures": {"A": [8, 8, 4]}}]})",
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8,
            "pictures": {"A": [40, 8, 16, 16]}}]})",  // past the right edge
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8,
            "pictures": {"A": [12, 8, 4, 4]}}]})",    // a cell off the grid of 8
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8, "pictures": {"A": [8, 8, 4, 4]}},
                      {"name": "Atlas/Q", "width": 48, "height": 32, "gutter": 8, "pictures": {"A": [8, 8, 4, 4]}}]})",
    };
    for (const char* json : broken) {
        logged.clear();
        TextureAtlas atlas;
        EXPECT_FALSE(atlas.Load(Layout(json))) << json;
        EXPECT_TRUE(atlas.Empty()) << json;
        EXPECT_EQ(atlas.Find("A"), nullptr) << json;
        EXPECT_EQ(logged.size(), 1u) << json;
    }
    // No layout at all is no atlas, and nothing to say.
    logged.clear();
    // Load returns false here too, so only the log tells an absent layout from a broken one.
    TextureAtlas none;
    EXPECT_FALSE(none.Load(dir + "/absent.json"));
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace sn
