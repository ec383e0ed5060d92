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

// Replaces where log lines go (tests capture them); an empty function restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
// Info lines are dropped below this level; warnings and errors always pass.
void SetLogQuiet(bool quiet);

}  // namespace sn
