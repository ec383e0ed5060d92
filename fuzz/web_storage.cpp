/*
 * Feeds arbitrary name and value pairs to the web store backend through a map-backed storage. Each
 * pair is first put through the codec on its own and then stored as an entry. A first store loads
 * those entries, writes a few values and is destroyed, and a second one loads from the same map
 * and must find them. A mismatch aborts, which the fuzzer records as a crash.
 */
#include <cstdlib>
#include <map>
#include <memory>

#include "FuzzInput.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/web/WebStorage.h"
#include "engine/store/web/WebStoreBackend.h"

// The browser-storage decoder: a page's localStorage with any entries at all (ours, damaged ones,
// other scripts', a half-applied journal). Loading never crashes; what decodes encodes back to the
// same; and values written after the load come back after a reload.
namespace sn::fuzz {
namespace {

// The map outlives the first store through the shared_ptr in the entry point, so it is what
// carries data to the reload. Set and Remove report success every time, so refused writes are not
// exercised here.
class Storage final : public WebStorage {
  public:
    // The transparent std::less<> lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> items;
    std::optional<std::vector<std::string>> Keys() override {
        std::vector<std::string> keys;
        for (const auto& [k, v] : items) keys.push_back(k);
        return keys;
    }
    std::optional<std::string> Get(std::string_view key) override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    // The views are copied into owned strings, since the caller's buffers need not outlive the
    // call.
    bool Set(std::string_view key, std::string_view value) override {
        items.insert_or_assign(std::string(key), std::string(value));
        return true;
    }
    bool Remove(std::string_view key) override {
        if (auto it = items.find(key); it != items.end()) items.erase(it);
        return true;
    }
};

[[noreturn]] void Fail(const char* what, std::string_view text) {
    fmt::print(stderr, "browser storage: {} (\"{}\")\n", what, text);
    std::abort();
}

// Text that does not decode is acceptable and skipped. What does decode is compared in decoded
// form, not as text, so two spellings of one value may both pass.
void CodecRoundTrips(const std::string& name, const std::string& value) {
    std::int64_t tag = 0;
    std::vector<std::uint8_t> bytes;
    if (WebStoreBackend::DecodeValue(value, tag, bytes)) {
        std::int64_t tag2 = 0;
        std::vector<std::uint8_t> bytes2;
        if (!WebStoreBackend::DecodeValue(WebStoreBackend::EncodeValue(tag, bytes), tag2, bytes2) ||
            tag2 != tag || bytes2 != bytes)
            Fail("a decoded value does not encode back to itself", value);
    }
    std::string key, key2;
    if (WebStoreBackend::DecodeKey(name, key)) {
        if (!WebStoreBackend::DecodeKey(WebStoreBackend::EncodeKey(key), key2) || key2 != key)
            Fail("a decoded key does not encode back to itself", name);
    }
}

}  // namespace
}  // namespace sn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sn;
    using namespace sn::fuzz;
    // The static initialiser silences the log once per process, not once per input.
    static const bool quiet = (SetLogSink([](LogLevel, std::string_view) {}), true);
    (void)quiet;
    auto storage = std::make_shared<Storage>();
    FuzzInput in(data, size);
    // Entries as name, value pairs; a first byte below 128 puts the name under our prefix.
    static const char* const kPrefixes[] = {"stacknest/save/", "stacknest-journal/save", "stacknest/prefs/",
                                            ""};
    while (!in.Empty()) {
        const std::uint8_t head = in.Byte();
        std::string name = kPrefixes[head % 4];
        // Remainder 1 is the bare journal name and gets no suffix. A head of 5 gives that, while 6
        // gives remainder 2, the prefs prefix, followed by text requested with a length of 0 to
        // 31.
        if (head % 4 != 1) name += in.Text(in.Byte() % 32);
        std::string value = in.Text(in.Byte());
        CodecRoundTrips(name, value);
        // A repeated name overwrites the earlier entry. The value is moved only now because the
        // codec check above still reads it.
        storage->items[name] = std::move(value);
    }
    const StoreBytes level = StoreCodec::EncodeInt(42);
    const StoreBytes one = StoreCodec::EncodeInts(std::vector<int>{3, 1, 2});
    {
        // The inner block destroys this store before the reload, so two stores never work on the
        // storage at once.
        KeyValueStore store(std::make_unique<WebStoreBackend>(storage, "save"));
        if (store.ReadOnly()) return 0;
        store.Put("Level", StoreType::Int, level);
        // One write goes in alone and the next two inside a transaction, so both ways of writing
        // are covered.
        store.BeginTransaction();
        store.Put("One", StoreType::IntList, one);
        store.Delete("Two");
        store.CommitTransaction();
    }
    KeyValueStore reloaded(std::make_unique<WebStoreBackend>(storage, "save"));
    const StoreBytes* l = reloaded.Find("Level", StoreType::Int);
    const StoreBytes* o = reloaded.Find("One", StoreType::IntList);
    // "Two" may have come from the input's own entries, so the deletion has to survive the reload
    // as well as the writes.
    if (!l || *l != level || !o || *o != one || reloaded.HasKey("Two"))
        Fail("a written value did not come back", "");
    return 0;
}
