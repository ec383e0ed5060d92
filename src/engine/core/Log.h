#pragma once
#include <functional>
#include <string_view>

#include <fmt/format.h>

namespace sn {

enum class LogLevel { Info, Warn, Error };

void LogWrite(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) {
    LogWrite(LogLevel::Info, message);
}
inline void LogWarn(std::string_view message) {
    LogWrite(LogLevel::Warn, message);
}
inline void LogError(std::string_view message) {
    LogWrite(LogLevel::Error, message);
}

template <class... A>
void LogInfoF(fmt::format_string<A...> f, A&&... a) {
    LogInfo(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogWarnF(fmt::format_string<A...> f, A&&... a) {
    LogWarn(fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void LogErrorF(fmt::format_string<A...> f, A&&... a) {
    LogError(fmt::format(f, std::forward<A>(a)...));
}

// A guard that finds wiring missing (an instance, a node a layout should have bound) says so in one
// error line naming where and what, so nothing the player earned is dropped without a word.
void LogMissing(std::string_view where, std::string_view what);
// Called with each such line as well as logging it (the tests fail on one); empty for none.
using MissingHook = std::function<void(std::string_view)>;
MissingHook SetMissingHook(MissingHook hook);

// Replaces where log lines go (tests capture them); an empty function restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
// Info lines are dropped below this level; warnings and errors always pass.
void SetLogQuiet(bool quiet);

}  // namespace sn
