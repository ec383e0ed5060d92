#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/web/WebStorage.h"
#include "engine/store/web/WebStoreBackend.h"

namespace sn::test {
namespace {

// A page's localStorage in memory: can be made unreadable or full, and is shared by "reloads".
class FakeStorage final : public WebStorage {
  public:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> items;
    bool unreadable = false;
    bool full = false;
    // Sets still granted before the storage counts as full; negative: no limit.
    int setsLeft = -1;

    std::optional<std::vector<std::string>> Keys() override {
        // An empty optional means that the storage could not be read, which the store must not
        // confuse with an empty list of keys.
        if (unreadable) return std::nullopt;
        std::vector<std::string> keys;
        for (const auto& [k, v] : items) keys.push_back(k);
        return keys;
    }
    std::optional<std::string> Get(std::string_view key) override {
        auto it = items.find(key);
        if (unreadable || it == items.end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view key, std::string_view value) override {
        // With setsLeft at 2, two calls succeed and the third is refused. A negative count is
        // never lowered, so it stays unlimited.
        if (full || setsLeft == 0) return false;
        if (setsLeft > 0) --setsLeft;
        items.insert_or_assign(std::string(key), std::string(value));
        return true;
    }
    // Removing works even when the storage is full, and a key that is not there still counts as
    // success.
    bool Remove(std::string_view key) override {
        if (auto it = items.find(key); it != items.end()) items.erase(it);
        return true;
    }
};

// Keeps the level beside each line, info included, so tests can tell a warning from an error. It
// takes no lock, so lines must come from the test's own thread.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogCapture() {
        SetLogSink([this](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
    }
    ~LogCapture() { SetLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Has(LogLevel level, std::string_view part) const {
        for (const auto& [l, m] : lines)
            if (l == level && m.find(part) != std::string::npos) return true;
        return false;
    }
};

struct WebStoreTest : ::testing::Test {
    // Each test gets a fresh storage, and the stores it opens share it. The store's name becomes
    // part of the entry keys, which keeps two stores on one storage apart.
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    std::unique_ptr<PreferenceStore> Open(std::string_view name = "prefs") {
        return std::make_unique<PreferenceStore>(std::make_unique<WebStoreBackend>(storage, name));
    }
};

TEST_F(WebStoreTest, ValuesComeBackAfterAReopenAndStoresKeepApart) {
    {
        auto prefs = Open();
        auto saves = Open("save");
        EXPECT_TRUE(prefs->SetInt("nowLevel", 7));
        EXPECT_TRUE(prefs->SetFloat("volume", 0.25f));
        EXPECT_TRUE(prefs->SetString("name", "Zoë 你好"));
        EXPECT_TRUE(saves->SetInt("nowLevel", 99));
        EXPECT_TRUE(prefs->SetInt("gone", 1));
        EXPECT_TRUE(prefs->DeleteKey("gone"));
    }
    // Pins the layout of an entry's key, store name and then key, which existing saved data
    // depends on.
    EXPECT_EQ(storage->items.count("stacknest/prefs/nowLevel"), 1u);
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("nowLevel"), 7);
    EXPECT_FLOAT_EQ(prefs->GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs->GetString("name"), "Zoë 你好");
    EXPECT_FALSE(prefs->HasKey("gone"));
    EXPECT_EQ(Open("save")->GetInt("nowLevel"), 99);

    EXPECT_TRUE(prefs->DeleteAll());
    EXPECT_FALSE(Open()->HasKey("nowLevel"));
    EXPECT_EQ(Open("save")->GetInt("nowLevel"), 99) << "clearing one store leaves the other";
}

TEST(WebStoreCodec, EveryLengthAndByteRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(i));
    // Lengths run 0 to 8 one by one, then 45, 82 and on to 230. Base64 works in groups of three
    // bytes, so the short lengths cover no, one and two padding signs several times over.
    for (size_t n = 0; n <= all.size(); n += (n < 8 ? 1 : 37)) {
        const std::span<const std::uint8_t> bytes(all.data(), n);
        std::int64_t tag = 0;
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(WebStoreBackend::DecodeValue(WebStoreBackend::EncodeValue(5, bytes), tag, back)) << n;
        EXPECT_EQ(tag, 5);
        EXPECT_EQ(back, std::vector<std::uint8_t>(bytes.begin(), bytes.end())) << n;
    }
    // The key mixes the escape sign, the separator, a newline, a NUL, a byte that is not valid
    // UTF-8 and a letter of two bytes. The NUL is added as a char because it would end a literal
    // early.
    const std::string oddKey = std::string("a%b/\n") + char(0) + "\xff" + "é";
    const std::string encoded = WebStoreBackend::EncodeKey(oddKey);
    // Control characters must be escaped as well as non-ASCII bytes: a raw tab or newline in a key
    // would break up a journal line.
    for (const char c : encoded) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "printable: " << encoded;
    std::string back;
    ASSERT_TRUE(WebStoreBackend::DecodeKey(encoded, back));
    EXPECT_EQ(back, oddKey);
}

TEST(WebStoreCodec, RejectsTextThatIsNotAStoredValue) {
    std::int64_t tag = 0;
    std::vector<std::uint8_t> bytes;
    // A value is a decimal tag, a colon and base64 in full groups of four, padded only at the very
    // end. The list breaks one part at a time: "3:AAA" is a short group, "3:AA==AAAA" goes on
    // after its padding, and "3 :AAAA" has a space in the tag.
    for (const char* bad :
         {"", ":", "3", ":AAAA", "x:AAAA", "3:AAA", "3:A===", "3:AA=A", "3:AA==AAAA", "3:AA!A", "3 :AAAA"})
        EXPECT_FALSE(WebStoreBackend::DecodeValue(bad, tag, bytes)) << '"' << bad << '"';
    std::string key;
    // A percent sign needs two hex digits after it.
    for (const char* bad : {"%", "%4", "%G0", "a%zz"})
        EXPECT_FALSE(WebStoreBackend::DecodeKey(bad, key)) << bad;
}

TEST_F(WebStoreTest, GarbledEntriesAreSkippedWithAWarningAndTheRestLoads) {
    Open()->SetInt("good", 3);
    storage->items["stacknest/prefs/garbled"] = "not a value";
    // The value is well-formed, four bytes under tag 1, so the broken escape in the key is the
    // only reason to skip this entry.
    storage->items["stacknest/prefs/badkey%G"] = "1:AAAAAA==";
    storage->items["stacknest/prefs/wrongsize"] = "1:AAE=";  // an int in two bytes
    storage->items["otherapp/key"] = "whatever";             // another page's entry on the origin
    LogCapture log;
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("good"), 3);
    EXPECT_FALSE(prefs->HasKey("garbled"));
    EXPECT_FALSE(prefs->HasKey("wrongsize"));
    EXPECT_TRUE(log.Has(LogLevel::Warn, "garbled"));
    EXPECT_TRUE(log.Has(LogLevel::Warn, "badkey"));
    EXPECT_FALSE(log.Has(LogLevel::Warn, "otherapp"));
    EXPECT_EQ(storage->items.count("stacknest/prefs/garbled"), 1u) << "nothing is deleted on the way";
}

TEST_F(WebStoreTest, UnreadableStorageIsNeverWrittenOverAndARefusedWriteKeepsTheSession) {
    // Kept as raw text, so the check further down can compare the entry byte for byte.
    const std::string stored = WebStoreBackend::EncodeValue(1, StoreCodec::EncodeInt(4));
    storage->items["stacknest/prefs/nowLevel"] = stored;
    storage->unreadable = true;
    {
        LogCapture log;
        auto prefs = Open();
        EXPECT_FALSE(prefs->HasKey("nowLevel"));
        // The store could not see the old rows when it opened, so a write now could replace values
        // it never loaded. The refusal therefore lasts for the life of this store, even though the
        // storage works again.
        storage->unreadable = false;  // it comes back while the game runs: still nothing is written
        EXPECT_FALSE(prefs->SetInt("nowLevel", 1));
        EXPECT_FALSE(prefs->SetInt("Coin", 0));
        EXPECT_EQ(prefs->GetInt("nowLevel"), 1) << "the running game still sees its values";
        EXPECT_FALSE(prefs->DeleteAll());
        // One line covers the failed load, the two refused writes and the refused clearing.
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Error, "left untouched"));
    }
    EXPECT_EQ(storage->items.size(), 1u);
    EXPECT_EQ(storage->items["stacknest/prefs/nowLevel"], stored);
    storage->full = true;
    LogCapture log;
    auto prefs = Open();
    EXPECT_FALSE(prefs->SetInt("coins", 10));
    EXPECT_EQ(prefs->GetInt("coins"), 10) << "the running game still sees its value";
    EXPECT_TRUE(log.Has(LogLevel::Error, "coins"));
    EXPECT_EQ(prefs->GetInt("nowLevel"), 4) << "the stored rows were never touched";
}

TEST_F(WebStoreTest, ATransactionCutShortIsCompletedFromItsJournalAtTheNextLoad) {
    {
        auto prefs = Open();
        prefs->SetInt("Coin", 5);
        prefs->Begin();
        prefs->SetInt("Coin", 90);
        prefs->SetString("Daily0", "true");
        prefs->DeleteKey("Novice");
        EXPECT_TRUE(storage->items.count("stacknest/prefs/Coin")) << "nothing is applied before the commit";
        // The journal goes in whole; the page is gone after one of its entries.
        storage->setsLeft = 2;
        EXPECT_FALSE(prefs->Commit());
        // Nothing can be written while the store is being closed either, so the journal has to
        // survive until the next load.
        storage->full = true;
    }
    ASSERT_TRUE(storage->items.count("stacknest-journal/prefs"));
    storage->full = false;
    storage->setsLeft = -1;
    {
        auto prefs = Open();
        EXPECT_EQ(prefs->GetInt("Coin"), 90);
        EXPECT_EQ(prefs->GetString("Daily0"), "true");
        EXPECT_FALSE(storage->items.count("stacknest-journal/prefs")) << "applied and removed";
    }
    // A journal that cannot be applied yet is read, and later writes join it rather than go under it.
    storage->items["stacknest-journal/prefs"] =
        "Sstacknest/prefs/Coin\t" + WebStoreBackend::EncodeValue(1, StoreCodec::EncodeInt(7)) + "\n";
    // No write is granted, so the load cannot apply the journal, yet Coin must already read as 7.
    storage->setsLeft = 0;
    {
        auto prefs = Open();
        EXPECT_EQ(prefs->GetInt("Coin"), 7);
        storage->setsLeft = -1;
        EXPECT_TRUE(prefs->SetInt("Coin", 8));
    }
    // If the journal had been left as it was under the later write, applying it now would bring
    // back the 7.
    EXPECT_EQ(Open()->GetInt("Coin"), 8);
    EXPECT_FALSE(storage->items.count("stacknest-journal/prefs"));
    // A journal naming entries of another store or not ours at all is ignored.
    LogCapture log;
    // The journal belongs to prefs but names a key of the save store. Applying it would let one
    // store write into another, so it is passed over with a warning and Coin keeps its 8.
    storage->items["stacknest-journal/prefs"] = "Sstacknest/save/Level\t1:AAAAAQ==\n";
    EXPECT_EQ(Open()->GetInt("Coin"), 8);
    EXPECT_FALSE(storage->items.count("stacknest/save/Level"));
    EXPECT_TRUE(log.Has(LogLevel::Warn, "journal"));
}

}  // namespace
}  // namespace sn::test
