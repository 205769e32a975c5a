// The level map's settings panel: its notice marks against wheel turns and gift days on a set
// clock, opening and closing, its entries; and the reminder notification.
#include <filesystem>
#include <fstream>

#include "level/register.h"
#include "platform/wall_clock.h"
#include "platform/widgets/layout.h"
#include "services/local_notifications.h"
#include "services/notification_manager.h"
#include "services/register.h"
#include "services/setting_panel.h"
#include "services/setting_panel_builder.h"
#include "services_fixture.h"
#include "ui/animated_button.h"
#include "ui/register.h"

namespace pondara {
namespace {

// A minute before midnight, so that adding hours crosses into the next day: four hours on is 03:59
// on 7 March.
const LocalDateTime kNow{2026, 3, 6, 23, 59, 0};

class SettingPanelTest : public test::ServicesTest {
protected:
    void SetUp() override {
        test::ServicesTest::SetUp();
        RegisterLevel();
        RegisterUi();
        RegisterServices();
        // Drops what is held in memory; reminders saved in the data folder are read again, as the
        // reminder test below relies on.
        LocalNotifications::Forget();
        WallClock::Set(kNow);
        // The scene the aquarium entry leads to. It holds one named object, so a test sees the
        // change of scene by finding it.
        SceneManager::Register("StubHome", [] { GameObject::Create("StubHomeObject"); });
    }
    void TearDown() override {
        WallClock::Reset();
        LocalNotifications::Forget();
        test::ServicesTest::TearDown();
    }
    // Stored values must be written before this call, because the marks are worked out during the
    // frame it runs. The two callbacks only count, which shows that an entry asked for its popup
    // without needing one.
    SettingPanel* Build() {
        GameObject* canvas = Ui::CreateCanvas("Canvas");
        SettingPanel* panel =
            BuildSettingPanel(&canvas->transform(), {[this] { ++wheelOpened; }, [this] { ++giftOpened; }, "StubHome"});
        Frames(1);
        return panel;
    }
    // A reference to nothing counts as hidden, so a check on it doesn't crash.
    static bool Shown(const Ref<GameObject>& go) { return go.get() && go.get()->activeSelf(); }
    // Ago(3600) is 22:59:00 on 6 March, written in the form the panel reads back.
    static std::string Ago(int64_t seconds) { return kNow.PlusSeconds(-seconds).Format24(); }

    int wheelOpened = 0, giftOpened = 0;
};

TEST_F(SettingPanelTest, NoticeMarksFollowWheelTurnsAndGiftDays) {
    struct Case {
        const char* name;
        int turns;
        int day, taken;  // 0: no key
        std::string dateDaily;
        // In these rows the dot shows exactly when at least one of the two marks does.
        bool dot, wheelMark, dailyMark;
        int dayAfter;
    };
    // Where the current day has been taken, the rows move it on by one step once 24 hours have
    // passed: day 1 becomes 2 after exactly 86400 seconds, stays put at 86399, and still becomes
    // only 2 after a week. Day 4 becomes 5, which stands for the end, so 5 with 4 taken doesn't
    // move even after 100 hours. A date that can't be read moves nothing and leaves the wheel's
    // mark as it would be.
    const Case cases[] = {
        {"first start: two free turns, no gift taken", 2, 0, 0, "", true, true, true, 1},
        {"nothing waits", 0, 1, 1, Ago(3600), false, false, false, 1},
        {"a day taken exactly 24 hours ago", 0, 1, 1, Ago(24 * 3600), true, false, true, 2},
        {"a second short of 24 hours", 0, 2, 2, Ago(24 * 3600 - 1), false, false, false, 2},
        {"away for a week after day 1: day 2, not day 3", 0, 1, 1, Ago(7 * 24 * 3600), true, false, true, 2},
        {"the last day taken long ago ends the gift", 0, 4, 4, Ago(30 * 3600), true, false, true, 5},
        {"after the end nothing moves", 0, 5, 4, Ago(100 * 3600), false, false, false, 5},
        {"turns below zero leave the marks alone", -1, 2, 1, Ago(3600), false, false, false, 2},
        {"a time not in the stored form", 1, 1, 1, "yesterday", true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These are the overrides above, so the clock is set to kNow again and the scene
        // registered anew for the row.
        TearDown();
        SetUp();
        PlayerPrefs::SetInt("NumberTurnSpin", c.turns);
        if (c.day) PlayerPrefs::SetInt("IndexDayGift", c.day);
        if (c.taken) PlayerPrefs::SetInt("CheckDaNhanGiftDay", c.taken);
        if (!c.dateDaily.empty()) PlayerPrefs::SetString("DateDaily", c.dateDaily);
        SettingPanel* panel = Build();
        EXPECT_EQ(Shown(panel->_noticeSetting), c.dot);
        EXPECT_EQ(Shown(panel->_imageNoticeLuckySpin), c.wheelMark);
        EXPECT_EQ(Shown(panel->_imageNoticeDaily), c.dailyMark);
        // The default of 1 covers the first row, which stores no day beforehand.
        EXPECT_EQ(PlayerPrefs::GetInt("IndexDayGift", 1), c.dayAfter);
    }
}

TEST_F(SettingPanelTest, TheButtonOpensAndClosesThePanelAndTheDotStaysHidden) {
    PlayerPrefs::SetInt("NumberTurnSpin", 2);
    SettingPanel* panel = Build();
    ASSERT_TRUE(Shown(panel->_noticeSetting));
    EXPECT_FALSE(Shown(panel->_settingPanel));
    ASSERT_TRUE(PressButtonNamed("SettingButton"));
    Frames(10);
    EXPECT_TRUE(Shown(panel->_settingPanel));
    EXPECT_TRUE(panel->_checkOpenSetngPanel);
    EXPECT_FALSE(Shown(panel->_noticeSetting));
    ASSERT_TRUE(PressButtonNamed("SettingButton"));
    Frames(10);
    EXPECT_FALSE(Shown(panel->_settingPanel));
    EXPECT_FALSE(panel->_checkOpenSetngPanel);
    // Two turns still wait, yet closing doesn't bring the dot back: opening the panel settles it.
    EXPECT_FALSE(Shown(panel->_noticeSetting));

    // A disabled panel opens but does not close.
    panel->OpenCloseSettingPanel();
    panel->SetEnabled(false);
    // The second call in a row would normally close the panel, so finding it shown proves the
    // disabled state blocks that.
    panel->OpenCloseSettingPanel();
    EXPECT_TRUE(Shown(panel->_settingPanel));
}

TEST_F(SettingPanelTest, EntriesOpenTheirPopupsSwitchSoundAndLeaveForTheAquarium) {
    PlayerPrefs::SetInt("sound_on", 1);
    PlayerPrefs::SetInt("music_on", 1);
    SettingPanel* panel = Build();
    panel->OpenCloseSettingPanel();
    ASSERT_TRUE(PressButtonNamed("LuckySpinEntry"));
    Frames(10);
    EXPECT_EQ(wheelOpened, 1);
    EXPECT_FALSE(Shown(panel->_settingPanel)) << "the panel makes way for the popup";
    // Opened again because choosing an entry has just closed it.
    panel->OpenCloseSettingPanel();
    ASSERT_TRUE(PressButtonNamed("DailyGiftEntry"));
    Frames(10);
    EXPECT_EQ(giftOpened, 1);

    panel->OpenCloseSettingPanel();
    ASSERT_EQ(PlayerPrefs::GetInt("sound_on"), 1);
    ASSERT_TRUE(PressButtonNamed("SoundButton"));
    Frames(10);
    // The press flips the stored 1 to 0; the music button does the same with its own key.
    EXPECT_EQ(PlayerPrefs::GetInt("sound_on"), 0);
    ASSERT_TRUE(PressButtonNamed("MusicButton"));
    Frames(10);
    EXPECT_EQ(PlayerPrefs::GetInt("music_on"), 0);

    ASSERT_TRUE(PressButtonNamed("AquariumEntry"));
    // Leaving takes some engine time, so two seconds are run before the new scene's object is
    // looked for.
    Engine::Advance(2.0);
    EXPECT_NE(GameObject::Find("StubHomeObject"), nullptr);
}

// ---- the reminder

TEST_F(SettingPanelTest, EachStartSchedulesOneReminderFourHoursAhead) {
    // Two components stand for two starts of the game; the second doesn't replace the first one's
    // reminder, hence two entries.
    for (int start = 0; start < 2; ++start) GameObject::Create("N")->AddComponent<NotificationManager>();
    Frames(1);
    std::vector<LocalNotification> scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    const LocalNotification& n = scheduled[0];
    EXPECT_EQ(n.title, "Vorad & Eviravaz Ivedazov!");
    EXPECT_EQ(n.text, "Do you like feeling surrounded by amazing KOI fish?");
    // 23:59 on 6 March plus 14400 seconds is 03:59 on 7 March.
    EXPECT_EQ(n.fireTime, kNow.PlusSeconds(4 * 3600));
    EXPECT_EQ(n.smallIcon, "icon_small");
    EXPECT_EQ(n.largeIcon, "icon_large");
    EXPECT_EQ(n.channel, "channel_id");
    // Kept in the data folder for the next run.
    LocalNotifications::Forget();
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 2u);
}

TEST_F(SettingPanelTest, FiveHoursInTheSceneBringOneReminderAfterFour) {
    GameObject::Create("N")->AddComponent<NotificationManager>();
    Frames(1);
    // Stops at 14398 of the 14400 seconds, then runs the engine for a while, so a notice that came
    // early would be caught.
    WallClock::Advance(4 * 3600 - 2);
    Engine::Advance(1.5);
    EXPECT_EQ(GameObject::Find("NotificationNotice"), nullptr);
    WallClock::Advance(2);
    Engine::Advance(1.5);
    EXPECT_NE(GameObject::Find("NotificationNotice"), nullptr);
    // Showing a reminder takes it off the list, which is why the fifth hour below brings no second
    // notice.
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    Engine::Advance(8);
    EXPECT_EQ(GameObject::Find("NotificationNotice"), nullptr) << "the notice goes by itself";
    WallClock::Advance(3600);
    Engine::Advance(1.5);
    EXPECT_EQ(GameObject::Find("NotificationNotice"), nullptr) << "one reminder, shown once";
}

TEST_F(SettingPanelTest, AReminderDueWhileTheGameWasClosedShowsAtTheNextRun) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::string file;
        bool notice;
        int errorLines;
    };
    // The due row's time is 23:58, a minute past; the "not yet" row's is midnight, a minute ahead.
    // A file that can't be parsed costs one error line, while a single entry with a bad time is
    // dropped without one.
    const Case cases[] = {
        {"due",
         R"({"scheduled": [{"title": "T", "text": "X", "fireTime": ")" + Ago(60) +
             R"(", "largeIcon": "icon_large", "channel": "channel_id"}]})",
         true, 0},
        {"not yet", R"({"scheduled": [{"title": "T", "fireTime": ")" + kNow.PlusSeconds(60).Format24() + R"("}]})",
         false, 0},
        {"a broken file", "{\"scheduled\": [", false, 1},
        {"a bad time is skipped", R"({"scheduled": [{"title": "T", "fireTime": "soon"}]})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Written after SetUp has forgotten the previous row's reminders and before the first
        // frame. No NotificationManager is added, so the saved file alone must bring the notice.
        std::ofstream(fs::path(dir.path()) / "notifications.json") << c.file;
        Frames(2);
        EXPECT_EQ(GameObject::Find("NotificationNotice") != nullptr, c.notice);
        EXPECT_EQ(ErrorLines(), c.errorLines);
    }
}

TEST_F(SettingPanelTest, AReminderOnAnUnknownChannelIsRefused) {
    LocalNotification n;
    // Given a time so that the unknown channel is what gets it refused; the refusal returns false,
    // logs one error and schedules nothing.
    n.fireTime = kNow;
    EXPECT_FALSE(LocalNotifications::SendNotification(n, "other"));
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

}  // namespace
}  // namespace pondara
