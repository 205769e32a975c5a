#pragma once
// What the level and map screens ask of the platform services (advertisements, sharing). The
// interface layer owns these seams; the services install their implementations at start-up, so a
// popup never includes a service. With nothing installed no ad is available and sharing fails.
#include <functional>
#include <string>

namespace pondara {

class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    // Whether a rewarded video could be shown now (buttons that offer one hide without it).
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video if one is available; the reward, if earned, arrives through the
    // service's own reward handler, never through the caller.
    virtual void ShowRewardedVideo() = 0;

    // The installed service, or one that has no ads.
    static AdsService& Get();
    static void Install(AdsService* service);
};

enum class ShareResult { Shared, Cancelled, Failed };

struct ShareRequest {
    std::string link;
    std::string title;
    std::string caption;
    std::string description;
    std::string pictureLink;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    // Shares a link; `done` runs on the main thread with the result and, on failure, a reason.
    virtual void ShareLink(const ShareRequest& request,
                           std::function<void(ShareResult, const std::string& error)> done) = 0;

    // The installed service, or one whose shares fail ("no share service").
    static ShareService& Get();
    static void Install(ShareService* service);
};

}  // namespace pondara
