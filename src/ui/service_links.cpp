/*
 * Holds the installed advertisement and share services and falls back to built-in ones that do
 * nothing or report failure. Callers can therefore use Get() without checking for null.
 */
#include "ui/service_links.h"
#include "platform/engine_context.h"

namespace pondara {

namespace {

class NoAds final : public AdsService {
public:
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo() override {}
};

class NoShare final : public ShareService {
public:
    void ShareLink(const ShareRequest&, std::function<void(ShareResult, const std::string&)> done) override {
        // The answer comes before ShareLink returns, so a caller must be ready for `done` at once.
        if (done) done(ShareResult::Failed, "no share service");
    }
};

NoAds noAds;
NoShare noShare;
AdsService* installedAds = nullptr;
ShareService* installedShare = nullptr;

}  // namespace

// Chosen at each call, so a service installed later is picked up by the next Get().
AdsService& AdsService::Get() { return installedAds ? *installedAds : noAds; }
// The pointer is not owned: the service must stay alive while installed, and installing null
// brings the fallback back.
void AdsService::Install(AdsService* service) { installedAds = service; }

ShareService& ShareService::Get() { return installedShare ? *installedShare : noShare; }
void ShareService::Install(ShareService* service) { installedShare = service; }

namespace {
// The installed ads component is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(installedAds);
}  // namespace

}  // namespace pondara
