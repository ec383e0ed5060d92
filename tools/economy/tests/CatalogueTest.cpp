/*
 * Checks the catalogue loader against the real asset file and against small broken texts. The
 * first three tests load assets/catalogue.json below STACKNEST_SOURCE_DIR, or below the working
 * directory when that is unset, and look at goals, price order and picture names. The last one
 * feeds inline JSON to ParseCatalogue and needs no file.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "economy/Catalogue.h"

namespace sn::economy {
namespace {
constexpr const char* kRoomWords[5] = {"One", "Two", "Three", "Four", "Five"};

std::string ShippedCatalogue() {
    const char* root = std::getenv("STACKNEST_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/assets/catalogue.json";
}

TEST(CatalogueTest, ShippedCatalogueLoads) {
    Catalogue c;
    CatalogueStatus status = LoadCatalogue(ShippedCatalogue(), c);
    ASSERT_TRUE(status.ok) << status.error;
    EXPECT_EQ(c.dailyGoals, kDailyGoals);
}

// Rooms open one after another, so a piece never costs less than any piece of an earlier room;
// the pacing of the rooms relies on it.
TEST(CatalogueTest, PricesNeverFallWithinARoomOrFromOneRoomToTheNext) {
    Catalogue c;
    ASSERT_TRUE(LoadCatalogue(ShippedCatalogue(), c).ok);
    // Carried across rooms on purpose, so the first piece of a room is compared with the last
    // piece of the room before. Equal prices pass.
    int previous = 0;
    for (int r = 0; r < kRoomCount; ++r) {
        for (std::size_t i = 0; i < c.currentPrice[r].size(); ++i) {
            EXPECT_GE(c.currentPrice[r][i], previous) << RoomWord(r) << " piece " << i + 1;
            previous = c.currentPrice[r][i];
        }
    }
}

// Every picture the catalogue names is one the artwork pipeline makes.
TEST(CatalogueTest, EveryPictureIsInTheArtworkManifest) {
    Catalogue c;
    ASSERT_TRUE(LoadCatalogue(ShippedCatalogue(), c).ok);
    const char* root = std::getenv("STACKNEST_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/tools/assets/artwork.json");
    ASSERT_TRUE(in) << "artwork manifest not found";
    // With exceptions off, malformed JSON gives a discarded value; contains() is then false and
    // the next assertion fails instead of the parse throwing.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.contains("textures"));
    const auto& textures = manifest["textures"];
    auto known = [&](const std::string& name) { return textures.contains(name); };
    for (int r = 0; r < kRoomCount; ++r) {
        // Must stop the test on a mismatch, because the loop below indexes sp by kRoomPieces.
        ASSERT_EQ(int(c.sp[r].size()), kRoomPieces[r]);
        for (int f = 1; f <= kRoomPieces[r]; ++f) {
            // Names count from 1 and entries from 0: sp[1][0] must be "Two_1".
            EXPECT_EQ(c.sp[r][f - 1], fmt::format("{}_{}", kRoomWords[r], f));
            EXPECT_TRUE(known(c.sp[r][f - 1])) << c.sp[r][f - 1];
        }
    }
    for (const auto* table : {&c.get, &c.getMask, &c.illustrationsLock, &c.illustrationsUnlock}) {
        ASSERT_EQ(int(table->size()), kIllustrationCount);
        for (const auto& name : *table) EXPECT_TRUE(known(name)) << name;
    }
}

TEST(CatalogueTest, BadFieldsAreNamed) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Entries count from 0, so the fourth reward is entry 3: 4.5 is no integer, and 99999999999
    // does not fit a 32-bit int.
    const Case cases[] = {
        {"[1, 2]", "expected a JSON object"},
        {"{\"version\": 2}", "\"version\": expected an integer from 1 to 1"},
        {"{\"version\": 1}", "\"dailyReward\": missing"},
        {"{\"version\": 1, \"dailyReward\": [1, 2, 3, 4.5]}", "\"dailyReward\": entry 3"},
        {"{\"version\": 1, \"dailyReward\": [1, 2, 3, 99999999999]}", "\"dailyReward\": entry 3"},
    };
    for (const Case& c : cases) {
        Catalogue out;
        CatalogueStatus status = ParseCatalogue(c.text, "x.json", out);
        EXPECT_FALSE(status.ok) << c.text;
        EXPECT_NE(status.error.find(c.expected), std::string::npos) << status.error;
        // rfind from position 0 can match only at the start, so the message must begin with the
        // file name.
        EXPECT_EQ(status.error.rfind("x.json: ", 0), 0u) << status.error;
    }
}

}  // namespace
}  // namespace sn::economy
