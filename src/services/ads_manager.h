#pragma once
// Advertisements for the whole game: the banner, interstitials between levels and the rewarded
// videos of the win and lose popups. The first AdsManager becomes `instance`, survives scene
// changes and stands behind the interface's and the board's ad seams; the reward handler grants
// what fits the moment (doubled level coins, or two more moves).
#include "board/board_links.h"
#include "platform/object.h"
#include "services/ads_sdk.h"
#include "ui/service_links.h"

namespace pondara {

class AdsManager : public Component, public AdsService, public AdsLink, public AdsListener {
public:
    static inline AdsManager* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;

    // The ad client's events: each is one log line; the reward also grants.
    void OnBannerLoaded() override;
    void OnBannerLoadFailed(const AdsError& error) override;
    void OnBannerClicked() override;
    void OnBannerScreenPresented() override;
    void OnBannerScreenDismissed() override;
    void OnBannerLeftApplication() override;
    void OnInterstitialReady() override;
    void OnInterstitialLoadFailed(const AdsError& error) override;
    void OnInterstitialShowSucceeded() override;
    void OnInterstitialShowFailed(const AdsError& error) override;
    void OnInterstitialClicked() override;
    void OnInterstitialOpened() override;
    void OnInterstitialClosed() override;
    void OnRewardedVideoAvailabilityChanged(bool available) override;
    void OnRewardedVideoOpened() override;
    void OnRewardedVideoClosed() override;
    void OnRewardedVideoStarted() override;
    void OnRewardedVideoEnded() override;
    void OnRewardedVideoRewarded(const AdsPlacement& placement) override;
    void OnRewardedVideoShowFailed(const AdsError& error) override;
    void OnRewardedVideoClicked(const AdsPlacement& placement) override;

private:
    bool subscribed_ = false;
};

}  // namespace pondara
