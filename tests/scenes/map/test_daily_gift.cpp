// The four-day gift on a clock the test sets: which day opens when, what each pays, and stored
// dates that can not be used.
#include "map/daily_control.h"
#include "map_fixture.h"
#include "ui/daily_gift_clock.h"
#include "ui/popup.h"

namespace pondara::test {
namespace {

// Checks the daily gift through three stored values (day index, last day taken, date taken) and a
// wall clock that the tests set. The first two tests write those values straight into the
// preferences and call the advance functions, so no map is opened. The other two play it through:
// load the map, open the popup, press day buttons, move the clock on and load the map again. There
// the results are read from the purse, the saved progress and the covers over the days.
class DailyGiftTest : public MapFixture {
protected:
    // Writes all three keys each time, so a row of a table inherits nothing from the row before
    // it.
    static void Stored(int index, int taken, const std::string& date) {
        PlayerPrefs::SetInt(DailyGift::kIndexDayKey, index);
        PlayerPrefs::SetInt(DailyGift::kTakenDayKey, taken);
        PlayerPrefs::SetString(DailyGift::kDateKey, date);
    }
    // One flag per day, true while its cover is active, which holds both for a day already taken
    // and for one not yet open. With no popup on screen the list is empty, so a comparison with
    // four flags fails.
    static std::vector<bool> Covers() {
        std::vector<bool> out;
        GameObject* popup = GameObject::Find("DaiLyGiftPopupMap(Clone)");
        if (!popup) return out;
        for (auto& cover : popup->GetComponent<DailyControl>()->Daily_Disable_Image_Day)
            out.push_back(cover->activeSelf());
        return out;
    }
    // Loads the map scene anew on each call, so a clock moved beforehand is in force when the
    // scene starts.
    void OpenGift() {
        OpenMap();
        Press("DailyGiftButton");
        Seconds(0.5);
    }
};

TEST_F(DailyGiftTest, TheNextDayOpensTwentyFourHoursAfterTheLastWasTaken) {
    struct Case {
        const char* what;
        int index, taken;
        std::string date;
        LocalDateTime now;
        int indexAfter;
        bool logged;
    };
    // An index equal to the day taken means waiting; one above it means a day is open. Taken at
    // 23:59 on 5 March, day 2 has aged 86,340 s at 23:58 the next evening and the index stays 2;
    // at 86,400 s it becomes 3.
    for (const Case& c : std::vector<Case>{
             {"a minute short of a day", 2, 2, "2026-03-05 23:59:00", {2026, 3, 6, 23, 58, 0}, 2, false},
             {"exactly a day", 2, 2, "2026-03-05 23:59:00", {2026, 3, 6, 23, 59, 0}, 3, false},
             {"a week away opens only the next day", 1, 1, "2026-03-05 10:00:00", {2026, 3, 12, 10, 0, 0}, 2, false},
             {"a day available is not moved on", 2, 1, "2026-03-05 10:00:00", {2026, 3, 12, 10, 0, 0}, 2, false},
             {"day 4 taken a day ago ends the gift", 4, 4, "2026-03-05 10:00:00", {2026, 3, 6, 10, 0, 0}, 5, false},
             {"after the end nothing moves", 5, 4, "2026-03-05 10:00:00", {2026, 4, 6, 10, 0, 0}, 5, false},
             {"nothing taken yet", 1, 0, "", {2026, 4, 6, 10, 0, 0}, 1, false},
             {"an unreadable date waits", 2, 2, "05/03/2026 10:00", {2026, 4, 6, 10, 0, 0}, 2, true},
             {"a date in the future waits", 2, 2, "2027-01-01 10:00:00", {2026, 4, 6, 10, 0, 0}, 2, true},
             {"a day out of range", 8, 8, "2026-03-05 10:00:00", {2026, 4, 6, 10, 0, 0}, 8, false}}) {
        SCOPED_TRACE(c.what);
        Stored(c.index, c.taken, c.date);
        WallClock::Set(c.now);
        // The log is shared by all rows, so a line left by an earlier row would otherwise count
        // for this one.
        Debug::ClearLines();
        DailyGift::AdvanceAtSceneStart();
        EXPECT_EQ(PlayerPrefs::GetInt(DailyGift::kIndexDayKey, 1), c.indexAfter);
        EXPECT_EQ(Debug::HasLine("Daily gift: the stored date"), c.logged);
    }
}

TEST_F(DailyGiftTest, TheSettingsNoticeMovesOnFromTheLastDayTaken) {
    struct Case {
        int index, taken;
        std::string date;
        int indexAfter;
        bool moved;
    };
    // One clock serves every row: a date of 5 March 12:00 is 48 hours old, one of 7 March 11:00
    // only one hour.
    WallClock::Set({2026, 3, 7, 12, 0, 0});
    for (const Case& c : std::vector<Case>{{2, 2, "2026-03-05 12:00:00", 3, true},
                                           {3, 2, "2026-03-05 12:00:00", 3, true},
                                           {2, 2, "2026-03-07 11:00:00", 2, false},
                                           {5, 4, "2026-03-05 12:00:00", 5, false},
                                           {1, 0, "", 1, false}}) {
        Stored(c.index, c.taken, c.date);
        // True also when the next day was open already: 3/2 returns true though the index stays 3.
        EXPECT_EQ(DailyGift::AdvanceForNotice(), c.moved) << c.index << "/" << c.taken;
        EXPECT_EQ(PlayerPrefs::GetInt(DailyGift::kIndexDayKey, 1), c.indexAfter);
    }
}

TEST_F(DailyGiftTest, DayOnePaysAtOnceAndDayTwoOnlyADayLater) {
    int coins = Coins();
    OpenGift();
    EXPECT_EQ(Covers(), (std::vector<bool>{false, true, true, true}));
    // A second tap on the same day, and a tap on a covered day, pay nothing.
    Press("Day1Button");
    Press("Day1Button");
    Press("Day2Button");
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_EQ(SavedCoins(), coins + 10);
    EXPECT_EQ(TextOf("Canvas/CoinBar/CoinText"), std::to_string(coins + 10)) << "the map's purse follows";
    EXPECT_EQ(Covers(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(PlayerPrefs::GetInt(DailyGift::kTakenDayKey, 0), 1);
    auto taken = LocalDateTime::Parse24(PlayerPrefs::GetString(DailyGift::kDateKey, ""));
    // Stops here if the date did not parse, as the next line dereferences it.
    ASSERT_TRUE(taken) << "stored in the fixed form";
    EXPECT_LE(WallClock::Now().SecondsSinceEpoch() - taken->SecondsSinceEpoch(), 2);

    // Back on the map a little short of a day later: day 2 still waits.
    WallClock::Advance(24 * 3600 - 60);
    OpenGift();
    EXPECT_EQ(Covers(), (std::vector<bool>{true, true, true, true}));
    WallClock::Advance(60);
    OpenGift();
    EXPECT_EQ(Covers(), (std::vector<bool>{true, false, true, true}));
    Press("Day2Button");
    // Day 1's 10 plus day 2's 20.
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_EQ(SavedCoins(), coins + 30);
}

TEST_F(DailyGiftTest, FourDaysPayTheirCoinsAndThenTheGiftIsOver) {
    int coins = Coins();
    const int rewards[4] = {10, 20, 50, 100};
    for (int day = 1; day <= 4; ++day) {
        OpenGift();
        Press("Day" + std::to_string(day) + "Button");
        coins += rewards[day - 1];
        EXPECT_EQ(Coins(), coins) << day;
        // 25 hours clears the 24-hour wait, so the next pass finds the following day open; after
        // day 4 it lets the index reach 5.
        WallClock::Advance(25 * 3600);
    }
    OpenGift();
    EXPECT_EQ(PlayerPrefs::GetInt(DailyGift::kIndexDayKey, 1), 5);
    EXPECT_EQ(Covers(), (std::vector<bool>{true, true, true, true}));
    // Each press must still find its button, but the purse stays at the start plus 180.
    for (int day = 1; day <= 4; ++day) Press("Day" + std::to_string(day) + "Button");
    EXPECT_EQ(Coins(), coins);
}

}  // namespace
}  // namespace pondara::test
