#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "FuzzInput.h"
#include "SqliteArena.h"
#include "SqliteFuzzVfs.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/sqlite/SqliteBackend.h"

// The store file's round trip. The first byte picks what the rest is:
//  even: a script of writes (every type, deletions, nested transactions) on a fresh file, which after
//        a reopen must hold exactly what memory held;
//  odd:  a database file as found on a phone: opening it never crashes, and values written after the
//        open come back after a reopen (a damaged file is moved aside, never half-used).
namespace sn::fuzz {
namespace {

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        auto d = base / ("stacknest-fuzz-store-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        SetLogSink([](LogLevel, std::string_view) {});
        std::atexit([] { std::filesystem::remove_all(Dir()); });
        return d;
    }();
    return dir;
}

std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& path) {
    SqliteOptions options;
    options.checkpointAfterCommits = 0;
    options.checkpointInterval = std::chrono::milliseconds(0);
    auto backend = SqliteBackend::Open(path, options);
    if (!backend) return nullptr;
    return std::make_unique<KeyValueStore>(std::move(backend));
}

struct Value {
    StoreType type;
    StoreBytes bytes;
    bool operator==(const Value&) const = default;
};
using Model = std::map<std::string, Value, std::less<>>;

[[noreturn]] void Fail(const char* what, std::string_view key) {
    fmt::print(stderr, "store round trip: {} (key \"{}\")\n", what, key);
    std::abort();
}

void Check(const KeyValueStore& store, const Model& model) {
    if (store.Size() != model.size()) Fail("a different number of keys came back", "");
    for (const auto& [key, value] : model) {
        const StoreBytes* bytes = store.Find(key, value.type);
        if (!bytes || *bytes != value.bytes) Fail("a written value did not come back", key);
    }
}

std::string KeyFrom(FuzzInput& in) {
    const std::uint8_t k = in.Byte();
    // Mostly a few keys written again and again; sometimes any bytes at all.
    if (k < 200) return "k" + std::to_string(k % 8);
    return in.Text(k - 200);
}

void Script(FuzzInput& in, const std::filesystem::path& path) {
    Model model;
    {
        auto store = Open(path);
        if (!store) Fail("a fresh file cannot be opened", "");
        int depth = 0;
        while (!in.Empty()) {
            switch (in.Byte() % 4) {
                case 0: {
                    const std::string key = KeyFrom(in);
                    const auto type = StoreType(1 + in.Byte() % 8);
                    const auto b = in.Bytes(in.Byte());
                    StoreBytes bytes(b.begin(), b.end());
                    if (!StoreCodec::IsValid(type, bytes)) break;
                    store->Put(key, type, bytes);
                    model[key] = Value{type, std::move(bytes)};
                    break;
                }
                case 1: {
                    const std::string key = KeyFrom(in);
                    store->Delete(key);
                    if (auto it = model.find(key); it != model.end()) model.erase(it);
                    break;
                }
                case 2:
                    if (depth < 4) store->BeginTransaction(), ++depth;
                    break;
                default:
                    if (depth > 0) store->CommitTransaction(), --depth;
                    break;
            }
        }
        while (depth-- > 0) store->CommitTransaction();
        Check(*store, model);
    }
    auto reopened = Open(path);
    if (!reopened) Fail("the file cannot be reopened", "");
    Check(*reopened, model);
}

void File(FuzzInput& in, const std::filesystem::path& path) {
    const auto bytes = in.Rest();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Model model;
    {
        auto store = Open(path);
        if (!store || store->ReadOnly()) return;
        for (const char* key : {"Coin", "One", "k0"}) {
            const Value v{StoreType::IntList,
                          StoreCodec::EncodeInts(std::vector<int>{1, 2, int(bytes.size())})};
            store->Put(key, v.type, v.bytes);
            model[key] = v;
        }
        store->BeginTransaction();
        const Value level{StoreType::Int, StoreCodec::EncodeInt(42)};
        store->Put("Level", level.type, level.bytes);
        model["Level"] = level;
        store->CommitTransaction();
        for (const auto& [key, value] : model) {
            const StoreBytes* b = store->Find(key, value.type);
            if (!b || *b != value.bytes) Fail("a value just written is not in memory", key);
        }
    }
    auto reopened = Open(path);
    if (!reopened) Fail("the file cannot be reopened", "");
    for (const auto& [key, value] : model) {
        const StoreBytes* b = reopened->Find(key, value.type);
        if (!b || *b != value.bytes) Fail("a value written to the opened file did not come back", key);
    }
}

}  // namespace
}  // namespace sn::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Both only make each input cheaper: what the round trip checks is the same.
    sn::fuzz::SqliteArena::Install();
    sn::fuzz::SqliteFuzzVfs::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sn::fuzz;
    // Only the store's files go (a damaged one is moved aside beside them); the folder stays.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Dir(), ec))
        std::filesystem::remove(entry.path(), ec);
    FuzzInput in(data, size);
    const auto path = Dir() / "save.db";
    if (in.Byte() % 2 == 0)
        Script(in, path);
    else
        File(in, path);
    return 0;
}
