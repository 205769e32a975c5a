/*
 * Plays the part of an ad network with the game's own cards, drawn on a canvas kept across scenes.
 * Loads, and shows that cannot go ahead, answer through MainThread::Post; a show that succeeds
 * builds the card and reports at once. From there HouseAdCard counts down each frame and calls
 * back into RewardedCountdownEnded, while the buttons lead to CardClosed and CardClicked. Fails is
 * the common gate in front of loading and showing, and reads its settings anew on each call. An
 * interstitial has to be loaded first; a rewarded video does not.
 */
#include "services/house_ads.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "level/draw_layers.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "services/main_thread.h"
#include "services/service_settings.h"
#include "ui/popup_kit.h"

namespace pondara {

namespace {

struct HouseAd {
    const char* title;
    const char* line;
    const char* picture;
};

// What the house advertises: the game's own places.
const HouseAd kHouseAds[] = {
    {"Your koi are waiting", "New fish, seaweed and shells in the aquarium store", "Art/Aquarium/tank"},
    {"Eighty levels to explore", "Climb the map and collect every star", "Art/Map/map_page_1"},
    {"Coins for everything", "Coin packs in the shop buy fish, boosters and more", "Art/UI/coin_pack_5"},
};

using PopupKit::Label;

Button* PictureButton(const std::string& name, Transform* parent, const char* picture, Vec2 size, Vec2 position,
                      Vec2 anchor, std::function<void()> handler) {
    Button* b = Ui::CreateButton(name, parent, picture, size, position, anchor);
    b->gameObject()->GetComponent<Image>()->preserveAspect = true;
    b->AddListener(std::move(handler));
    return b;
}

// Reads a whole number of seconds and raises anything below 1 to 1, so the division by duration in
// ShowCount does not meet zero.
float Seconds(const char* key, int fallback) {
    return static_cast<float>(std::max(1, ServiceSettings::Int(key, fallback)));
}

// A card's countdown: the interstitial's close button appears when it ends; the rewarded video
// pays when it ends.
class HouseAdCard : public Component {
public:
    bool rewarded = false;
    // BuildCard sets both to the same value; left at or below zero marks a countdown that is over.
    float duration = 5, left = 5;
    Ref<Text> countdown;
    Ref<Image> progress;
    Ref<GameObject> close, claim;

    void Update() override {
        // Lets the ending below run once: after the frame that takes left to zero or under, later
        // updates stop here.
        if (left <= 0) return;
        left -= Time::deltaTime();
        if (left > 0) {
            ShowCount();
            return;
        }
        if (rewarded) {
            if (Text* t = countdown.get()) t->SetText("Reward earned!");
            if (GameObject* c = claim.get()) c->SetActive(true);
            // Called last, once the claim button is up, since the listeners grant the reward
            // during this call.
            TheHouseAds().RewardedCountdownEnded();
        } else {
            if (Text* t = countdown.get()) t->gameObject()->SetActive(false);
            if (GameObject* c = close.get()) c->SetActive(true);
        }
    }

    void ShowCount() {
        // The bar shows the share of time gone by: 6 of 15 seconds left gives 1 - 6 / 15 = 0.6. An
        // interstitial has no bar, so progress is empty there.
        if (Image* p = progress.get()) p->SetFillAmount(1.f - std::max(0.f, left) / duration);
        // Rounds up, so 4.2 seconds left reads 5 and the count stays at 1 until the time is out.
        std::string whole = std::to_string(static_cast<int>(std::ceil(std::max(0.f, left))));
        if (Text* t = countdown.get()) t->SetText(rewarded ? "Reward in " + whole + " s" : "Close in " + whole);
    }
};

}  // namespace

HouseAds& TheHouseAds() { return ContextState<HouseAds>(); }

void HouseAds::Init(const std::string& appKey) {
    // An application key is eight lowercase hexadecimal digits.
    static const std::regex keyForm("[0-9a-f]{8}");
    // regex_match tests the whole string, so a key with extra characters is refused. A refused key
    // also turns off a client that was initialized before.
    if (!std::regex_match(appKey, keyForm)) {
        Debug::LogError("Ads: the application key is not eight lowercase hexadecimal digits; no ads");
        initialized_ = false;
        return;
    }
    initialized_ = true;
    // Availability is worked out when the posted work runs, so it reflects the settings at that
    // moment.
    MainThread::Post([this] {
        AdsError why;
        bool available = !Fails(why);
        Notify([available](AdsListener& l) { l.OnRewardedVideoAvailabilityChanged(available); });
    });
}

std::string HouseAds::GetAdvertiserId() {
    // House ads track no one: the id a device gives with ad tracking turned off.
    return "00000000-0000-0000-0000-000000000000";
}

void HouseAds::ValidateIntegration() {
    Debug::Log(std::string("Ads integration: house ads, ") + (initialized_ ? "initialized" : "not initialized yet") +
               ", rewards reported " + (clientSide_ ? "on the device" : "by a server"));
}

// Returns true when ads cannot be served and fills why with the first reason that applies, in this
// order: not initialized, switched off, no fill. When it returns false, why is left as it was.
bool HouseAds::Fails(AdsError& why) const {
    if (!initialized_)
        why = {kNotInitialized, "the ad client is not initialized"};
    else if (ServiceSettings::Flag("ads_off"))
        why = {kSwitchedOff, "ads are switched off"};
    else if (ServiceSettings::Flag("ads_no_fill"))
        why = {kNoFill, "no fill"};
    else
        return false;
    return true;
}

void HouseAds::LoadInterstitial() {
    MainThread::Post([this] {
        AdsError why;
        if (Fails(why)) {
            Notify([&why](AdsListener& l) { l.OnInterstitialLoadFailed(why); });
            return;
        }
        interstitialReady_ = true;
        Notify([](AdsListener& l) { l.OnInterstitialReady(); });
    });
}

bool HouseAds::IsInterstitialReady() {
    AdsError why;
    // The ready flag outlives a spell of switched-off ads: Fails is asked again here, so a loaded
    // interstitial becomes available once the setting is cleared. A showing card blocks a second
    // one.
    return interstitialReady_ && !Fails(why) && !cardShowing();
}

bool HouseAds::IsRewardedVideoAvailable() {
    AdsError why;
    return !Fails(why) && !cardShowing();
}

GameObject* HouseAds::Canvas() {
    // Made on first use, and again if the earlier canvas is gone, for instance after Reset.
    if (GameObject* c = canvas_.get()) return c;
    // Over every scene's interface and the loading cover, and kept through scene changes.
    GameObject* c = Ui::CreateCanvas("AdsCanvas", Layers::UILayer, 500);
    Object::DontDestroyOnLoad(c);
    canvas_ = c;
    return c;
}

void HouseAds::BuildCard(bool rewarded) {
    // Cards and banners share this counter and take the ads in turn: 0, 1, 2, then 0 again. The 3
    // is the length of kHouseAds and has to follow it.
    const HouseAd& ad = kHouseAds[nextCard_++ % 3];
    Transform* canvas = &Canvas()->transform();
    GameObject* root = Ui::CreateStretched(rewarded ? "RewardedVideoCard" : "InterstitialCard", canvas);
    auto* backdrop = root->AddComponent<Image>();
    backdrop->sprite = Sprite::Solid(Color::White());
    backdrop->color = Color{8 / 255.f, 24 / 255.f, 48 / 255.f, 0.94f};
    Transform* r = &root->transform();
    auto* card = root->AddComponent<HouseAdCard>();
    card->rewarded = rewarded;
    card->duration = card->left =
        rewarded ? Seconds("ads_rewarded_seconds", 15) : Seconds("ads_interstitial_close_seconds", 5);

    GameObject* tag = Ui::CreateElement("AdTag", r, {96, 56}, {28, -36}, {0, 1});
    tag->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Label("Text", &tag->transform(), "Ad", 30, {90, 50}, {0, 0});

    GameObject* frame = Ui::CreateElement("Frame", r, {640, 740}, {0, 40});
    frame->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/popup_frame");
    Transform* f = &frame->transform();
    Button* picture = PictureButton("Picture", f, ad.picture, {520, 380}, {0, 120}, {0.5f, 0.5f},
                                    [this, rewarded] { CardClicked(rewarded); });
    (void)picture;
    Label("Title", f, ad.title, 46, {560, 70}, {0, -150});
    Text* line = Label("Line", f, ad.line, 32, {540, 110}, {0, -240});
    line->wrap = true;

    GameObject* counter = Ui::CreateElement("Countdown", r, {340, 72}, {0, -36}, {0.5f, 1});
    counter->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    card->countdown = Label("Text", &counter->transform(), "", 34, {320, 64}, {0, 0});

    // On a rewarded card this button works from the start. Closing early destroys the card and its
    // countdown, so OnRewardedVideoClosed then comes without a reward.
    card->close =
        PictureButton("CloseAdButton", r, "Art/UI/button_close", {96, 96}, {-28, -28}, {1, 1}, [this, rewarded] {
            CardClosed(rewarded);
        })->gameObject();
    if (rewarded) {
        Image* back = Ui::CreateImage("Progress", r, "Art/UI/progress_bg", {560, 44}, {0, -380});
        back->raycastTarget = false;
        Image* fill = Ui::CreateImage("Fill", &back->transform(), "Art/UI/progress_fill", {548, 32}, {0, 0});
        fill->fillMethod = FillMethod::Horizontal;
        fill->fillAmount = 0;
        fill->raycastTarget = false;
        card->progress = fill;
        GameObject* claim = PictureButton("ClaimRewardButton", r, "Art/UI/button_wide_claim", {280, 103}, {0, -500},
                                          {0.5f, 0.5f}, [this] { CardClosed(true); })
                                ->gameObject();
        claim->SetActive(false);
        card->claim = claim;
    } else {
        card->close.get()->SetActive(false);  // until the countdown ends
    }
    card_ = root;
    // Fills in the first count now; the text was created empty and would stay so until the card's
    // first Update.
    card->ShowCount();
}

void HouseAds::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        MainThread::Post([this] {
            Notify([](AdsListener& l) { l.OnInterstitialShowFailed({kNothingReady, "no interstitial is ready"}); });
        });
        return;
    }
    // One load pays for one showing; LoadInterstitial has to run again before the next.
    interstitialReady_ = false;
    BuildCard(false);
    Notify([](AdsListener& l) { l.OnInterstitialOpened(); });
    Notify([](AdsListener& l) { l.OnInterstitialShowSucceeded(); });
}

void HouseAds::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        AdsError why;
        // Fails names the reason if it has one; otherwise the remaining cause is a card on screen.
        // The posted work takes a copy of why, so it does not depend on this function's local
        // variable.
        if (!Fails(why)) why = {kNothingReady, "a card is already showing"};
        MainThread::Post([this, why] { Notify([&why](AdsListener& l) { l.OnRewardedVideoShowFailed(why); }); });
        return;
    }
    rewardedShowing_ = true;
    BuildCard(true);
    Notify([](AdsListener& l) { l.OnRewardedVideoOpened(); });
    Notify([](AdsListener& l) { l.OnRewardedVideoStarted(); });
}

// The end is reported before the reward, and the card stays up until the player closes it.
void HouseAds::RewardedCountdownEnded() {
    Notify([](AdsListener& l) { l.OnRewardedVideoEnded(); });
    AdsPlacement placement{ServiceSettings::Text("ads_rewarded_unit"), "Reward", 1};
    Notify([&placement](AdsListener& l) { l.OnRewardedVideoRewarded(placement); });
}

void HouseAds::CardClosed(bool rewarded) {
    if (GameObject* c = card_.get()) Object::Destroy(c);
    // The card is let go before the listeners are told, so a handler that asks for another ad
    // finds card_ empty.
    card_ = nullptr;
    if (rewarded) {
        rewardedShowing_ = false;
        Notify([](AdsListener& l) { l.OnRewardedVideoClosed(); });
        // Asked after the closing round, because a listener may have opened another card during
        // it.
        bool available = IsRewardedVideoAvailable();
        Notify([available](AdsListener& l) { l.OnRewardedVideoAvailabilityChanged(available); });
    } else {
        Notify([](AdsListener& l) { l.OnInterstitialClosed(); });
    }
}

void HouseAds::CardClicked(bool rewardedVideo) {
    if (rewardedVideo) {
        AdsPlacement placement{ServiceSettings::Text("ads_rewarded_unit"), "Reward", 1};
        Notify([&placement](AdsListener& l) { l.OnRewardedVideoClicked(placement); });
    } else {
        Notify([](AdsListener& l) { l.OnInterstitialClicked(); });
    }
}

void HouseAds::LoadBanner(BannerSize, BannerPosition position) {
    MainThread::Post([this, position] {
        AdsError why;
        if (Fails(why)) {
            Notify([&why](AdsListener& l) { l.OnBannerLoadFailed(why); });
            return;
        }
        // The strip is built once and then reused, so its position and ad are those of the load
        // that built it.
        if (!banner_.get()) {
            const HouseAd& ad = kHouseAds[nextCard_++ % 3];
            bool top = position == BannerPosition::Top;
            Transform* canvas = &Canvas()->transform();
            GameObject* strip = Ui::CreateElement("HouseBanner", canvas, {0, 110}, {0, 0}, {0.5f, top ? 1.f : 0.f});
            // Anchors from 0 to 1 across, with a width of 0, stretch the strip over the full
            // canvas width; the vertical anchor picks the top or bottom edge.
            RectTransform::Of(strip)->SetAnchors({0, top ? 1.f : 0.f}, {1, top ? 1.f : 0.f});
            auto* band = strip->AddComponent<Image>();
            band->sprite = Sprite::Solid(Color::White());
            band->color = Color::Rgb(18, 52, 96);
            strip->AddComponent<Button>()->AddListener([this] { BannerClicked(); });
            Transform* s = &strip->transform();
            Image* icon = Ui::CreateImage("Picture", s, ad.picture, {130, 90}, {20, 0}, {0, 0.5f});
            icon->preserveAspect = true;
            icon->raycastTarget = false;
            Text* title = Label("Title", s, ad.title, 34, {460, 48}, {170, 18}, {0, 0.5f});
            title->alignment = TextStyle::Align::Left;
            Text* line = Label("Line", s, ad.line, 22, {480, 36}, {170, -24}, {0, 0.5f});
            line->alignment = TextStyle::Align::Left;
            line->outlineWidth = 0;
            GameObject* tag = Ui::CreateElement("AdTag", s, {64, 40}, {-14, 0}, {1, 0.5f});
            tag->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
            Label("Text", &tag->transform(), "Ad", 24, {60, 36}, {0, 0});
            banner_ = strip;
        }
        banner_.get()->SetActive(true);
        Notify([](AdsListener& l) { l.OnBannerLoaded(); });
    });
}

void HouseAds::HideBanner() {
    // Hidden, not destroyed, so that the next load can show the same strip.
    if (GameObject* b = banner_.get()) b->SetActive(false);
}

bool HouseAds::bannerShowing() const {
    GameObject* b = banner_.get();
    return b && b->activeInHierarchy();
}

void HouseAds::BannerClicked() {
    Notify([](AdsListener& l) { l.OnBannerClicked(); });
}

void HouseAds::Reset() {
    // Card and banner are children of this canvas and go with it. Subscribed listeners stay.
    if (GameObject* c = canvas_.get()) Object::Destroy(c);
    canvas_ = card_ = banner_ = nullptr;
    initialized_ = interstitialReady_ = rewardedShowing_ = clientSide_ = false;
    nextCard_ = 0;
}

}  // namespace pondara
