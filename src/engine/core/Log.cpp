/*
 * Sends each line either to the installed sink or to stderr, under one mutex that also guards
 * replacing the sink. The sink runs with that mutex held, so it must not log or call SetLogSink
 * itself.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace sn {
namespace {
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink s;
    return s;
}
bool quietInfo = false;
}  // namespace

void LogWrite(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    // Reached only without a sink: a sink gets info lines even when quiet.
    if (level == LogLevel::Info && quietInfo) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warn ? "warn" : "error";
    fmt::print(stderr, "[{}] {}\n", tag, message);
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void SetLogQuiet(bool quiet) {
    quietInfo = quiet;
}

}  // namespace sn
