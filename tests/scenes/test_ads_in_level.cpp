// Advertisements through AdsManager and the house ad client, in the real level scene: the reward
// handler in each situation, the cards' countdowns, and the failure paths.
#include "board/board_test.h"
#include "level/game_data.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "services/ads_manager.h"
#include "services/house_ads.h"
#include "services/main_thread.h"
#include "services/service_settings.h"
#include "ui/animated_button.h"
#include "ui/rewarded_video_events.h"
#include "ui/ui_top.h"
#include "ui/ui_win_popup.h"

namespace pondara {
namespace {

using test::RunUntil;
using test::Tick;

// Runs the real play scene on the board fixture with both countdowns shortened by settings. A test
// calls Play to build the scene, drives it with Swap and Press, and judges the outcome by which
// named objects are active, by the purse and by the log lines.
class AdsTest : public test::BoardTest {
protected:
    // The resets come before the base SetUp so that a scene built later finds default settings, a
    // fresh ad client and no callbacks still posted from an earlier test. The overrides follow the
    // reload, which the tests count on to clear an earlier case's settings.
    void SetUp() override {
        ServiceSettings::Reload();
        TheHouseAds().Reset();
        AdsSdk::Install(nullptr);
        MainThread::RunPosted();
        test::BoardTest::SetUp();
        RegisterScenes();
        levelScene = kPlayScene;
        ServiceSettings::OverrideForRun("ads_interstitial_close_seconds", "2");
        ServiceSettings::OverrideForRun("ads_rewarded_seconds", "4");
    }
    void TearDown() override {
        test::BoardTest::TearDown();
        TheHouseAds().Reset();
        ServiceSettings::Reload();
    }
    static bool Press(const std::string& name) { return PressButtonNamed(name); }
    static bool Showing(const std::string& name) { return GameObject::Find(name) != nullptr; }
    // The text of `child` under the active object `name`; "" when either is missing.
    static std::string TextUnder(const std::string& name, const std::string& child) {
        GameObject* go = GameObject::Find(name);
        Transform* t = go ? go->transform().Find(child) : nullptr;
        Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
        return text ? text->text : "";
    }
    static int Coins() { return GameData::instance ? GameData::instance->GetPlayerCoin() : -1; }

    // Plays the fixture's one move to its end and closes the interstitial that follows.
    void EndLevel(const std::string& fixture, const char* popup) {
        ASSERT_TRUE(Play(fixture));
        Swap(3, 2, SWAP_DIRECTION::TOP);
        ASSERT_TRUE(RunUntil([popup] { return Showing(popup); }, 20));
        ASSERT_TRUE(RunUntil([] { return Showing("InterstitialCard"); }, 2));
        ASSERT_FALSE(Showing("CloseAdButton")) << "the close button waits for the countdown";
        // The countdown is set to 2 s in SetUp, so 2.1 s is just past it and the close button is
        // there to press.
        Advance(2.1);
        ASSERT_TRUE(Press("CloseAdButton"));
        Tick(2);
        ASSERT_FALSE(Showing("InterstitialCard"));
    }
};

TEST_F(AdsTest, AWatchedVideoGrantsWhatFitsAndAnUnfinishedOneGrantsNothing) {
    struct Case {
        const char* name;
        const char* fixture;
        const char* popup;
        const char* videoButton;
        bool watchToTheEnd;
    };
    const Case cases[] = {
        {"lose, watched", "one_move", "LosePopup(Clone)", "VideoButton", true},
        {"lose, closed early", "one_move", "LosePopup(Clone)", "VideoButton", false},
        {"win, watched", "win_last_move", "WinPopup(Clone)", "X2Button", true},
        {"win, closed early", "win_last_move", "WinPopup(Clone)", "X2Button", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once for this test; taking it down and up again gives each
        // case a fresh scene and ad client. The TearDown that gtest runs at the end pairs with the
        // last SetUp here.
        TearDown();
        SetUp();
        EndLevel(c.fixture, c.popup);
        bool win = std::string(c.popup) == "WinPopup(Clone)";
        // Both are read after EndLevel, once the popup is up, so the checks below measure just
        // what the video adds.
        int coinsBefore = Coins(), bonus = UIWinPopup::CoinX2Bonus;
        int heard = 0;
        // The listener writes to this round's local counter, so it is unsubscribed before the
        // round ends.
        int token = RewardedVideoEvents::Subscribe([&heard] { ++heard; });
        ASSERT_TRUE(Press(c.videoButton));
        ASSERT_TRUE(RunUntil([] { return Showing("RewardedVideoCard"); }, 1));
        EXPECT_EQ(TextUnder("Countdown", "Text"), "Reward in 4 s");
        // The reward is due at 4 s: 4.2 s is past it and the claim button shows, while 3.5 s stops
        // half a second short and leaves the close button as the way out.
        Advance(c.watchToTheEnd ? 4.2 : 3.5);
        EXPECT_EQ(Showing("ClaimRewardButton"), c.watchToTheEnd);
        ASSERT_TRUE(Press(c.watchToTheEnd ? "ClaimRewardButton" : "CloseAdButton"));
        Advance(1.0);
        EXPECT_FALSE(Showing("RewardedVideoCard"));
        RewardedVideoEvents::Unsubscribe(token);
        EXPECT_EQ(heard, c.watchToTheEnd ? 1 : 0) << "the other listeners hear of a paid video";

        if (!c.watchToTheEnd) {
            EXPECT_EQ(Coins(), coinsBefore);
            EXPECT_EQ(board->moveLeft, 0);
            EXPECT_TRUE(Showing(c.popup)) << "the popup stays";
            EXPECT_FALSE(Debug::HasLine("Ads: rewarded 1"));
            continue;
        }
        // Two more moves whenever a board exists; the lose popup goes, the win popup stays.
        EXPECT_EQ(board->moveLeft, 2);
        EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
        auto* top = dynamic_cast<UITop*>(board->UITop.get());
        ASSERT_NE(top, nullptr);
        // The bar keeps its own count beside the board's, so a grant that reached the board but
        // not the screen would fail here.
        EXPECT_EQ(top->moves, 2);
        EXPECT_EQ(Showing("LosePopup(Clone)"), false);
        if (win) {
            // With a bonus of 0 the purse check after it would hold even if nothing were paid.
            ASSERT_GT(bonus, 0);
            // The video pays the bonus once more, while the text shows both payments: with a bonus
            // of 50 the purse rises by 50 and the popup reads 100.
            EXPECT_EQ(Coins(), coinsBefore + bonus) << "doubled once";
            EXPECT_EQ(TextUnder("WinPopup(Clone)", "Coins"), std::to_string(2 * bonus));
            EXPECT_FALSE(Showing("X2Button")) << "the offer is taken away";
        } else {
            EXPECT_EQ(Coins(), coinsBefore) << "moves cost the purse nothing";
        }
    }
}

TEST_F(AdsTest, WithoutAnAdNothingShowsAndEachFailureIsOneLogLine) {
    struct Case {
        const char* name;
        const char* setting;
        const char* value;
        const char* logged;
    };
    const Case cases[] = {
        {"switched off", "ads_off", "1", "code 510: ads are switched off"},
        {"no fill", "ads_no_fill", "1", "code 509: no fill"},
        {"bad application key", "ads_app_key", "NOT-HEX!", "code 508: the ad client is not initialized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The setting must be in place before Play, since the interstitial load is already in the
        // log when Play returns.
        ServiceSettings::OverrideForRun(c.setting, c.value);
        ASSERT_TRUE(Play("one_move"));
        ASSERT_NE(AdsManager::instance, nullptr);
        EXPECT_TRUE(Debug::HasLine(std::string("Ads: interstitial load failed, ") + c.logged));
        EXPECT_FALSE(AdsService::Get().IsRewardedVideoAvailable());
        // The move is played here because EndLevel would wait for an interstitial card that does
        // not come in these cases.
        Swap(3, 2, SWAP_DIRECTION::TOP);
        ASSERT_TRUE(RunUntil([] { return Showing("LosePopup(Clone)"); }, 20));
        Advance(1.0);
        EXPECT_TRUE(Debug::HasLine("Ads: no interstitial is ready"));
        EXPECT_TRUE(Debug::HasLine(std::string("Ads: banner load failed, ") + c.logged));
        EXPECT_FALSE(Showing("InterstitialCard"));
        EXPECT_FALSE(Showing("HouseBanner"));
        EXPECT_FALSE(Showing("VideoButton")) << "no video, no offer";
        AdsService::Get().ShowRewardedVideo();
        Tick(2);
        EXPECT_TRUE(Debug::HasLine("Ads: no rewarded video is available"));
        EXPECT_FALSE(Showing("RewardedVideoCard"));
        EXPECT_EQ(board->moveLeft, 0);
    }
}

TEST_F(AdsTest, OneInterstitialPerRunAndTheBannerAtTheBottomUntilHidden) {
    ASSERT_TRUE(Play("one_move"));
    AdsManager* ads = AdsManager::instance;
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(&AdsService::Get(), static_cast<AdsService*>(ads));
    EXPECT_EQ(AdsLink::current, static_cast<AdsLink*>(ads));
    ads->ShowInterstitial();
    Tick();
    ASSERT_TRUE(Showing("InterstitialCard"));
    Advance(2.1);
    ASSERT_TRUE(Press("CloseAdButton"));
    Tick(2);
    // Cleared so that the line found below can only come from the second ShowInterstitial.
    Debug::ClearLines();
    ads->ShowInterstitial();
    Tick(2);
    EXPECT_TRUE(Debug::HasLine("Ads: no interstitial is ready"));
    EXPECT_FALSE(Showing("InterstitialCard"));

    ads->ShowBanner();
    Tick(2);
    GameObject* banner = GameObject::Find("HouseBanner");
    ASSERT_NE(banner, nullptr);
    RectTransform* rt = RectTransform::Of(banner);
    // Both anchors at y 0 tie the banner to the bottom edge of its parent whatever the screen
    // height.
    EXPECT_EQ(rt->anchorMin().y, 0.f);
    EXPECT_EQ(rt->anchorMax().y, 0.f);
    ads->HideBanner();
    Tick();
    EXPECT_FALSE(Showing("HouseBanner"));
}

TEST_F(AdsTest, ASecondManagerLivesOnButTheFirstStaysTheInstance) {
    ASSERT_TRUE(Play("one_move"));
    AdsManager* first = AdsManager::instance;
    GameObject* copy = GameObject::Create("AdsManagerCopy");
    copy->AddComponent<AdsManager>();
    // Two frames let the copy's start-up code run before the check, so a copy that took over the
    // instance late would be caught.
    Tick(2);
    EXPECT_EQ(AdsManager::instance, first);
    SceneManager::LoadSceneNow(kPlayScene);
    Tick(2);
    EXPECT_NE(GameObject::Find("AdsManagerCopy"), nullptr) << "it survives the scene change too";
    EXPECT_EQ(AdsManager::instance, first);
}

}  // namespace
}  // namespace pondara
