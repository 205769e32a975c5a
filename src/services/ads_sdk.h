#pragma once
// The ad-mediation client the game talks to: banner, interstitial and rewarded video, and the
// events each of them reports to its listeners. This build's client shows the game's own "house"
// cards (HouseAds); a network's client would sit behind the same calls.
#include <string>
#include <vector>

namespace pondara {

struct AdsError {
    int code = 0;
    std::string description;
};

// What a rewarded placement grants (only reported; the game decides what a watched video gives).
struct AdsPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class BannerSize { Banner };  // the standard, smallest fixed size
enum class BannerPosition { Bottom, Top };

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnBannerLoaded() {}
    virtual void OnBannerLoadFailed(const AdsError&) {}
    virtual void OnBannerClicked() {}
    virtual void OnBannerScreenPresented() {}
    virtual void OnBannerScreenDismissed() {}
    virtual void OnBannerLeftApplication() {}
    virtual void OnInterstitialReady() {}
    virtual void OnInterstitialLoadFailed(const AdsError&) {}
    virtual void OnInterstitialShowSucceeded() {}
    virtual void OnInterstitialShowFailed(const AdsError&) {}
    virtual void OnInterstitialClicked() {}
    virtual void OnInterstitialOpened() {}
    virtual void OnInterstitialClosed() {}
    virtual void OnRewardedVideoAvailabilityChanged(bool available) {}
    virtual void OnRewardedVideoOpened() {}
    virtual void OnRewardedVideoClosed() {}
    virtual void OnRewardedVideoStarted() {}
    virtual void OnRewardedVideoEnded() {}
    virtual void OnRewardedVideoRewarded(const AdsPlacement&) {}
    virtual void OnRewardedVideoShowFailed(const AdsError&) {}
    virtual void OnRewardedVideoClicked(const AdsPlacement&) {}
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // Rewards are reported by the device itself rather than by a server call.
    virtual void SetClientSideCallbacks(bool onDevice) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual std::string GetAdvertiserId() = 0;
    virtual void ValidateIntegration() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void HideBanner() = 0;

    void Subscribe(AdsListener* listener);
    void Unsubscribe(AdsListener* listener);

    // The client of this build (the house cards) unless a test installed another.
    static AdsSdk& Get();
    static void Install(AdsSdk* sdk);

protected:
    // Calls `event` on every listener subscribed now.
    template <class F>
    void Notify(F event) {
        auto now = listeners_;
        for (AdsListener* l : now)
            if (IsSubscribed(l)) event(*l);
    }
    bool IsSubscribed(AdsListener* l) const;

private:
    std::vector<AdsListener*> listeners_;
};

}  // namespace pondara
