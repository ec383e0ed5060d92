#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sn {

// The wall clock, injectable so tests can set "now" and the zone rules. Moments are ticks: 100 ns
// counted from 0001-01-01 00:00:00 universal time.
struct Clock {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    // 1970-01-01 00:00:00 in ticks.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // 9999-12-31 23:59:59.9999999, the last moment the stored forms can hold.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    // The present instant.
    std::function<std::int64_t()> utcTicks;
    // Local time minus universal time at the given instant (the zone and daylight-saving rules).
    std::function<std::int64_t(std::int64_t utcTicks)> utcOffsetTicks;

    std::int64_t Now() const { return utcTicks ? utcTicks() : 0; }
    std::int64_t LocalNow() const;

    // The device clock under the device's zone rules.
    static Clock System();
    // A clock that reads *now and a fixed offset; tests move *now.
    static Clock Manual(const std::int64_t* now, std::int64_t offsetTicks = 0);

    static std::int64_t FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Universal-time text "yyyyMMddHH:mm:ss", the sign-in moment's stored form.
    static std::string FormatUtcDate(std::int64_t ticks);
    // The moment of such a text; nothing (and one log line) when it cannot be read.
    static std::optional<std::int64_t> ParseUtcDate(std::string_view text);
    // The universal-time calendar day of a moment, counted from 0001-01-01.
    static std::int64_t DayNumber(std::int64_t ticks);
};

}  // namespace sn
