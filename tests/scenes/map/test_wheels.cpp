// The two prize wheels: the lucky wheel's turns, prizes and countdown on a clock the test sets,
// and the reward wheel's odds, its free spin and the spin paid for with a rewarded video. Both
// pay the sector the wheel stops on.
#include <cmath>

#include "map/fortune_wheel_manager.h"
#include "map/spins.h"
#include "map_fixture.h"
#include "ui/rewarded_video_events.h"
#include "ui/service_links.h"

namespace pondara::test {
namespace {

// Opens the popup that carries both wheels and follows each turn from its start to the coins paid.
// Where the draw is random, the tests take the prize the wheel reports, add it to a running total
// and compare its sector with the angle the wheel stopped at. Turns are timed with Seconds, and
// the countdown is moved on with WallClock::Advance.
class WheelTest : public MapFixture {
protected:
    // Has to run before Turns or Timer, which read through the pointers set here. Both components
    // sit on the same popup object.
    void OpenWheels() {
        OpenMap();
        Press("SpinWheelButton");
        Seconds(0.5);
        popup = GameObject::Find("SpinPopupMap(Clone)");
        ASSERT_NE(popup, nullptr);
        lucky = popup->GetComponent<FortuneWheelManager>();
        spins = popup->GetComponent<Spins>();
    }
    std::string Turns() const { return lucky->_NumberTurnSpinText->text; }
    std::string Timer() const { return lucky->timer->text; }
    // The wheel's angle folded into [0, 360).
    static float Folded(float degrees) {
        // fmod keeps the sign of its first argument: -1830 gives -30, which the next line lifts to
        // 330.
        float f = std::fmod(degrees, 360.f);
        return f < 0 ? f + 360.f : f;
    }

    // Objects of the loaded scene, not owned by the fixture. Tests that call Restart open the
    // wheels again to get fresh pointers.
    GameObject* popup = nullptr;
    FortuneWheelManager* lucky = nullptr;
    Spins* spins = nullptr;
};

TEST_F(WheelTest, ALuckyTurnPaysTheSectorItStopsOn) {
    struct Case {
        int sector;
        int coins;
    };
    for (Case c : {Case{0, 100}, Case{30, 10}, Case{180, 90}, Case{270, 50}, Case{330, 20}}) {
        SCOPED_TRACE(c.sector);
        Restart();
        OpenWheels();
        int before = Coins();
        // A turn drawn onto this sector: five whole turns and then the sector.
        lucky->_finalAngle = -(c.sector + 1800.f);
        // Starts the turn without TurnWheel, so no random draw replaces the chosen angle. For
        // sector 30 the wheel runs to -1830 degrees.
        lucky->_isStarted = true;
        Seconds(3);
        EXPECT_TRUE(lucky->_isStarted) << "a turn lasts 6.5 s";
        // Together with the first wait this makes 7 s, just past the 6.5 s a turn takes, while 3 s
        // was well inside it.
        Seconds(4);
        EXPECT_FALSE(lucky->_isStarted);
        EXPECT_FLOAT_EQ(lucky->Circle->transform().localRotation, -(c.sector + 1800.f));
        EXPECT_EQ(Coins(), before + c.coins);
        EXPECT_EQ(SavedCoins(), before + c.coins);
        EXPECT_TRUE(lucky->PanelLucky->activeSelf());
        EXPECT_EQ(lucky->quantity->text, "Check it out! You've received " + std::to_string(c.coins) + " coins");
    }
    // 45 lies between two sectors, and such an angle falls back to 30 coins.
    EXPECT_EQ(FortuneWheelManager::PrizeForAngle(45), 30) << "an angle off the table";
}

TEST_F(WheelTest, TwoTurnsThenTheCountdownGivesOneBack) {
    OpenWheels();
    EXPECT_EQ(Turns(), "2") << "a new player";
    int coins = Coins();
    for (int turn = 1; turn <= 2; ++turn) {
        Press("TurnButton");
        // The turn is used up at the press, not when the wheel stops.
        EXPECT_EQ(Turns(), std::to_string(2 - turn));
        EXPECT_FALSE(lucky->TurnButton->interactable) << "no second turn while one runs";
        Seconds(7);
        // The sector is drawn at random, so the expected total follows the prize that the wheel
        // reports.
        coins += lucky->lastPrize();
        EXPECT_EQ(Coins(), coins);
        // The prize paid is the one of the sector under the pointer.
        int sector = static_cast<int>(std::lround(Folded(-lucky->Circle->transform().localRotation))) % 360;
        // Rounding removes the small error of the float angle, and the remainder turns a rounded
        // 360 into sector 0.
        EXPECT_EQ(lucky->lastPrize(), FortuneWheelManager::PrizeForAngle(sector));
        Press("ClaimLuckyButton");
        if (turn == 1) {
            EXPECT_FALSE(PlayerPrefs::GetString(FortuneWheelManager::kTimeKey, "").empty());
            EXPECT_EQ(PlayerPrefs::GetInt(FortuneWheelManager::kRanOutKey, 0), 0) << "a turn is left: no countdown";
            Seconds(0.2);
            EXPECT_EQ(Timer(), "03:00");
        }
    }
    EXPECT_EQ(PlayerPrefs::GetInt(FortuneWheelManager::kRanOutKey, 0), 1);
    Seconds(0.2);
    EXPECT_EQ(Turns(), "0");
    // Only the tens of seconds are compared, so any reading from 02:50 to 02:59 passes.
    EXPECT_EQ(Timer().substr(0, 4), "02:5") << Timer();
    EXPECT_FALSE(lucky->TurnButton->interactable);
    // With no turn left the button only plays its sound.
    lucky->TurnWheel();
    // TurnWheel was called directly here, past the disabled button, so the method itself has to
    // refuse when no turns are left.
    EXPECT_FALSE(lucky->_isStarted);

    WallClock::Advance(60);
    Seconds(0.2);
    EXPECT_EQ(Timer().substr(0, 4), "01:5") << Timer();
    // With the 60 s before, the full three minutes are over. One turn comes back, the timer
    // returns to 03:00 and the stored time is emptied.
    WallClock::Advance(120);
    Seconds(0.2);
    EXPECT_EQ(Turns(), "1");
    EXPECT_EQ(Timer(), "03:00");
    EXPECT_EQ(PlayerPrefs::GetInt(FortuneWheelManager::kTurnsKey, 0), 1);
    EXPECT_EQ(PlayerPrefs::GetString(FortuneWheelManager::kTimeKey, "x"), "");
    EXPECT_TRUE(lucky->TurnButton->interactable);
}

TEST_F(WheelTest, ACountdownTimeThatCanNotBeUsedWaitsWithoutHarm) {
    for (const char* stored : {"yesterday", "2026-03-05 17:04:09", "2027-01-01 10:00:00 AM"}) {
        SCOPED_TRACE(stored);
        Restart();
        // No turns and the ran-out flag set put the popup straight into its countdown. The values
        // go in after Restart and before the wheels open, so the popup finds them.
        PlayerPrefs::SetInt(FortuneWheelManager::kTurnsKey, 0);
        PlayerPrefs::SetInt(FortuneWheelManager::kRanOutKey, 1);
        PlayerPrefs::SetString(FortuneWheelManager::kTimeKey, stored);
        OpenWheels();
        // An hour is far more than the three-minute wait, so a turn would have come back if the
        // stored time had been accepted.
        WallClock::Advance(3600);
        Seconds(0.5);
        EXPECT_EQ(Turns(), "0");
        EXPECT_EQ(Timer(), "03:00");
        EXPECT_TRUE(Debug::HasLine("Lucky wheel: the stored time"));
    }
}

TEST_F(WheelTest, RewardSectorsFollowTheirOdds) {
    struct Case {
        int r, sector, coins;
    };
    // Draws from 0 to 99 are cut into bands. Sectors 2 and 7 take twenty numbers each, 20 to 39
    // and 80 to 99, and the other six take ten. The cases sit on the edges of the bands, where 19
    // still gives sector 1 and 20 already gives 2.
    for (Case c : {Case{0, 0, 10}, Case{9, 0, 10}, Case{10, 1, 6}, Case{19, 1, 6}, Case{20, 2, 4}, Case{39, 2, 4},
                   Case{40, 3, 20}, Case{50, 4, 2}, Case{60, 5, 6}, Case{70, 6, 4}, Case{79, 6, 4}, Case{80, 7, 2},
                   Case{99, 7, 2}}) {
        Spins::Sector s = Spins::SectorForDraw(c.r);
        EXPECT_EQ(s.numberItem, c.sector) << c.r;
        EXPECT_EQ(s.coins, c.coins) << c.r;
    }
    // Many seeded draws against the table: every sector within a point of its chance.
    Random::InitState(20260305);
    // With 40000 draws the standard deviation of a share of 0.2 is 0.002, so the tolerance of 0.01
    // is five times that. The fixed seed makes each run draw the same numbers.
    const int draws = 40000;
    int counts[8] = {};
    for (int k = 0; k < draws; ++k) ++counts[Spins::SectorForDraw(Random::Range(0, 100)).numberItem];
    const double chance[8] = {0.1, 0.1, 0.2, 0.1, 0.1, 0.1, 0.1, 0.2};
    for (int s = 0; s < 8; ++s) EXPECT_NEAR(counts[s] / double(draws), chance[s], 0.01) << "sector " << s;
}

class NoVideo : public AdsService {
public:
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo() override {}
};

// An ad service whose video is always there and always watched to the end.
class WatchedVideo : public AdsService {
public:
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo() override {
        ++shown;
        // The reward arrives before ShowRewardedVideo returns, so the wheel has to be waiting for
        // it by the time it asks for the video.
        RewardedVideoEvents::NotifyRewarded();
    }
    int shown = 0;
};

TEST_F(WheelTest, TheFreeSpinAndTheVideoSpinPayTheSectorUnderThePointer) {
    OpenWheels();
    Press("BonusWheelButton");
    Seconds(0.5);
    ASSERT_TRUE(spins->MenuSpin->activeInHierarchy());
    EXPECT_EQ(spins->Spin_price_text->text, "Free");
    int coins = Coins();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "free spin" : "video spin");
        WatchedVideo video;
        // Remembers the current service, because video lives only for this round and must not stay
        // installed after it.
        AdsService* before = &AdsService::Get();
        if (round == 1) {
            EXPECT_EQ(spins->Spin_price_text->text, "Watch video");
            AdsService::Install(&video);
        }
        Press("SpinButton");
        EXPECT_FALSE(PressButtonNamed("SpinButton")) << "no second spin while one turns";
        Seconds(5);
        EXPECT_FALSE(spins->EffectPanel->activeSelf()) << "a spin lasts 10 s";
        // The waits total 11 s, one more than a spin takes, while at 5 s nothing may have been
        // paid.
        Seconds(6);
        // Put back before the ASSERT that follows, since a failure there leaves the test at once
        // and destroys video.
        AdsService::Install(before);
        ASSERT_TRUE(spins->EffectPanel->activeSelf());
        coins += spins->_quantity;
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(SavedCoins(), coins);
        // The wheel turns in the negative direction and through whole turns, so both angles are
        // folded before they are compared.
        EXPECT_NEAR(Folded(spins->obj->transform().localRotation), Folded(-Spins::SectorAngle(spins->numberItem)),
                    0.01);
        if (round == 1) {
            EXPECT_EQ(video.shown, 1);
        }
        Press("ClaimSpinButton");
        EXPECT_FALSE(spins->EffectPanel->activeSelf());
    }
    EXPECT_EQ(spins->Spin_price_text->text, "Free") << "claiming the video's prize makes the next spin free";
}

TEST_F(WheelTest, TheVideoSpinWaitsForAVideoAndItsReward) {
    // Saved before the popup opens, so that the first spin is already the one paid for with a
    // video.
    PlayerPrefs::SetInt(Spins::kPriceKey, 2);
    OpenWheels();
    spins->ShowSpins();
    int coins = Coins();
    // No video to watch, then a reward that nobody asked this wheel for: no spin.
    NoVideo none;
    AdsService* before = &AdsService::Get();
    AdsService::Install(&none);
    spins->spin();
    // The usual service is back before the reward is announced, so the refused request is the only
    // thing that could have left the wheel waiting.
    AdsService::Install(before);
    RewardedVideoEvents::NotifyRewarded();
    // Longer than a whole spin, so one started by mistake would have paid and shown its panel by
    // now.
    Seconds(11);
    EXPECT_FALSE(spins->EffectPanel->activeSelf());
    EXPECT_EQ(Coins(), coins);
    // Entering through this method directly must not pay either, even after the time of a full
    // spin.
    spins->PressByNumberQuay(2);
    Seconds(11);
    EXPECT_EQ(Coins(), coins);
}

}  // namespace
}  // namespace pondara::test
