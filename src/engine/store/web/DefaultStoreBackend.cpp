#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/MemoryBackend.h"
#include "engine/store/StoreBackend.h"
#include "engine/store/web/LocalStorage.h"
#include "engine/store/web/WebStoreBackend.h"

namespace sn {

// The browser build's stores live in the page's localStorage, shared by both stores of the page.
std::unique_ptr<StoreBackend> MakeDefaultStoreBackend(std::string_view name) {
    static std::shared_ptr<LocalStorage> storage = std::make_shared<LocalStorage>();
    if (!storage->Available()) {
        // Both stores come here: the line and the player's notice are given once.
        static bool told = false;
        if (!told) {
            LogErrorF("store {}: the browser gives this page no storage; nothing will be saved this session",
                      name);
            LocalStorage::TellRefused();
            told = true;
        }
        return std::make_unique<MemoryBackend>();
    }
    return std::make_unique<WebStoreBackend>(storage, name);
}

}  // namespace sn
