#include "engine/store/web/LocalStorage.h"

#include <cstdlib>
#include <memory>

#include <emscripten/emscripten.h>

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

// The page shows the notice (Module.onStorageRefused); without a page there is only the log line.
// clang-format off
EM_JS(void, sn_ls_tell_refused, (), {
    if (typeof Module['onStorageRefused'] === 'function') Module['onStorageRefused']();
});
// clang-format on

// The number of entries, or -1 when the storage cannot be read.
// clang-format off
EM_JS(int, sn_ls_count, (), {
    try {
        return window.localStorage.length;
    } catch (e) {
        console.warn('localStorage: ' + e);
        return -1;
    }
});
// clang-format on

// The name of entry i in UTF-8. Any script of the origin may name an entry with a lone UTF-16
// surrogate, which no UTF-8 text can carry: such a name (never one of ours) comes back as 0, like one
// that vanished since the count, and *failed stays 0; an exception sets *failed.
// clang-format off
EM_JS(char*, sn_ls_key, (int i, int* failed), {
    try {
        const k = window.localStorage.key(i);
        if (k === null) return 0;
        for (let j = 0; j < k.length; ++j) {
            const c = k.charCodeAt(j);
            if (c >= 0xDC00 && c <= 0xDFFF) return 0;
            if (c >= 0xD800 && c <= 0xDBFF) {
                const d = k.charCodeAt(j + 1);
                if (!(d >= 0xDC00 && d <= 0xDFFF)) return 0;
                ++j;
            }
        }
        const n = lengthBytesUTF8(k) + 1;
        const p = _malloc(n);
        stringToUTF8(k, p, n);
        return p;
    } catch (e) {
        console.warn('localStorage: ' + e);
        HEAP32[failed >> 2] = 1;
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
        // A full quota refuses most writes, every second: the browser's reason is told once a page;
        // the store's own log line says when writes fail and when they work again.
        if (!Module.snWriteRefusalTold) console.warn('localStorage: ' + e + ' (told once)');
        Module.snWriteRefusalTold = true;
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
        // A full quota refuses most writes, every second: the browser's reason is told once a page;
        // the store's own log line says when writes fail and when they work again.
        if (!Module.snWriteRefusalTold) console.warn('localStorage: ' + e + ' (told once)');
        Module.snWriteRefusalTold = true;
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

void LocalStorage::TellRefused() {
    sn_ls_tell_refused();
}

std::optional<std::vector<std::string>> LocalStorage::Keys() {
    if (!available_) return std::nullopt;
    // One name at a time, so a name the page cannot pass on costs that entry only, never the list.
    const int count = sn_ls_count();
    if (count < 0) return std::nullopt;
    std::vector<std::string> keys;
    keys.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        int failed = 0;
        JsText name(sn_ls_key(i, &failed));
        if (failed) return std::nullopt;
        if (name) keys.emplace_back(name.get());
    }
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
