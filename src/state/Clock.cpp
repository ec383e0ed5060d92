/*
 * Converts between tick counts, calendar dates and the stored date text, and supplies either the
 * device clock or a settable one. The date arithmetic is done on whole days: a date becomes a day
 * count from 0001-01-01, and the time of day is added as ticks. Formatting splits a moment the
 * other way, with division that rounds down so that the time of day is never negative. Parsing
 * uses both directions to reject dates that do not exist.
 */
#include "state/Clock.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace sn {

namespace {

// Days from 0001-01-01 of a proleptic Gregorian date (the era-based civil calendar count).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last, so January and February belong
    // to the year before.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years: -1 falls in era -1,
    // not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year, from 0: 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31. The -3
    // wraps as unsigned and the sum wraps back to the right month.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t kDaysTo0001 = 306;  // 0000-03-01 to 0001-01-01
    return era * 146097 + std::int64_t(doe) - kDaysTo0001;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days + 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. Day 1460, the leap day ending the first four
    // years, gives 1459 / 365 = 3 and so stays in year 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {std::int64_t(yoe) + era * 400 + (m <= 2), m, d};
}

bool ReadDigits(std::string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    // Checked by hand because from_chars would accept a leading minus sign.
    for (size_t i = at; i < at + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    auto [p, ec] = std::from_chars(s.data() + at, s.data() + at + count, out);
    return ec == std::errc() && p == s.data() + at + count;
}

}  // namespace

std::int64_t Clock::LocalNow() const {
    const std::int64_t now = Now();
    return now + (utcOffsetTicks ? utcOffsetTicks(now) : 0);
}

Clock Clock::System() {
    Clock c;
    c.utcTicks = [] {
        using namespace std::chrono;
        const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        // One microsecond is 10 ticks.
        return kUnixEpochTicks + std::int64_t(since) * 10;
    };
    c.utcOffsetTicks = [](std::int64_t ticks) -> std::int64_t {
        // The offset is looked up for the instant asked about, so a moment in summer gets the
        // summer rule even in winter.
        const std::time_t t = std::time_t((ticks - kUnixEpochTicks) / kTicksPerSecond);
        std::tm local{};
        if (!localtime_r(&t, &local)) return 0;
        return std::int64_t(local.tm_gmtoff) * kTicksPerSecond;
    };
    return c;
}

Clock Clock::Manual(const std::int64_t* now, std::int64_t offsetTicks) {
    Clock c;
    // Only the pointer is kept, so the caller's variable must outlive the clock and its copies.
    c.utcTicks = [now] { return *now; };
    c.utcOffsetTicks = [offsetTicks](std::int64_t) { return offsetTicks; };
    return c;
}

std::int64_t Clock::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day));
    return days * kTicksPerDay + (std::int64_t(hour) * 3600 + minute * 60 + second) * kTicksPerSecond;
}

std::int64_t Clock::DayNumber(std::int64_t ticks) {
    // Rounds down for negative ticks too: -1 belongs to day -1, where plain division would give 0.
    return ticks >= 0 ? ticks / kTicksPerDay : -((-ticks + kTicksPerDay - 1) / kTicksPerDay);
}

std::string Clock::FormatUtcDate(std::int64_t ticks) {
    const std::int64_t days = DayNumber(ticks);
    const std::int64_t secs = (ticks - days * kTicksPerDay) / kTicksPerSecond;
    const Civil c = CivilFromDays(days);
    // Fractions of a second are dropped. No separator stands between day and hour, which makes 16
    // characters for a four-digit year.
    return fmt::format("{:04}{:02}{:02}{:02}:{:02}:{:02}", c.year, c.month, c.day, secs / 3600,
                       secs / 60 % 60, secs % 60);
}

std::optional<std::int64_t> Clock::ParseUtcDate(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    const bool shaped = text.size() == 16 && text[10] == ':' && text[13] == ':' &&
                        ReadDigits(text, 0, 4, y) && ReadDigits(text, 4, 2, mo) &&
                        ReadDigits(text, 6, 2, d) && ReadDigits(text, 8, 2, h) &&
                        ReadDigits(text, 11, 2, mi) && ReadDigits(text, 14, 2, s);
    bool valid = shaped && y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && h <= 23 && mi <= 59 && s <= 59;
    if (valid) {
        // The day must exist in its month: it survives the round trip through the day count.
        const Civil back = CivilFromDays(DaysFromCivil(y, unsigned(mo), unsigned(d)));
        // 30 February 2023 counts on to 2 March, so the month differs and the date is refused.
        valid = back.month == unsigned(mo) && back.day == unsigned(d);
    }
    if (!valid) {
        LogWarnF("date \"{}\" is not of the form yyyyMMddHH:mm:ss; read as no value", text.substr(0, 40));
        return std::nullopt;
    }
    return FromCivil(y, mo, d, h, mi, s);
}

}  // namespace sn
