/*
 * Converts calendar fields to seconds since 1970 and back, formats and strictly parses them, and
 * keeps a clock that can be set. Now returns the device's local time until Set stores a reading
 * together with the game time at that moment; from then on it adds the whole seconds of game time
 * passed since. Advance reads Now and sets the clock again from the moved reading, and Reset drops
 * the stored pair. Shifts in time go through a plain count of seconds, so crossing a month end or
 * a leap day needs no special case.
 */
#include "platform/wall_clock.h"

#include <cstdio>
#include <ctime>

#include "platform/engine_context.h"
#include "platform/time.h"

namespace pondara {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day comes last in its year and the month formula
    // needs no leap test. 1970-01-01 becomes year 1969 with era 4, doy 306 and doe 135080: 4 *
    // 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // Integer division cuts towards zero, so a negative count is shifted first to round down; that
    // keeps doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month indexes the table, so it must be 1 to 12; DateExists tests that range before it
    // calls this.
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads `count` digits at `at`; false if any is not a digit.
bool Digits(std::string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// "yyyy-MM-dd HH:mm:ss" at the start of `s`, fields unchecked.
bool ReadFields(std::string_view s, LocalDateTime& t) {
    // The length test comes first because the separator tests index up to 16.
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
    return Digits(s, 0, 4, t.year) && Digits(s, 5, 2, t.month) && Digits(s, 8, 2, t.day) && Digits(s, 11, 2, t.hour) &&
           Digits(s, 14, 2, t.minute) && Digits(s, 17, 2, t.second);
}

bool DateExists(const LocalDateTime& t) {
    // The hour is left to the parsers, since its range differs between the 24-hour and 12-hour
    // forms.
    return t.year >= 1 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

struct ClockState {
    bool set = false;
    int64_t startSeconds = 0;     // the clock's reading when it was set
    int64_t startGameMicros = 0;  // game time at that moment
};

ClockState& S() { return ContextState<ClockState>(); }

LocalDateTime DeviceNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace

int64_t LocalDateTime::SecondsSinceEpoch() const {
    return DaysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSecondsSinceEpoch(int64_t seconds) {
    // Rounds down, so that the rest stays within 0 to 86399 before 1970 too: -1 gives day -1 and
    // rest 86399, which is 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string LocalDateTime::Format24() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::string LocalDateTime::Format12() const {
    int h12 = hour % 12 == 0 ? 12 : hour % 12;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d %s", year, month, day, h12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::Parse24(std::string_view text) {
    LocalDateTime t;
    if (text.size() != 19 || !ReadFields(text, t) || !DateExists(t) || t.hour > 23) return std::nullopt;
    return t;
}

std::optional<LocalDateTime> LocalDateTime::Parse12(std::string_view text) {
    LocalDateTime t;
    if (text.size() != 22 || !ReadFields(text, t) || text[19] != ' ' || !DateExists(t) || t.hour < 1 || t.hour > 12)
        return std::nullopt;
    std::string_view marker = text.substr(20);
    if (marker != "AM" && marker != "PM") return std::nullopt;
    // The remainder turns 12 into 0 before PM adds its 12: 12 AM gives 0, 12 PM gives 12 and 05 PM
    // gives 17.
    t.hour = t.hour % 12 + (marker == "PM" ? 12 : 0);
    return t;
}

LocalDateTime WallClock::Now() {
    const ClockState& s = S();
    if (!s.set) return DeviceNow();
    int64_t elapsed = (Time::microseconds() - s.startGameMicros) / 1000000;
    return LocalDateTime::FromSecondsSinceEpoch(s.startSeconds + elapsed);
}

void WallClock::Set(const LocalDateTime& start) {
    ClockState& s = S();
    s.set = true;
    s.startSeconds = start.SecondsSinceEpoch();
    s.startGameMicros = Time::microseconds();
}

void WallClock::Advance(int64_t seconds) {
    LocalDateTime now = Now();
    Set(now.PlusSeconds(seconds));
}

void WallClock::Reset() { S() = ClockState{}; }

bool WallClock::isSet() { return S().set; }

}  // namespace pondara
