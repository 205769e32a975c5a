#pragma once
// The ad client of this build: "house" advertisements for the game's own aquarium, map and coin
// shop, drawn with the game's art over everything else. A banner is a strip at the bottom; an
// interstitial is a full-screen card whose close button appears after a countdown; a rewarded
// video is a full-screen card with a visible countdown that grants the reward only when it ran
// to the end (closing it early grants nothing). The settings "ads_off" (the player's switch) and
// "ads_no_fill" (nothing to show, as a network without ads) make every load fail.
#include <memory>

#include "platform/object.h"
#include "services/ads_sdk.h"

namespace pondara {

class HouseAds final : public AdsSdk {
public:
    void SetClientSideCallbacks(bool onDevice) override { clientSide_ = onDevice; }
    void Init(const std::string& appKey) override;
    std::string GetAdvertiserId() override;
    void ValidateIntegration() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void HideBanner() override;

    bool initialized() const { return initialized_; }
    bool cardShowing() const { return card_.get() != nullptr; }
    bool bannerShowing() const;
    // Forgets everything, as a fresh start of the client (tests).
    void Reset();

    // The cards' own steps (their buttons and countdowns call these).
    void CardClosed(bool rewarded);
    void CardClicked(bool rewardedVideo);
    void RewardedCountdownEnded();
    void BannerClicked();

    static constexpr int kNotInitialized = 508, kNoFill = 509, kSwitchedOff = 510, kNothingReady = 520;

private:
    bool Fails(AdsError& why) const;  // whether a load fails now, and why
    GameObject* Canvas();
    void BuildCard(bool rewarded);

    bool clientSide_ = false;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool rewardedShowing_ = false;
    int nextCard_ = 0;  // the house ads take turns
    Ref<GameObject> canvas_, card_, banner_;
};

// The house client itself (AdsSdk::Get() returns it unless a test installed another).
HouseAds& TheHouseAds();

}  // namespace pondara
