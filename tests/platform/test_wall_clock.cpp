// The wall clock's two stored forms, their strict reading, calendar arithmetic, and a clock set
// for a scripted run that runs on with game time.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/wall_clock.h"

namespace pondara {
namespace {

// Each case is written and read in both forms. The 12-hour clock is tricky at its edges: hour 0 is
// written 12 AM and hour 12 is 12 PM, while 17 becomes 05 PM.
TEST(WallClockTest, BothFormsWriteAndReadBack) {
    struct Case {
        LocalDateTime t;
        const char* form24;
        const char* form12;
    };
    for (Case c : {Case{{2026, 3, 5, 17, 4, 9}, "2026-03-05 17:04:09", "2026-03-05 05:04:09 PM"},
                   Case{{2026, 3, 5, 0, 0, 0}, "2026-03-05 00:00:00", "2026-03-05 12:00:00 AM"},
                   Case{{2026, 3, 5, 12, 30, 0}, "2026-03-05 12:30:00", "2026-03-05 12:30:00 PM"},
                   Case{{2024, 2, 29, 23, 59, 59}, "2024-02-29 23:59:59", "2024-02-29 11:59:59 PM"}}) {
        SCOPED_TRACE(c.form24);
        EXPECT_EQ(c.t.Format24(), c.form24);
        EXPECT_EQ(c.t.Format12(), c.form12);
        EXPECT_EQ(LocalDateTime::Parse24(c.form24), c.t);
        EXPECT_EQ(LocalDateTime::Parse12(c.form12), c.t);
    }
}

TEST(WallClockTest, AnythingButTheExactFormIsRefused) {
    // Covers missing parts, other separators, missing zero padding, a trailing space, fields out
    // of range and a day its month doesn't have, such as 30 February.
    for (const char* bad : {"", "2026-03-05", "2026-03-05 17:04", "2026-03-05T17:04:09", "2026/03/05 17:04:09",
                            "2026-3-5 17:04:09", "2026-03-05 17:04:09 ", "2026-02-30 10:00:00", "2026-13-01 10:00:00",
                            "2026-03-05 24:00:00", "2026-03-05 17:60:09", "05.03.2026 17:04:09", "abcd-ef-gh ij:kl:mn"})
        EXPECT_FALSE(LocalDateTime::Parse24(bad)) << bad;
    // Hours run from 01 to 12 here, so 17 and 00 are refused even with a suffix. The suffix must
    // be upper case and follow exactly one space.
    for (const char* bad : {"2026-03-05 17:04:09 PM", "2026-03-05 00:04:09 AM", "2026-03-05 05:04:09",
                            "2026-03-05 05:04:09 pm", "2026-03-05 05:04:09 XM", "2026-03-05 05:04:09  PM"})
        EXPECT_FALSE(LocalDateTime::Parse12(bad)) << bad;
}

TEST(WallClockTest, CalendarArithmeticCrossesMonthsYearsAndLeapDays) {
    struct Case {
        LocalDateTime from;
        int64_t seconds;
        LocalDateTime to;
    };
    // The same 86400 s from 28 February gives the 29th in 2024 but 1 March in 2023. The last case
    // goes below zero, where the division into days has to round down and not towards zero.
    for (Case c : {Case{{2026, 3, 5, 23, 59, 0}, 86400, {2026, 3, 6, 23, 59, 0}},
                   Case{{2026, 12, 31, 23, 0, 0}, 3600, {2027, 1, 1, 0, 0, 0}},
                   Case{{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
                   Case{{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
                   Case{{1970, 1, 1, 0, 0, 0}, -1, {1969, 12, 31, 23, 59, 59}}}) {
        EXPECT_EQ(c.from.PlusSeconds(c.seconds), c.to) << c.from.Format24();
        // The reverse direction: the difference in epoch seconds must give back what was added.
        EXPECT_EQ(c.to.SecondsSinceEpoch() - c.from.SecondsSinceEpoch(), c.seconds);
    }
}

TEST(WallClockTest, ASetClockRunsWithGameTimeAndMovesOnWhenAsked) {
    Engine::Reset();
    LocalDateTime start{2026, 3, 5, 17, 4, 9};
    WallClock::Set(start);
    EXPECT_TRUE(WallClock::isSet());
    EXPECT_EQ(WallClock::Now(), start);
    Engine::Advance(2.5);
    EXPECT_EQ(WallClock::Now(), start.PlusSeconds(2)) << "cut to whole seconds";
    WallClock::Advance(86400);
    // 2 whole seconds of game time plus the 86400 added by hand; moving the wall clock doesn't
    // replace what the game time has added.
    EXPECT_EQ(WallClock::Now(), start.PlusSeconds(86402));
    // The set clock is shared by the whole process, so it is cleared here to keep it from reaching
    // later tests.
    WallClock::Reset();
    EXPECT_FALSE(WallClock::isSet());
    Engine::Reset();
}

}  // namespace
}  // namespace pondara
