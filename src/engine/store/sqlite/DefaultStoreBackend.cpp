/*
 * Tries the SQLite file first and falls back to memory, so the caller gets a backend either way.
 */
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/DataDir.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/StoreBackend.h"
#include "engine/store/sqlite/SqliteBackend.h"

namespace sn {

std::unique_ptr<StoreBackend> MakeDefaultStoreBackend(std::string_view name) {
    const std::filesystem::path dir = DataDir::Get();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged, because the result of Open decides what happens next; a folder
    // that already exists is no error.
    if (ec) LogErrorF("store: cannot create the data folder {}: {}", dir.string(), ec.message());
    if (auto backend = SqliteBackend::Open(dir / (std::string(name) + ".db"))) return backend;
    LogErrorF("store {}: nothing will be saved this session", name);
    return std::make_unique<MemoryBackend>();
}

}  // namespace sn
