/*
 * Sends log messages to the browser console, with the level passed to JavaScript as 2 for errors,
 * 1 for warnings and 0 for the rest.
 */
#include "engine/platform/web/WebConsole.h"

#include <string>

#include <emscripten/emscripten.h>

#include "engine/core/Log.h"

// clang-format off
EM_JS(void, sn_console_write, (int level, const char* text, int length), {
    const line = UTF8ToString(text, length);
    if (level == 2)
        console.error(line);
    else if (level == 1)
        console.warn(line);
    else
        console.log(line);
});
// clang-format on

namespace sn {

void RouteLogToConsole() {
    SetLogSink([](LogLevel level, std::string_view message) {
        const int l = level == LogLevel::Error ? 2 : level == LogLevel::Warn ? 1 : 0;
        // The length goes along because a string_view need not end in a zero byte.
        sn_console_write(l, message.data(), int(message.size()));
    });
}

}  // namespace sn
