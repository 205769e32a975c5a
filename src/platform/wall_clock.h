#pragma once
// The player's local wall clock, as calendar fields. Scripted runs and tests set it (a start time
// that then runs with game time) and move it forward; otherwise it reads the device's clock.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pondara {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    bool operator==(const LocalDateTime&) const = default;
    // Seconds since 1970-01-01 00:00:00 of the same (time-zone free) calendar.
    int64_t SecondsSinceEpoch() const;
    static LocalDateTime FromSecondsSinceEpoch(int64_t seconds);
    LocalDateTime PlusSeconds(int64_t seconds) const { return FromSecondsSinceEpoch(SecondsSinceEpoch() + seconds); }

    // "2026-03-05 17:04:09": 24-hour clock.
    std::string Format24() const;
    // "2026-03-05 05:04:09 PM": 12-hour clock (01 to 12) with AM / PM.
    std::string Format12() const;
    // Exactly the forms above (fixed separators, two-digit fields); nothing for anything else or
    // for a date that does not exist.
    static std::optional<LocalDateTime> Parse24(std::string_view text);
    static std::optional<LocalDateTime> Parse12(std::string_view text);
};

class WallClock {
public:
    // Now, cut to whole seconds.
    static LocalDateTime Now();
    // From now on the clock reads `start` and runs on with game time.
    static void Set(const LocalDateTime& start);
    // Moves the clock forward (or back) by `seconds`; a device clock becomes a set one.
    static void Advance(int64_t seconds);
    // Back to the device's clock.
    static void Reset();
    static bool isSet();
};

}  // namespace pondara
