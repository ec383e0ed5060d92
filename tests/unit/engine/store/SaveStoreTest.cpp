/*
 * Checks that the save store returns bools, ints, arrays and lists exactly as written, also after
 * the file is closed and opened again. An int list and an int array are distinct types here, even
 * with equal elements, and reading one as the other gives the default. The persistence tests end
 * the first store's scope before opening the next, so the values must come from the file. The type
 * mismatch test runs on in-memory backends, one for each case.
 */
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>

#include "unit/engine/store/StoreTestSupport.h"

namespace sn::test {
namespace {

class SaveStoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<SaveStore> Open() { return std::make_unique<SaveStore>(OpenFile(dir / "save.db")); }
    TempDir dir;
};

// Turns floats into their bit patterns so that vectors holding NaN or negative zero can be
// compared exactly. For example, -0.0f becomes 0x80000000 and 0.0f becomes 0, though the two
// compare equal as floats.
std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    bits.reserve(values.size());
    for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
    return bits;
}

TEST_F(SaveStoreTest, EveryTypeComesBackAsWrittenAfterReopening) {
    const std::vector<float> timer = {600.0f, 0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                      std::bit_cast<float>(0xffc00001u)};
    const std::vector<bool> isBuild = {true, false, false, true, true};
    const std::vector<int> income = {10, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                     -7};
    const std::vector<int> one = {3, 1, 4, 1, 5, 9, 2, 6};
    {
        auto save = Open();
        ASSERT_TRUE(save->WriteBool("IsIll", true));
        ASSERT_TRUE(save->WriteBool("IsTask", false));
        ASSERT_TRUE(save->WriteInt("Level", -42));
        ASSERT_TRUE(save->WriteFloatArray("Timer", timer));
        ASSERT_TRUE(save->WriteBoolArray("IsBuild", isBuild));
        ASSERT_TRUE(save->WriteIntArray("Income", income));
        ASSERT_TRUE(save->WriteIntList("One", one));
        ASSERT_TRUE(save->WriteIntList("OneRoom", {}));
        ASSERT_TRUE(save->WriteFloatArray("Times", {}));
    }
    auto save = Open();
    // Each bool is read with the opposite of its stored value as the default, so a missing key
    // would fail the check.
    EXPECT_TRUE(save->ReadBool("IsIll", false));
    EXPECT_FALSE(save->ReadBool("IsTask", true));
    EXPECT_EQ(save->ReadInt("Level", 1), -42);
    EXPECT_EQ(Bits(save->ReadFloatArray("Timer", {})), Bits(timer));
    EXPECT_EQ(save->ReadBoolArray("IsBuild", {}), isBuild);
    EXPECT_EQ(save->ReadIntArray("Income", {}), income);
    EXPECT_EQ(save->ReadIntList("One", {}), one);
    // Empty values are values: present, and not replaced by the default.
    EXPECT_TRUE(save->HasKey("OneRoom"));
    EXPECT_EQ(save->ReadIntList("OneRoom", {99}), std::vector<int>{});
    EXPECT_EQ(save->ReadFloatArray("Times", {1.0f}), std::vector<float>{});
    // Never written, unlike the empty "OneRoom" above, so here the default does come back.
    EXPECT_EQ(save->ReadIntList("TwoRoom", {7, 8}), (std::vector<int>{7, 8}));
}

TEST_F(SaveStoreTest, ReadingAnotherTypeGivesTheDefault) {
    struct Case {
        const char* name;
        std::function<void(SaveStore&)> write;
        // True when reading "k" as a type other than the written one returned the default.
        std::function<bool(const SaveStore&)> readOtherTypeGivesDefault;
    };
    // The defaults differ from what a conversion would give: a stored true converted to int would
    // be 1, not 5, and a stored 1 converted to bool would be true, not false.
    const std::vector<Case> cases = {
        {"int list read as int array",
         [](SaveStore& s) {
             s.WriteIntList("k", std::vector<int>{1, 2});
         },
         [](const SaveStore& s) { return s.ReadIntArray("k", {5}) == std::vector<int>{5}; }},
        {"int array read as int list",
         [](SaveStore& s) {
             s.WriteIntArray("k", std::vector<int>{1, 2});
         },
         [](const SaveStore& s) { return s.ReadIntList("k", {5}) == std::vector<int>{5}; }},
        {"bool read as int", [](SaveStore& s) { s.WriteBool("k", true); },
         [](const SaveStore& s) { return s.ReadInt("k", 5) == 5; }},
        {"int read as bool", [](SaveStore& s) { s.WriteInt("k", 1); },
         [](const SaveStore& s) { return s.ReadBool("k", false) == false; }},
        {"float array read as int array", [](SaveStore& s) { s.WriteFloatArray("k", std::vector<float>{1}); },
         [](const SaveStore& s) { return s.ReadIntArray("k", {}).empty(); }},
        {"bool array read as bool", [](SaveStore& s) { s.WriteBoolArray("k", {true}); },
         [](const SaveStore& s) { return s.ReadBool("k", false) == false; }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A new backend and a new log capture for each case keep the key's type and the count of
        // log lines from carrying over.
        SaveStore save(std::make_unique<MemoryBackend>());
        c.write(save);
        EXPECT_TRUE(c.readOtherTypeGivesDefault(save)) << c.name;
        // The mismatched read must leave the stored value in place: the key still exists although
        // the default was returned.
        EXPECT_TRUE(save.HasKey("k")) << c.name;
        EXPECT_EQ(log.CountContaining("\"k\""), 1u) << c.name;
    }
}

TEST_F(SaveStoreTest, AMillionEntryListLoads) {
    std::vector<int> huge(1'000'000);
    // Fills in -500000 up to 499999, so every entry is different and a dropped or shifted one
    // shows in the comparison.
    std::iota(huge.begin(), huge.end(), -500'000);
    {
        auto save = Open();
        ASSERT_TRUE(save->WriteIntList("One", huge));
        // Written after the huge list, to show that a record stored behind it is still found on
        // loading.
        save->WriteInt("Level", 3);
    }
    auto save = Open();
    EXPECT_EQ(save->ReadIntList("One", {}), huge);
    EXPECT_EQ(save->ReadInt("Level", 0), 3);
}

TEST_F(SaveStoreTest, DeletionsAreStoredToo) {
    {
        auto save = Open();
        save->WriteInt("Level", 4);
        save->WriteBool("IsIll", true);
        save->DeleteKey("Level");
    }
    {
        auto save = Open();
        EXPECT_FALSE(save->HasKey("Level"));
        // Deleting "Level" must leave its neighbour alone; this is checked before DeleteAll
        // removes that too.
        EXPECT_TRUE(save->ReadBool("IsIll", false));
        save->DeleteAll();
    }
    // A third opening, since the effect of DeleteAll has to be read back from the file as well.
    EXPECT_FALSE(Open()->HasKey("IsIll"));
}

}  // namespace
}  // namespace sn::test
