/*
 * Checks the shipped catalogue against the rules' tables and the artwork manifest, and the
 * parser's messages against small faulty texts. The shipped file is read in strict mode, so an
 * unreadable field fails a test instead of being replaced unnoticed.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestPaths.h"
#include "rules/Catalogue.h"

namespace sn::economy {
namespace {
// Written out here instead of taken from rules::RoomWord, so a change there cannot alter the
// picture names this test expects.
constexpr const char* kRoomWords[5] = {"One", "Two", "Three", "Four", "Five"};

std::string ShippedCatalogue() {
    return test::SourcePath("assets/catalogue.json");
}

TEST(CatalogueTest, ShippedCatalogueLoads) {
    rules::Catalogue c;
    rules::Status status = rules::ReadCatalogue(ShippedCatalogue(), rules::ReadMode::Strict, c);
    ASSERT_TRUE(status.Ok()) << status.Error();
    // This form of std::equal goes by the length of the first range only, so kDailyGoals must hold
    // at least as many entries.
    EXPECT_TRUE(std::equal(c.dailyGoals.begin(), c.dailyGoals.end(), rules::kDailyGoals.begin()));
}

// Rooms open one after another, so a piece never costs less than any piece of an earlier room;
// the pacing of the rooms relies on it.
TEST(CatalogueTest, PricesNeverFallWithinARoomOrFromOneRoomToTheNext) {
    rules::Catalogue c;
    ASSERT_TRUE(rules::ReadCatalogue(ShippedCatalogue(), rules::ReadMode::Strict, c).Ok());
    // Carried across the rooms on purpose: the first piece of a room is compared with the last of
    // the room before. Equal prices pass.
    int previous = 0;
    for (int r = 0; r < rules::kRoomCount; ++r) {
        for (std::size_t i = 0; i < c.currentPrice[r].size(); ++i) {
            EXPECT_GE(c.currentPrice[r][i], previous) << rules::RoomWord(r) << " piece " << i + 1;
            previous = c.currentPrice[r][i];
        }
    }
}

// Every picture the catalogue names is one the artwork pipeline makes: the furniture's are drawn from
// the rooms' models as <room word>_<f> (FurnitureTest holds a model for every piece), the others
// are in the artwork manifest.
TEST(CatalogueTest, EveryPictureIsInTheArtworkManifest) {
    rules::Catalogue c;
    ASSERT_TRUE(rules::ReadCatalogue(ShippedCatalogue(), rules::ReadMode::Strict, c).Ok());
    std::ifstream in(test::SourcePath("tools/assets/artwork.json"));
    ASSERT_TRUE(in) << "artwork manifest not found";
    // With exceptions off, broken JSON gives a discarded value. It contains no key, so the next
    // check fails the test in the ordinary way.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.contains("textures"));
    const auto& textures = manifest["textures"];
    auto known = [&](const std::string& name) { return textures.contains(name); };
    for (int r = 0; r < rules::kRoomCount; ++r) {
        // The loop below indexes sp[r] up to this count, so a wrong size has to stop the test
        // first.
        ASSERT_EQ(int(c.sp[r].size()), rules::kRoomPieces[r]);
        for (int f = 1; f <= rules::kRoomPieces[r]; ++f) {
            // Pieces count from 1 and the list from 0, so the fourth piece of the first room is
            // One_4 at index 3.
            EXPECT_EQ(c.sp[r][f - 1], fmt::format("{}_{}", kRoomWords[r], f));
            EXPECT_FALSE(known(c.sp[r][f - 1]))
                << c.sp[r][f - 1] << " is drawn from its model, not from artwork";
        }
    }
    for (const auto* table : {&c.get, &c.getMask, &c.illustrationsLock, &c.illustrationsUnlock}) {
        ASSERT_EQ(int(table->size()), rules::kIllustrationCount);
        for (const auto& name : *table) EXPECT_TRUE(known(name)) << name;
    }
}

TEST(CatalogueTest, BadFieldsAreNamed) {
    // Messages count entries from 0, so the fault in the fourth reward is named entry 3. The last
    // text's number is a whole one but too large for a 32-bit integer.
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"[1, 2]", "expected a JSON object"},
        {"{\"version\": 2}", "\"version\": expected an integer from 1 to 1"},
        {"{\"version\": 1}", "\"dailyReward\": missing"},
        {"{\"version\": 1, \"dailyReward\": [1, 2, 3, 4.5]}", "\"dailyReward\": entry 3"},
        {"{\"version\": 1, \"dailyReward\": [1, 2, 3, 99999999999]}", "\"dailyReward\": entry 3"},
    };
    for (const Case& c : cases) {
        rules::Catalogue out;
        rules::Status status = rules::ParseCatalogue(c.text, "x.json", rules::ReadMode::Strict, out);
        EXPECT_FALSE(status.Ok()) << c.text;
        // Only a part of the message is compared, since a text this short may lack other fields as
        // well.
        EXPECT_NE(status.Error().find(c.expected), std::string::npos) << status.Error();
        // The message must start with the file name that was passed to the parser.
        EXPECT_EQ(status.Error().rfind("x.json: ", 0), 0u) << status.Error();
    }
}

}  // namespace
}  // namespace sn::economy
