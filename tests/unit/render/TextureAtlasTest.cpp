/*
 * Checks how TextureAtlas reads a layout file, composes a page from separate PNG files and reacts
 * to faults in either. Each test writes its layout and pictures into a folder of its own, loads
 * the layout and inspects the page's pixels or the picture lookups. Log lines are collected too,
 * so the tests also pin down how many messages a fault gives.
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
    std::string dir =
        ::testing::TempDir() + "/atlas-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<std::string> logged;

    void SetUp() override {
        // Clears what an earlier run left behind, or an old A.png could stand in for the picture a
        // test needs to be missing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetLogSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    // The sink holds this fixture's address, so it has to go before the fixture does.
    void TearDown() override { SetLogSink({}); }
    std::string Layout(const std::string& json) {
        const std::string path = dir + "/Atlas.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone loads it.
        std::ofstream(path) << json;
        return path;
    }
    // A picture whose pixel (x, y) is (x, y, 7, 255), so every place on the page tells where it came from.
    void Picture(const std::string& name, int w, int h) {
        Bitmap b(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.Set(x, y, {uint8_t(x), uint8_t(y), 7, 255});
        ASSERT_TRUE(b.WritePng(dir + "/" + name + ".png"));
    }
};

// Each picture is x, y, width, height. B covers columns 36 to 51 and rows 8 to 23, so with a
// gutter of 8 its border reaches column 59 and row 31, the page's last row.
constexpr const char* kTwoPictures = R"({"pages": [{"name": "Atlas/P", "width": 64, "height": 32, "gutter": 8,
    "pictures": {"A": [8, 8, 4, 4], "B": [36, 8, 16, 16]}}]})";

TEST_F(TextureAtlasTest, ComposesThePageWithEachPictureInPlaceAndItsEdgesInTheGutter) {
    Picture("A", 4, 4);
    Picture("B", 16, 16);
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.Load(Layout(kTwoPictures)));
    ASSERT_TRUE(atlas.IsPage("Atlas/P"));
    const Bitmap page = atlas.Compose("Atlas/P", dir);
    ASSERT_EQ(page.width, 64);
    ASSERT_EQ(page.height, 32);
    EXPECT_EQ(page.At(8 + 3, 8 + 2), glm::u8vec4(3, 2, 7, 255));
    EXPECT_EQ(page.At(36 + 15, 8 + 9), glm::u8vec4(15, 9, 7, 255));
    // The gutter repeats the nearest edge pixel, corners included, as far as the gutter reaches.
    EXPECT_EQ(page.At(0, 0), glm::u8vec4(0, 0, 7, 255));
    // Column 19 is the last of A's right gutter, so it repeats A's last column, 3, in row 1.
    EXPECT_EQ(page.At(8 + 4 + 7, 8 + 1), glm::u8vec4(3, 1, 7, 255));
    // Column 28 is left of B and row 31 below it, so the nearest pixel is B's bottom left corner,
    // (0, 15).
    EXPECT_EQ(page.At(36 - 8, 8 + 16 + 7), glm::u8vec4(0, 15, 7, 255));
    EXPECT_EQ(page.At(59, 31), glm::u8vec4(15, 15, 7, 255));
    EXPECT_TRUE(logged.empty());
}

TEST_F(TextureAtlasTest, APictureMissingOrOfAnotherSizeLeavesTheAtlasAndTheRestStays) {
    Picture("B", 8, 8);  // laid out as 16 x 16; A has no file at all
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.Load(Layout(kTwoPictures)));
    ASSERT_TRUE(atlas.Find("A") && atlas.Find("B"));
    const Bitmap page = atlas.Compose("Atlas/P", dir);
    // The page keeps its laid out size even though neither picture could be placed.
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(atlas.Find("A"), nullptr);
    EXPECT_EQ(atlas.Find("B"), nullptr);
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(TextureAtlasTest, ABrokenLayoutIsLoggedOnceAndLeavesEveryPictureOnItsOwn) {
    // The last layout puts the same picture on two pages, each of them valid alone.
    const char* broken[] = {
        "{not json",
        R"({"pages": {}})",
        R"({"pages": [{"name": "Atlas/P", "width": 0, "height": 32, "pictures": {}}]})",
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8,
            "pictures": {"A": [8, 8, 4]}}]})",
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8,
            "pictures": {"A": [40, 8, 16, 16]}}]})",  // past the right edge
        R"({"pages": [{"name": "Atlas/P", "width": 48, "height": 32, "gutter": 8, "pictures": {"A": [8, 8, 4, 4]}},
                      {"name": "Atlas/Q", "width": 48, "height": 32, "gutter": 8, "pictures": {"A": [8, 8, 4, 4]}}]})",
    };
    for (const char* json : broken) {
        logged.clear();
        TextureAtlas atlas;
        EXPECT_FALSE(atlas.Load(Layout(json))) << json;
        // Loading is all or nothing: in the last case the first page is well formed, yet nothing
        // of it stays.
        EXPECT_TRUE(atlas.Empty()) << json;
        EXPECT_EQ(atlas.Find("A"), nullptr) << json;
        EXPECT_EQ(logged.size(), 1u) << json;
    }
    // No layout at all is no atlas, and nothing to say.
    logged.clear();
    TextureAtlas none;
    EXPECT_FALSE(none.Load(dir + "/absent.json"));
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace sn
