/*
 * Lays out the win popup as a registered template and runs it once it is open. BuildWinPopup makes
 * the widgets and stores them in the component's references; Start fills them from the board's
 * result and hands the timed part to the ShowResult coroutine. The three buttons that leave the
 * level all pass through Leave first, and two of them write Configure::autoPopup before the
 * transition. The static bonus and instance pointer are what code outside the popup reads, and
 * they are bound to the engine context.
 */
#include "ui/ui_win_popup.h"

#include <algorithm>

#include "board/board.h"
#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/popup_kit.h"
#include "ui/scene_names.h"
#include "ui/scene_transition.h"
#include "ui/service_links.h"
#include "ui/share_settings.h"
#include "ui/ui_top.h"

namespace pondara {

using namespace PopupKit;

namespace {
// Zero stands both for a missing Configure and for a star count outside 1..3, so callers that must
// tell "nothing earned" apart check the range themselves.
int StarReward(int stars) {
    const Configure* c = Configure::instance;
    if (!c) return 0;
    switch (stars) {
        case 1: return c->bonus1Star;
        case 2: return c->bonus2Star;
        case 3: return c->bonus3Star;
        default: return 0;
    }
}
}  // namespace

std::string UIWinPopup::ShareCaption(int score) { return "Hey Guys! Check out my high score:" + std::to_string(score); }

// Without a board, stars and score stay 0: the popup then shows no filled stars, "0" coins and no
// double-coins button.
void UIWinPopup::Start() {
    IntanceUIWinPopup = this;
    feedLink = ShareSettings::kStoreLink;
    feedImage = ShareSettings::kPictureLink;
    int stars = 0, score = 0;
    if (const Board* board = Board::Find()) {
        LevelResult result = board->Result();
        stars = result.stars;
        score = result.score;
    }
    int level = CurrentLevel();
    if (Text* t = levelText.get()) t->SetText("Level " + std::to_string(level));
    Image* marks[3] = {star1.get(), star2.get(), star3.get()};
    // The builder leaves the filled stars switched on, so they are hidden here before ShowResult
    // reveals the earned ones.
    for (Image* m : marks)
        if (m) m->gameObject()->SetActive(false);
    bool earned = stars >= 1 && stars <= 3;
    int bonus = StarReward(stars);
    // Written only when a star was earned; a result without one leaves the amount of an earlier
    // popup standing.
    if (earned) CoinX2Bonus = bonus;
    if (Text* t = bonusText.get()) t->SetText(earned ? std::to_string(bonus) : "0");
    // The double is offered only when a video can be shown now.
    if (GameObject* x2 = x2RewardCoinBtn.get()) x2->SetActive(earned && AdsService::Get().IsRewardedVideoAvailable());
    if (Image* c = cake.get()) {
        int cakeNumber = LevelLoader::instance ? LevelLoader::instance->cake : 1;
        c->sprite = Sprites::Load(UITop::CakePicturePath(cakeNumber, 4));
    }
    // Matches MapAutoPopup, which opens no further level from the last one; on other levels the
    // builder's "Next" stays.
    if (Configure* c = Configure::instance; c && level == c->maxLevel)
        if (Text* t = buttonText.get()) t->SetText("Close");
    // An out-of-range count becomes 0, which keeps the loop in ShowResult inside its three
    // references.
    StartCoroutine(ShowResult(score, earned ? stars : 0));
}

// A newer popup may already have put itself here in its own Start, so only the popup's own entry
// is cleared.
void UIWinPopup::OnDestroy() {
    if (IntanceUIWinPopup == this) IntanceUIWinPopup = nullptr;
}

// Expects stars in 0..3. The count ends after 0.8 s and the stars follow at about 0.95, 1.3 and
// 1.65 s, so the score stands still before the first one lands.
Routine UIWinPopup::ShowResult(int score, int stars) {
    // The score counts up while the popup opens, then the stars land one after another.
    Ref<Text> label = scoreText;
    Tweens::Value(
        0.f, static_cast<float>(score), 0.8f,
        [label](float v) {
            // The cast cuts off the fraction, so adding 0.5 rounds to the nearest: 41.6 shows as
            // 42, and a last step a hair under the score still shows the full score.
            if (Text* t = label.get()) t->SetText("Score: " + std::to_string(static_cast<int>(v + 0.5f)));
        },
        gameObject());
    co_await Wait(0.6);
    Ref<Image> refs[3] = {star1, star2, star3};
    for (int k = 0; k < stars; ++k) {
        co_await Wait(0.35);
        Image* m = refs[k].get();
        // A missing star is skipped after its wait, so the ones behind it keep their time.
        if (!m) continue;
        GameObject* go = m->gameObject();
        go->SetActive(true);
        // Starts oversized and shrinks to full size; OutBack overshoots its end, so the star dips
        // slightly below 1 before it settles.
        go->transform().localScale = {1.6f, 1.6f, 1};
        Tweens::Scale(go, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
        if (AudioManager* audio = AudioManager::instance) audio->PlayStarOnPlay();
    }
    co_return;
}

// Changes only what is shown and adds no coins itself. The amount is worked out again from the
// board's result: with a two-star bonus of 20 the label becomes "40". Hiding the button ends the
// offer for this popup.
void UIWinPopup::ShowTextCoinX2() {
    if (GameObject* effect = _x2coinEffect.get()) effect->SetActive(true);
    const Board* board = Board::Find();
    int stars = board ? board->Result().stars : 0;
    if (stars >= 1 && stars <= 3)
        if (Text* t = bonusText.get()) t->SetText(std::to_string(2 * StarReward(stars)));
    if (GameObject* x2 = x2RewardCoinBtn.get()) x2->SetActive(false);
}

// Only asks for the video. The button and the label stay as they are until ShowTextCoinX2 is
// called.
void UIWinPopup::Rewardx2CoinsBtn() {
    Debug::Log("x2 Bonus");
    ClickSound();
    AdsService::Get().ShowRewardedVideo();
}

void UIWinPopup::ShareWithFriends() {
    ClickSound();
    const Board* board = Board::Find();
    ShareRequest request;
    request.link = feedLink;
    request.title = "Pondara";
    request.caption = ShareCaption(board ? board->Result().score : 0);
    request.description = "Play game with me";
    request.pictureLink = feedImage;
    // The answer can arrive after the popup is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    Ref<UIWinPopup> self(this);
    ShareService::Get().ShareLink(request, [self](ShareResult result, const std::string& error) {
        if (UIWinPopup* p = self.get()) p->ShareCallback(result, error);
    });
}

void UIWinPopup::ShareCallback(ShareResult result, const std::string& error) {
    // Cancelled is tested first, so it is logged as such even with an error text. Success needs
    // both a result other than Failed and an empty error.
    if (result == ShareResult::Cancelled)
        Debug::Log("Share Cancelled");
    else if (result == ShareResult::Failed || !error.empty())
        Debug::Log("Error on Share!");
    else
        Debug::Log("Success on share");
}

// The flag is not set back, so after one accepted press the other leaving buttons are dead too.
// Callers must return at once on false, or the transition would be asked for twice.
bool UIWinPopup::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    ClickSound();
    AdsService::Get().HideBanner();
    return true;
}

// Replaying goes by way of the map, with the current level left in autoPopup before the transition
// starts.
void UIWinPopup::ReplayLevel() {
    if (!Leave()) return;
    ShowLoadingCover();
    if (Configure* c = Configure::instance) c->autoPopup = CurrentLevel();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

// With a maxLevel of 50, winning level 7 leaves 8 in autoPopup and winning level 50 leaves 0.
void UIWinPopup::MapAutoPopup() {
    if (!Leave()) return;
    Configure* c = Configure::instance;
    int level = CurrentLevel();
    // The last level has nothing after it: the button closes to the map.
    if (c) c->autoPopup = level < c->maxLevel ? level + 1 : 0;
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

// Unlike the other two ways out, this one does not touch autoPopup.
void UIWinPopup::HomeLevel() {
    if (!Leave()) return;
    ShowLoadingCover();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

namespace {

void BuildWinPopup(GameObject& go) {
    Transform* root = Frame(go, "Level complete!");
    auto* popup = go.AddComponent<UIWinPopup>();
    auto* toMap = go.AddComponent<SceneTransition>();
    toMap->scene = SceneNames::map;
    popup->toMap = toMap;
    popup->levelText = InkLabel("Level", root, "Level", 40, {400, 56}, {0, 226});
    // The middle star stands a little higher, as on a podium; the empty ones show where they go.
    const float xs[3] = {-140, 0, 140}, ys[3] = {120, 150, 120}, sizes[3] = {110, 130, 110};
    // Pointers to the component's own references let the loop fill star1 to star3 by index.
    Ref<Image>* marks[3] = {&popup->star1, &popup->star2, &popup->star3};
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k + 1);
        // The filled star is a child of its slot, centred and of equal size, so hiding it uncovers
        // the empty one in the same place.
        Image* empty = Picture("StarSlot" + n, root, "Art/UI/star_empty", {sizes[k], sizes[k]}, {xs[k], ys[k]});
        *marks[k] = Picture("Star" + n, &empty->transform(), "Art/UI/star_filled", {sizes[k], sizes[k]}, {0, 0});
    }
    popup->cake = Picture("Cake", root, "Art/UI/star_empty", {130, 130}, {-150, -20});
    popup->scoreText = InkLabel("Score", root, "Score: 0", 36, {300, 50}, {60, 10});
    Picture("Coin", root, "Art/UI/coin", {56, 56}, {10, -56});
    popup->bonusText = InkLabel("Coins", root, "0", 44, {140, 60}, {100, -56});
    Image* effect = Picture("X2CoinEffect", root, "Art/Effects/glow", {220, 120}, {70, -56});
    // Stays hidden until ShowTextCoinX2 switches it on.
    effect->gameObject()->SetActive(false);
    popup->_x2coinEffect = effect->gameObject();
    AnimatedButton* x2 =
        RoundButton("X2Button", root, "Art/UI/button_video", {210, -56}, On(go, &UIWinPopup::Rewardx2CoinsBtn));
    popup->x2RewardCoinBtn = x2->gameObject();
    RoundButton("ShareButton", root, "Art/UI/button_share", {-210, -160}, On(go, &UIWinPopup::ShareWithFriends));
    RoundButton("ReplayButton", root, "Art/UI/button_replay", {-70, -160}, On(go, &UIWinPopup::ReplayLevel));
    RoundButton("MapButton", root, "Art/UI/button_map", {70, -160}, On(go, &UIWinPopup::HomeLevel));
    AnimatedButton* next =
        WideButton("NextButton", root, "Art/UI/button_wide_green", {0, -270}, On(go, &UIWinPopup::MapAutoPopup));
    popup->buttonText = Label("NextText", &next->transform(), "Next", 44, {220, 70}, {0, 4});
}

}  // namespace

void RegisterWinPopup() {
    ComponentRegistry::Register<UIWinPopup>("UIWinPopup");
    Templates::Register("Prefabs/UI/WinPopup", BuildWinPopup);
}

namespace {
// These belong to the game: each engine context has its own.
const bool kBoundToContext =
    EngineContext::Bind(UIWinPopup::CoinX2Bonus) && EngineContext::Bind(UIWinPopup::IntanceUIWinPopup);
}  // namespace

}  // namespace pondara
