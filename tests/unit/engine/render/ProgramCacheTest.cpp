#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/ProgramCache.h"

namespace sn::test {
namespace {

constexpr const char* kDriver = "Mesa\nllvmpipe (LLVM 15.0.6, 256 bits), OpenGL ES 3.2 Mesa 22.3.6\n3.20";

struct ProgramCacheTest : ::testing::Test {
    std::filesystem::path dir, file;
    std::vector<std::string> lines;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "stacknest-programs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "shader-programs.bin";
        SetLogSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    void TearDown() override {
        SetLogSink({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A saved file holding two programs.
    void SaveTwo() {
        ProgramCache cache(file, kDriver);
        cache.Put(ProgramCache::Key("vs", "fs", "aPosition"), {7, {1, 2, 3, 4}});
        cache.Put(ProgramCache::Key("vs", "fs2", "aPosition"), {7, std::vector<uint8_t>(1000, 9)});
        ASSERT_TRUE(cache.Save());
    }
};

TEST_F(ProgramCacheTest, ProgramsSavedAreFoundByTheirSourcesOnTheNextStart) {
    SaveTwo();
    ProgramCache cache(file, kDriver);
    cache.Load();
    ASSERT_EQ(cache.Size(), 2u);
    EXPECT_FALSE(cache.Changed());
    const ProgramCache::Binary* b = cache.Find(ProgramCache::Key("vs", "fs", "aPosition"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->format, 7u);
    EXPECT_EQ(b->bytes, (std::vector<uint8_t>{1, 2, 3, 4}));
    // Another attribute list is another program.
    EXPECT_EQ(cache.Find(ProgramCache::Key("vs", "fs", "aPosition,aUv")), nullptr);
    // A binary the driver refuses goes, and the file is written again without it.
    cache.Drop(ProgramCache::Key("vs", "fs", "aPosition"));
    EXPECT_TRUE(cache.Changed());
    ASSERT_TRUE(cache.Save());
    ProgramCache again(file, kDriver);
    again.Load();
    EXPECT_EQ(again.Size(), 1u);
    EXPECT_TRUE(lines.empty());
    // Nothing but the cache is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
              1);
}

TEST_F(ProgramCacheTest, NoFileIsAnEmptyCacheAndSaysNothing) {
    ProgramCache cache(file, kDriver);
    cache.Load();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(cache.Changed());
    EXPECT_TRUE(lines.empty());
}

// Whatever is wrong with the file, it is dropped with one line naming why, and the next save
// replaces it with a good one.
TEST_F(ProgramCacheTest, AStaleOrDamagedFileIsDroppedWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        std::string driver = kDriver;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a byte flipped", [](auto& b) { b[b.size() / 2] ^= 0x20; }, kDriver, "checksum"},
        {"cut short", [](auto& b) { b.resize(b.size() - 100); }, kDriver, "checksum"},
        {"empty", [](auto& b) { b.clear(); }, kDriver, "not a program cache"},
        {"another file",
         [](auto& b) {
             b.assign({'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0});
         },
         kDriver, "not a program cache"},
        {"the driver updated", [](auto&) {}, "Mesa\nllvmpipe, OpenGL ES 3.2 Mesa 23.0.0\n3.20",
         "another driver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        SaveTwo();
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile(file.string(), bytes));
        c.spoil(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ProgramCache cache(file, c.driver);
        cache.Load();
        EXPECT_EQ(cache.Size(), 0u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("compiled from source"), std::string::npos) << lines[0];
        ASSERT_TRUE(cache.Save());
        ProgramCache next(file, c.driver);
        next.Load();
        EXPECT_EQ(lines.size(), 1u);
    }
}

// A length that a damaged file (whose checksum happens to hold) makes huge is never read past the
// bytes there.
TEST_F(ProgramCacheTest, ALengthPastTheEndIsRefused) {
    ProgramCache writer(file, kDriver);
    writer.Put(1, {7, {1, 2, 3}});
    std::vector<uint8_t> bytes = writer.Encode();
    // The entry's length is the last field before its 3 bytes and the 8-byte checksum.
    const size_t lengthAt = bytes.size() - 8 - 3 - 4;
    for (uint32_t length : {4u, 1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> lying = bytes;
        std::memcpy(&lying[lengthAt], &length, 4);
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i + 8 < lying.size(); ++i) h = (h ^ lying[i]) * 1099511628211ull;
        std::memcpy(&lying[lying.size() - 8], &h, 8);
        std::string why;
        ProgramCache reader(file, kDriver);
        EXPECT_FALSE(reader.Decode(lying, why));
        EXPECT_EQ(reader.Size(), 0u);
    }
}

}  // namespace
}  // namespace sn::test
