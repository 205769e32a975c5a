/*
 * Connects the game to the ad client in both directions. Calls from the interface and the board
 * arrive through AdsService and AdsLink and go on to whichever client AdsSdk::Get returns; events
 * come back through the AdsListener methods, which write a log line. OnRewardedVideoRewarded goes
 * further and changes coins, moves and popups. Awake claims the shared instance, Start subscribes
 * and initializes the client, and OnDestroy gives up the instance and the subscription.
 */
#include "services/ads_manager.h"

#include "board/board.h"
#include "level/game_data.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "services/service_settings.h"
#include "ui/popup.h"
#include "ui/rewarded_video_events.h"
#include "ui/ui_top.h"
#include "ui/ui_win_popup.h"

namespace pondara {

namespace {
std::string Describe(const AdsError& e) { return "code " + std::to_string(e.code) + ": " + e.description; }
}  // namespace

void AdsManager::Awake() {
    if (!instance) {
        instance = this;
        AdsService::Install(this);
        AdsLink::current = this;
    }
    // A second manager lives on as well and hears the client too.
    Object::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    AdsSdk& sdk = AdsSdk::Get();
    sdk.SetClientSideCallbacks(true);
    Debug::Log("Ads: advertiser id " + sdk.GetAdvertiserId());
    sdk.ValidateIntegration();
    // Subscribing comes before Init so that the events Init sets off, such as the house client's
    // first availability report, find this listener.
    sdk.Subscribe(this);
    subscribed_ = true;
    sdk.Init(ServiceSettings::Text("ads_app_key"));
    // A refused key does not stop this call: the house client then answers with
    // OnInterstitialLoadFailed.
    sdk.LoadInterstitial();
}

void AdsManager::OnDestroy() {
    // The flag is still false if the object goes before Start has run. The client holds a bare
    // pointer, so staying subscribed would have later events call a destroyed object.
    if (subscribed_) AdsSdk::Get().Unsubscribe(this);
    if (instance == this) {
        instance = nullptr;
        AdsService::Install(nullptr);
        if (AdsLink::current == this) AdsLink::current = nullptr;
    }
}

void AdsManager::ShowBanner() { AdsSdk::Get().LoadBanner(BannerSize::Banner, BannerPosition::Bottom); }

void AdsManager::HideBanner() { AdsSdk::Get().HideBanner(); }

void AdsManager::ShowInterstitial() {
    AdsSdk& sdk = AdsSdk::Get();
    if (sdk.IsInterstitialReady())
        sdk.ShowInterstitial();
    else
        Debug::Log("Ads: no interstitial is ready");
}

bool AdsManager::IsRewardedVideoAvailable() const { return AdsSdk::Get().IsRewardedVideoAvailable(); }

void AdsManager::ShowRewardedVideo() {
    AdsSdk& sdk = AdsSdk::Get();
    if (sdk.IsRewardedVideoAvailable())
        sdk.ShowRewardedVideo();
    else
        Debug::Log("Ads: no rewarded video is available");
}

void AdsManager::OnBannerLoaded() { Debug::Log("Ads: banner loaded"); }
void AdsManager::OnBannerLoadFailed(const AdsError& e) { Debug::Log("Ads: banner load failed, " + Describe(e)); }
void AdsManager::OnBannerClicked() { Debug::Log("Ads: banner clicked"); }
void AdsManager::OnBannerScreenPresented() { Debug::Log("Ads: banner screen presented"); }
void AdsManager::OnBannerScreenDismissed() { Debug::Log("Ads: banner screen dismissed"); }
void AdsManager::OnBannerLeftApplication() { Debug::Log("Ads: banner left the application"); }
void AdsManager::OnInterstitialReady() { Debug::Log("Ads: interstitial ready"); }
void AdsManager::OnInterstitialLoadFailed(const AdsError& e) {
    Debug::Log("Ads: interstitial load failed, " + Describe(e));
}
void AdsManager::OnInterstitialShowSucceeded() { Debug::Log("Ads: interstitial shown"); }
void AdsManager::OnInterstitialShowFailed(const AdsError& e) {
    Debug::Log("Ads: interstitial show failed, " + Describe(e));
}
void AdsManager::OnInterstitialClicked() { Debug::Log("Ads: interstitial clicked"); }
void AdsManager::OnInterstitialOpened() { Debug::Log("Ads: interstitial opened"); }
void AdsManager::OnInterstitialClosed() { Debug::Log("Ads: interstitial closed"); }
void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
    Debug::Log(std::string("Ads: rewarded video ") + (available ? "available" : "not available"));
}
void AdsManager::OnRewardedVideoOpened() { Debug::Log("Ads: rewarded video opened"); }
void AdsManager::OnRewardedVideoClosed() { Debug::Log("Ads: rewarded video closed"); }
void AdsManager::OnRewardedVideoStarted() { Debug::Log("Ads: rewarded video started"); }
void AdsManager::OnRewardedVideoEnded() { Debug::Log("Ads: rewarded video ended"); }
void AdsManager::OnRewardedVideoShowFailed(const AdsError& e) {
    Debug::Log("Ads: rewarded video show failed, " + Describe(e));
}
void AdsManager::OnRewardedVideoClicked(const AdsPlacement& p) {
    Debug::Log("Ads: rewarded video clicked (" + p.placementName + ")");
}

// With the house client this runs when the countdown of a rewarded video ends, while its card is
// still on screen. The win popup, the board and the lose popup are looked up separately, and one
// that is absent is skipped. The placement's amount is just logged; what the player gains is
// decided here.
void AdsManager::OnRewardedVideoRewarded(const AdsPlacement& placement) {
    Debug::Log("Ads: rewarded " + std::to_string(placement.rewardAmount) + " " + placement.rewardName);
    if (UIWinPopup* win = UIWinPopup::IntanceUIWinPopup) {
        if (GameData* data = GameData::instance) data->SavePlayerCoin(data->GetPlayerCoin() + UIWinPopup::CoinX2Bonus);
        win->ShowTextCoinX2();
    }
    if (Board* board = Board::Find()) {
        // Sets the count rather than adding to it: whatever was left, play goes on with two.
        board->moveLeft = 2;
        // The board holds its top bar under another type; the cast gives null, and the call is
        // skipped, if the object is not a UITop.
        if (auto* top = dynamic_cast<UITop*>(board->UITop.get())) top->Set2Moves();
        board->checkHintCall = 0;
        board->state = GAME_STATE::WAITING_USER_SWAP;
        board->Hint();
    }
    // Found by its object name, so renaming the popup would leave it open here.
    if (GameObject* lose = GameObject::Find("LosePopup(Clone)"))
        if (Popup* popup = lose->GetComponent<Popup>()) popup->Close();
    // Others who asked for the video (the map's reward wheel) hear of the reward too.
    RewardedVideoEvents::NotifyRewarded();
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(AdsManager::instance);
}  // namespace

}  // namespace pondara
