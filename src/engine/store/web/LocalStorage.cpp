#include "engine/store/web/LocalStorage.h"

#include <cstdlib>
#include <memory>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

// Each returns 0 / null when the browser throws (storage disabled, quota exceeded); the text of
// the exception goes to the console beside our own log line.
// clang-format off
EM_JS(int, sn_ls_available, (), {
    try {
        const s = window.localStorage;
        const probe = 'stacknest/.probe';
        s.setItem(probe, '1');
        s.removeItem(probe);
        return 1;
    } catch (e) {
        console.warn('localStorage: ' + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, sn_ls_request_persist, (), {
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(granted) {
            console.info('storage: ' + (granted ? 'kept by the browser' : 'best effort (the browser may clear it)'));
        }).catch(function(e) { console.info('storage: persistence not granted (' + e + ')'); });
    }
});
// clang-format on

// clang-format off
EM_JS(char*, sn_ls_keys, (), {
    try {
        const s = window.localStorage;
        const keys = [];
        for (let i = 0; i < s.length; ++i) keys.push(s.key(i));
        const text = JSON.stringify(keys);
        const n = lengthBytesUTF8(text) + 1;
        const p = _malloc(n);
        stringToUTF8(text, p, n);
        return p;
    } catch (e) {
        console.warn('localStorage: ' + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(char*, sn_ls_get, (const char* key, int keyLen), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key, keyLen));
        if (text === null) return 0;
        const n = lengthBytesUTF8(text) + 1;
        const p = _malloc(n);
        stringToUTF8(text, p, n);
        return p;
    } catch (e) {
        console.warn('localStorage: ' + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, sn_ls_set, (const char* key, int keyLen, const char* value, int valueLen), {
    try {
        window.localStorage.setItem(UTF8ToString(key, keyLen), UTF8ToString(value, valueLen));
        return 1;
    } catch (e) {
        console.warn('localStorage: ' + e);
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, sn_ls_remove, (const char* key, int keyLen), {
    try {
        window.localStorage.removeItem(UTF8ToString(key, keyLen));
        return 1;
    } catch (e) {
        console.warn('localStorage: ' + e);
        return 0;
    }
});
// clang-format on

namespace sn {
namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using JsText = std::unique_ptr<char, FreeDeleter>;

}  // namespace

LocalStorage::LocalStorage() {
    available_ = sn_ls_available() != 0;
    if (available_) sn_ls_request_persist();
}

std::optional<std::vector<std::string>> LocalStorage::Keys() {
    if (!available_) return std::nullopt;
    JsText text(sn_ls_keys());
    if (!text) return std::nullopt;
    auto parsed = nlohmann::json::parse(text.get(), nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(parsed.size());
    for (const auto& k : parsed)
        if (k.is_string()) keys.push_back(k.get<std::string>());
    return keys;
}

std::optional<std::string> LocalStorage::Get(std::string_view key) {
    if (!available_) return std::nullopt;
    JsText text(sn_ls_get(key.data(), int(key.size())));
    if (!text) return std::nullopt;
    return std::string(text.get());
}

bool LocalStorage::Set(std::string_view key, std::string_view value) {
    return available_ && sn_ls_set(key.data(), int(key.size()), value.data(), int(value.size())) != 0;
}

bool LocalStorage::Remove(std::string_view key) {
    return available_ && sn_ls_remove(key.data(), int(key.size())) != 0;
}

}  // namespace sn
