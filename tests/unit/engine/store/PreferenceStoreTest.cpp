/*
 * Checks that preferences of three types, int, float and string, come back as they were set, and
 * that a missing key or a key of another type yields the caller's default. The persistence tests
 * write through one store, let it be destroyed, then open another on the same path, so the second
 * answers from the file and not from the first one's memory. The last test swaps the file for
 * in-memory rows shared by two stores.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "unit/engine/store/StoreTestSupport.h"

namespace sn::test {
namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<PreferenceStore> Open() {
        return std::make_unique<PreferenceStore>(OpenFile(dir / "prefs.db"));
    }
    // GoogleTest builds a new fixture for each test, so no test sees another's file. Stores are
    // locals of the test body and are gone before this member is destroyed.
    TempDir dir;
};

TEST_F(PreferenceStoreTest, FreshStoreAnswersWithTheCallersDefaults) {
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("Coin"));
    EXPECT_EQ(prefs->GetInt("nowLevel", 1), 1);
    EXPECT_EQ(prefs->GetInt("Coin"), 0);
    EXPECT_EQ(prefs->GetFloat("SilhouettesSchedule"), 0.0f);
    EXPECT_EQ(prefs->GetString("signInTime"), "");
    EXPECT_EQ(prefs->GetString("LastTime", "now"), "now");
}

TEST_F(PreferenceStoreTest, ValuesComeBackBitForBitAfterReopening) {
    const std::vector<std::pair<std::string, int>> ints = {{"min", std::numeric_limits<int>::min()},
                                                           {"max", std::numeric_limits<int>::max()},
                                                           {"minus", -1},
                                                           {"zero", 0}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negZero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::bit_cast<float>(0x7fc01234u)},
        {"schedule", 0.33333334f}};
    // "nul" is built with an explicit length of 3, because a plain literal would end at the zero
    // byte and store only "a".
    const std::vector<std::pair<std::string, std::string>> strings = {{"LastTime", "-8585392018354775807"},
                                                                      {"signInTime", "2024061507:30:00"},
                                                                      {"chinese", "\xe5\xae\xb6\xe5\x85\xb7"},
                                                                      {"nul", std::string("a\0b", 3)},
                                                                      {"empty", ""}};
    {
        auto prefs = Open();
        for (const auto& [k, v] : ints) ASSERT_TRUE(prefs->SetInt(k, v));
        for (const auto& [k, v] : floats) ASSERT_TRUE(prefs->SetFloat(k, v));
        for (const auto& [k, v] : strings) ASSERT_TRUE(prefs->SetString(k, v));
    }
    auto prefs = Open();
    // The defaults passed from here on (7, 7.0f, "default") are none of the stored values, so a
    // lost key cannot pass for a stored one.
    for (const auto& [k, v] : ints) EXPECT_EQ(prefs->GetInt(k, 7), v) << k;
    for (const auto& [k, v] : floats) {
        // Compared as bits: a NaN is unequal even to itself, and -0.0f == 0.0f would hide a lost
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs->GetFloat(k, 7.0f)), std::bit_cast<std::uint32_t>(v))
            << k;
    }
    for (const auto& [k, v] : strings) {
        EXPECT_TRUE(prefs->HasKey(k)) << k;
        EXPECT_EQ(prefs->GetString(k, "default"), v) << k;
    }
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefaultAndLogsOncePerKey) {
    LogCapture log;
    auto prefs = Open();
    prefs->SetInt("Coin", 120);
    EXPECT_EQ(prefs->GetFloat("Coin", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("Coin", "none"), "none");
    // Third mismatched read of the key, after one as float and one as string; all three together
    // may log only one line.
    EXPECT_EQ(prefs->GetFloat("Coin", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetInt("Coin", 0), 120);
    EXPECT_EQ(log.CountContaining("\"Coin\""), 1u);

    // A later Set of another type replaces the value and its type.
    prefs->SetString("Coin", "many");
    EXPECT_EQ(prefs->GetInt("Coin", -1), -1);
    EXPECT_EQ(prefs->GetString("Coin"), "many");
    // Closes the store first, so the next line reads the replaced value and type from the file.
    prefs.reset();
    EXPECT_EQ(Open()->GetString("Coin"), "many");
}

TEST_F(PreferenceStoreTest, DeletionsAreStoredToo) {
    {
        auto prefs = Open();
        for (const char* key : {"Daily0", "Levels", "Music"}) prefs->SetInt(key, 1);
        EXPECT_TRUE(prefs->DeleteKey("Daily0"));
        // Deleting a key that was never set counts as success.
        EXPECT_TRUE(prefs->DeleteKey("never-set"));
        EXPECT_FALSE(prefs->HasKey("Daily0"));
    }
    {
        auto prefs = Open();
        EXPECT_FALSE(prefs->HasKey("Daily0"));
        EXPECT_EQ(prefs->GetInt("Levels", 0), 1);
        EXPECT_TRUE(prefs->DeleteAll());
        EXPECT_FALSE(prefs->HasKey("Music"));
    }
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("Levels"));
    EXPECT_FALSE(prefs->HasKey("Music"));
}

TEST(PreferenceStoreMemory, StoresOnTheSameRowsSeeEachOthersWrites) {
    // The shared rows have to be fetched before the backend is moved into the first store, which
    // leaves this pointer null.
    auto first = std::make_unique<MemoryBackend>();
    auto rows = first->SharedRows();
    PreferenceStore a(std::move(first));
    a.SetInt("Coin", 3);
    PreferenceStore b(std::make_unique<MemoryBackend>(rows));
    EXPECT_EQ(b.GetInt("Coin", 0), 3);
}

}  // namespace
}  // namespace sn::test
