/*
 * Stores the present instant on pause and quit and, at creation and on each resume, turns the
 * stored text back into the time spent away. Text leaves through EncodeLastTime and comes back
 * through DecodeLastTime; GetOfflineTimeToDouble subtracts the result from the clock, and
 * GetOfflineTimeToInt cuts that to whole units for times. Measuring writes nothing, so until the
 * next pause or quit every measurement counts from the same stored instant.
 */
#include "state/OfflineTimeManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

namespace sn {

namespace {
constexpr std::uint64_t kLocalKind = 0x8000'0000'0000'0000ull;
constexpr std::uint64_t kUtcKind = 0x4000'0000'0000'0000ull;
// The low 62 bits carry the ticks and the two bits above them the kind, so a mask alone separates
// the two.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
}  // namespace

OfflineTimeManager* OfflineTimeManager::_instance = nullptr;

OfflineTimeManager::OfflineTimeManager(Clock c) : clock(std::move(c)) {}

OfflineTimeManager* OfflineTimeManager::Instance(Engine& engine) {
    if (!_instance) {
        // An empty search is not remembered: the next call searches again.
        auto found = engine.FindAll<OfflineTimeManager>(true);
        if (!found.empty()) _instance = found.front();
    }
    return _instance;
}

void OfflineTimeManager::OnCreated() {
    times = GetOfflineTimeToInt(TimeType::Second);
}

void OfflineTimeManager::OnPause(bool paused) {
    if (paused)
        WriteNow();
    else
        times = GetOfflineTimeToInt(TimeType::Second);
}

void OfflineTimeManager::OnQuit() {
    WriteNow();
}

void OfflineTimeManager::OnDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void OfflineTimeManager::WriteNow() {
    GetEngine().Prefs().SetString("LastTime", EncodeLastTime(clock.Now()));
}

std::string OfflineTimeManager::EncodeLastTime(std::int64_t utcTicks) {
    // Bit 63 makes the signed number negative: 10 ticks are stored as -9223372036854775798, and
    // masking gives 10 back.
    const std::uint64_t bits = (std::uint64_t(utcTicks) & kTicksMask) | kLocalKind;
    return std::to_string(std::int64_t(bits));
}

std::optional<std::int64_t> OfflineTimeManager::DecodeLastTime(std::string_view text, const Clock& clk) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number; "12x" parses as 12 but is refused because the x is left
    // over.
    if (ec == std::errc() && end == text.data() + text.size()) {
        const std::uint64_t bits = std::uint64_t(value);
        const std::int64_t ticks = std::int64_t(bits & kTicksMask);
        if (ticks <= Clock::kMaxTicks) {
            if (bits & (kLocalKind | kUtcKind)) return ticks;
            // No kind: a wall-clock reading; the present rules turn it into an instant.
            return ticks - (clk.utcOffsetTicks ? clk.utcOffsetTicks(ticks) : 0);
        }
    }
    LogWarnF("preference \"LastTime\" holds \"{}\", not a date value; read as no value", text.substr(0, 40));
    return std::nullopt;
}

double OfflineTimeManager::GetOfflineTimeToDouble(TimeType type) {
    const std::int64_t now = clock.Now();
    const std::string stored = GetEngine().Prefs().GetString("LastTime", EncodeLastTime(now));
    // A value that cannot be read counts as absent: no time away.
    const std::int64_t then = DecodeLastTime(stored, clock).value_or(now);
    // Negative when the clock now stands before the stored instant.
    const double seconds = double(now - then) / double(Clock::kTicksPerSecond);
    switch (type) {
        case TimeType::Hour:
            return seconds / 3600.0;
        case TimeType::Second:
            return seconds;
        // Any other type is answered in minutes: 5400 seconds give 90 here, 1.5 as hours.
        default:
            return seconds / 60.0;
    }
}

int OfflineTimeManager::GetOfflineTimeToInt(TimeType type) {
    // Cuts toward zero: 59.9 gives 59 and -0.5 gives 0.
    const double v = std::trunc(GetOfflineTimeToDouble(type));
    // A clock moved by centuries must not overflow the int.
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

}  // namespace sn
