/*
 * Writes each line to the installed sink, or to stderr without one; lines about missing wiring go
 * to a hook as well. Sink and hook are function-local statics made at first use, each behind its
 * own mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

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
MissingHook& Hook() {
    static MissingHook h;
    return h;
}
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
bool quietInfo = false;
}  // namespace

void LogWrite(LogLevel level, std::string_view message) {
    // Held while the sink runs, so a sink must not log or call SetLogSink itself.
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    // Quiet applies to stderr alone: a sink still gets info lines.
    if (level == LogLevel::Info && quietInfo) return;
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warn ? "warn" : "error";
    fmt::print(stderr, "[{}] {}\n", tag, message);
}

void LogMissing(std::string_view where, std::string_view what) {
    const std::string line = fmt::format("{}: missing {}", where, what);
    LogError(line);
    MissingHook hook;
    {
        std::lock_guard lock(HookMutex());
        // Copied out so the hook runs unlocked and may call SetMissingHook.
        hook = Hook();
    }
    if (hook) hook(line);
}

MissingHook SetMissingHook(MissingHook hook) {
    std::lock_guard lock(HookMutex());
    return std::exchange(Hook(), std::move(hook));
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void SetLogQuiet(bool quiet) {
    quietInfo = quiet;
}

}  // namespace sn
