/*
 * Builds the level's popups in code and handles the buttons that end a level. Each builder fills
 * an empty object with a frame or small panel, then adds labels, pictures and buttons, taking its
 * numbers from the level loader, the board and the configuration at that moment. The buttons call
 * LevelEndButtons on the popup's root, which lets one press through and starts a transition to the
 * map or play scene. Layout positions are measured from the popup's centre, with y upwards.
 */
#include "ui/simple_popups.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_links.h"
#include "level/configure.h"
#include "level/level_loader.h"
#include "platform/animator.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"
#include "ui/scene_transition.h"
#include "ui/service_links.h"

namespace pondara {

namespace {

const Color kInk = Color::Rgb(32, 52, 92);
const Color kOutline = Color::Rgb(20, 40, 80);

// The frame's picture is 802 × 912; the popups keep its proportions.
constexpr float kFrameWidth = 600.f;
// 600 × 912 / 802 is about 682.
constexpr float kFrameHeight = kFrameWidth * 912.f / 802.f;

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
            Color color = Color::White(), bool outlined = true) {
    Text* label = Ui::CreateText(name, parent, text, size, box, position);
    label->color = color;
    label->bold = true;
    if (outlined) {
        label->outlineColor = kOutline;
        label->outlineWidth = 3;
    }
    return label;
}

// Pictures take no raycasts, so decoration lying over a button does not swallow its presses.
Image* Picture(const std::string& name, Transform* parent, const std::string& image, Vec2 size, Vec2 position) {
    Image* picture = Ui::CreateImage(name, parent, image, size, position);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    return picture;
}

// The popup's root: sized, centred on the canvas, animated open and closed.
void PopupRoot(GameObject& go, Vec2 size) {
    RectTransform* rt = RectTransform::Of(&go);
    // With both anchors on one point, sizeDelta is the popup's size itself and does not depend on
    // the canvas.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    go.transform().localPosition = {};
    go.AddComponent<Animator>("Popup");
    go.AddComponent<Popup>();
}

// A frame with a ribbon carrying the title; returns the frame's transform.
Transform* Frame(GameObject& go, const std::string& title, float height = kFrameHeight) {
    PopupRoot(go, {kFrameWidth, height});
    auto* frame = go.AddComponent<Image>();
    frame->sprite = Sprites::Load("Art/UI/popup_frame");
    Transform* root = &go.transform();
    // The ribbon's box is centred 20 below the frame's top edge, so it sticks out above it: at
    // height 560 the edge is at 280 and the box runs from 196 to 324. The title sits 6 higher than
    // the ribbon's centre.
    Picture("Ribbon", root, "Art/UI/popup_ribbon", {640, 128}, {0, height * 0.5f - 20});
    Label("Title", root, title, 50, {520, 80}, {0, height * 0.5f - 14});
    return root;
}

// A short banner: one line over a small panel, gone again when the board closes it.
void Banner(GameObject& go, const std::string& text) {
    PopupRoot(go, {620, 190});
    auto* panel = go.AddComponent<Image>();
    panel->sprite = Sprites::Load("Art/UI/panel_small");
    Text* label = Label("Text", &go.transform(), text, 54, {560, 150}, {0, 0});
    label->wrap = true;
}

std::string LevelTitle(int level) { return "Level " + std::to_string(level); }

// Gives 0 without a loader, so a popup built then is titled "Level 0".
int CurrentLevel() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }

void ClickSound() {
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
}

// The template whose picture stands for a target; empty for kinds nothing counts.
std::string TargetTemplate(TARGET_TYPE type, int color) {
    // The colour matters just for cookies and collectibles; the other kinds have one picture
    // whatever `color` is. The empty default tells LevelTargets to skip the slot.
    switch (type) {
        case TARGET_TYPE::COOKIE: return Configure::CookiePrefab(color);
        case TARGET_TYPE::MARSHMALLOW: return Configure::Marshmallow();
        case TARGET_TYPE::WAFFLE: return Configure::Waffle1();
        case TARGET_TYPE::COLLECTIBLE: return Configure::CollectiblePrefab(color);
        case TARGET_TYPE::COLUMN_ROW_BREAKER: return Configure::ColumnRowBreaker();
        case TARGET_TYPE::CAGE: return Configure::Cage1();
        case TARGET_TYPE::RAINBOW: return Configure::CookieRainbow();
        case TARGET_TYPE::GINGERBREAD: return Configure::GingerbreadGeneric();
        case TARGET_TYPE::CHOCOLATE: return Configure::Chocolate1();
        case TARGET_TYPE::ROCK_CANDY: return Configure::RockCandyGeneric();
        default: return {};
    }
}

// One icon of a target row with the number written under it.
struct TargetEntry {
    std::string picture;  // template path
    int amount = 0;
};

// The level's targets as the loader has them; with `left`, only what the board still asks for.
std::vector<TargetEntry> LevelTargets(const std::optional<LevelResult>& left) {
    std::vector<TargetEntry> out;
    const LevelLoader* loader = LevelLoader::instance;
    if (!loader) return out;
    const TARGET_TYPE types[4] = {loader->target1Type, loader->target2Type, loader->target3Type, loader->target4Type};
    // The loader's TargetColor and TargetAmount count slots from 1, while `types` and
    // `targetsLeft` count from 0, hence the k - 1.
    for (int k = 1; k <= 4; ++k) {
        std::string path = TargetTemplate(types[k - 1], loader->TargetColor(k));
        if (path.empty()) continue;
        int amount = loader->TargetAmount(k);
        // Finished targets are dropped only here. If two slots asked for 10 and 5 and the board
        // has 0 and 3 left, the row shows just the second, with 3.
        if (left) {
            amount = left->targetsLeft[static_cast<size_t>(k - 1)];
            if (amount <= 0) continue;
        }
        out.push_back({path, amount});
    }
    return out;
}

// A row of target icons with their amounts, centred at `y`.
void TargetRow(Transform* parent, const std::vector<TargetEntry>& targets, float y) {
    const float pitch = 130;
    // Half the row's length to the left of centre: three targets stand at -130, 0 and 130, two at
    // -65 and 65. The size is cast to float before the subtraction, so an empty list does not wrap
    // around; it draws nothing.
    float x = -pitch * (static_cast<float>(targets.size()) - 1) * 0.5f;
    for (size_t k = 0; k < targets.size(); ++k, x += pitch) {
        // Numbers follow the row and not the loader's slots: when slot 1 is finished and left out,
        // slot 2 becomes "Target1".
        std::string suffix = std::to_string(k + 1);
        Image* icon = Ui::CreateImage("Target" + suffix, parent, BoardArt::TemplateSprite(targets[k].picture),
                                      {96, 96}, {x, y + 24});
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        Label("Target" + suffix + "Amount", parent, std::to_string(targets[k].amount), 40, {120, 50}, {x, y - 50});
    }
}

// Empty when there is no board. The lose popup then lists the full amounts, and the win summary
// keeps its default score and stars.
std::optional<LevelResult> BoardResult() {
    if (const Board* board = Board::Find()) return board->Result();
    return std::nullopt;
}

// A picture button with a handler of the popup's; `image` already carries its word or icon.
AnimatedButton* PictureButton(const std::string& name, Transform* parent, const std::string& image, Vec2 size,
                              Vec2 position, std::function<void()> handler) {
    GameObject* go = Ui::CreateElement(name, parent, size, position);
    // Unlike in Picture, raycastTarget is left alone here, since the button has to receive
    // presses.
    auto* picture = go->AddComponent<Image>();
    picture->sprite = Sprites::Load(image);
    picture->preserveAspect = true;
    go->AddComponent<Animator>("Button");
    auto* button = go->AddComponent<AnimatedButton>();
    button->AddListener(std::move(handler));
    return button;
}

AnimatedButton* WideButton(const std::string& name, Transform* parent, const std::string& image, Vec2 position,
                           std::function<void()> handler) {
    return PictureButton(name, parent, image, {280, 103}, position, std::move(handler));
}

AnimatedButton* RoundButton(const std::string& name, Transform* parent, const std::string& image, Vec2 position,
                            std::function<void()> handler) {
    return PictureButton(name, parent, image, {110, 110}, position, std::move(handler));
}

// Wraps a LevelEndButtons method as a button handler. The component is looked up now, so it must
// be added to `go` before this is called; the reference is checked at each press, and a press
// after the component is gone does nothing.
template <class F>
std::function<void()> OnButtons(GameObject& go, F f) {
    return [ref = Ref<LevelEndButtons>(go.GetComponent<LevelEndButtons>()), f] {
        if (LevelEndButtons* b = ref.get()) (b->*f)();
    };
}

// Shown with the level's full demands, whatever has been collected. Without a loader it still
// builds, with the default sentence, no icons and no line for the moves.
void BuildTargetPopup(GameObject& go) {
    const float height = 560;
    Transform* root = Frame(go, LevelTitle(CurrentLevel()), height);
    const LevelLoader* loader = LevelLoader::instance;
    // The level's own sentence wins; the default stands in when the level has none.
    std::string words = loader && !loader->targetText.empty() ? loader->targetText : "Collect the targets";
    Text* text = Label("TargetText", root, words, 32, {500, 130}, {0, 110}, kInk, false);
    text->wrap = true;
    TargetRow(root, LevelTargets(std::nullopt), -60);
    if (loader) Label("Moves", root, std::to_string(loader->moves) + " moves", 34, {400, 50}, {0, -195}, kInk, false);
}

// Takes one summary at the start, so the level, score, stars and coins shown all come from the
// same reading.
void BuildWinPopup(GameObject& go) {
    WinSummary s = CurrentWinSummary();
    Transform* root = Frame(go, "Level complete!");
    // Must come before the OnButtons calls below, which look this component up.
    go.AddComponent<LevelEndButtons>();
    Label("Level", root, LevelTitle(s.level), 40, {400, 56}, {0, 220}, kInk, false);
    // The middle star stands a little higher, as on a podium.
    const float xs[3] = {-140, 0, 140}, ys[3] = {90, 120, 90}, sizes[3] = {110, 130, 110};
    // Filled from the left: with 2 stars, k = 0 and 1 are filled and k = 2 is empty.
    for (int k = 0; k < 3; ++k)
        Picture("Star" + std::to_string(k + 1), root, k < s.stars ? "Art/UI/star_filled" : "Art/UI/star_empty",
                {sizes[k], sizes[k]}, {xs[k], ys[k]});
    Label("ScoreCaption", root, "Score", 34, {300, 44}, {0, -10}, kInk, false);
    Label("Score", root, std::to_string(s.score), 56, {400, 70}, {0, -60});
    Picture("Coin", root, "Art/UI/coin", {64, 64}, {-50, -140});
    // UIWinPopup finds this label and "X2Button" by name under the root, so renaming either here
    // means changing ShowTextCoinX2 too.
    Label("Coins", root, "+" + std::to_string(s.coins), 46, {160, 64}, {40, -140});
    go.AddComponent<UIWinPopup>();
    // Kept in a static so that ShowTextCoinX2 can work out the doubled amount later without a new
    // summary.
    UIWinPopup::CoinX2Bonus = s.coins;
    // Double the coins for a video, when there is one to watch.
    RoundButton("X2Button", root, "Art/UI/button_video", {190, -140}, [] { AdsService::Get().ShowRewardedVideo(); })
        ->gameObject()
        ->SetActive(s.coins > 0 && AdsService::Get().IsRewardedVideoAvailable());
    RoundButton("MapButton", root, "Art/UI/button_map", {-170, -250}, OnButtons(go, &LevelEndButtons::MapButtonClick));
    WideButton("NextButton", root, "Art/UI/button_wide_next", {70, -250}, OnButtons(go, &LevelEndButtons::NextButtonClick));
}

// Lists what the board still asks for, read once while building; the numbers do not follow the
// board afterwards.
void BuildLosePopup(GameObject& go) {
    Transform* root = Frame(go, "Out of moves");
    // Added early for the same reason as in the win popup: the map and retry handlers take their
    // reference from it.
    go.AddComponent<LevelEndButtons>();
    Label("Level", root, LevelTitle(CurrentLevel()), 40, {400, 56}, {0, 220}, kInk, false);
    Label("Message", root, "Still to collect:", 36, {480, 50}, {0, 140}, kInk, false);
    TargetRow(root, LevelTargets(BoardResult()), 20);
    Label("Hint", root, "Try again!", 40, {300, 56}, {-90, -120});
    // Two more moves for a video.
    RoundButton("VideoButton", root, "Art/UI/button_video", {150, -120}, [] { AdsService::Get().ShowRewardedVideo(); })
        ->gameObject()
        ->SetActive(AdsService::Get().IsRewardedVideoAvailable());
    RoundButton("MapButton", root, "Art/UI/button_map", {-170, -250}, OnButtons(go, &LevelEndButtons::MapButtonClick));
    WideButton("RetryButton", root, "Art/UI/button_wide_retry", {70, -250},
               OnButtons(go, &LevelEndButtons::RetryButtonClick));
}

}  // namespace

// Combines three sources: the level from the loader, score and stars from the board, and coins
// from the configuration. Any of them may be absent, and its fields then keep their defaults.
WinSummary CurrentWinSummary() {
    WinSummary s;
    s.level = CurrentLevel();
    if (auto result = BoardResult()) {
        s.score = result->score;
        s.stars = result->stars;
    }
    if (const Configure* c = Configure::instance) {
        // Indexed by the star count, which has to be 0 to 3: no stars earn 0 coins, two earn
        // bonus2Star.
        const int rewards[4] = {0, c->bonus1Star, c->bonus2Star, c->bonus3Star};
        s.coins = rewards[s.stars];
    }
    return s;
}

// Changes the display and nothing else: a bonus of 20 turns the label into "+40" and the video
// button disappears. Crediting the coins is not done here.
void UIWinPopup::ShowTextCoinX2() {
    if (Transform* coins = transform().Find("Coins"))
        if (Text* label = coins->gameObject()->GetComponent<Text>()) label->SetText("+" + std::to_string(CoinX2Bonus * 2));
    if (Transform* button = gameObject()->transform().Find("X2Button")) button->gameObject()->SetActive(false);
}

// Gate shared by the three buttons: the first press passes and plays the click, later ones on this
// popup return false. Without it, a second press during the one-second transition would start
// another one.
bool LevelEndButtons::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    ClickSound();
    return true;
}

void LevelEndButtons::Go(const std::string& scene) {
    // The transition shows the level scene's loading cover while the next scene loads.
    Transition::LoadLevel(scene, 1.0f, false);
}

void LevelEndButtons::NextButtonClick() {
    if (!Leave()) return;
    // Stores the following level's number before going to the map: after level 7 it is 8. The map
    // button leaves this value untouched.
    if (Configure* c = Configure::instance) c->autoPopup = CurrentLevel() + 1;
    Go(mapScene);
}

// Goes to the same scene as the next button, but without asking for a level there.
void LevelEndButtons::MapButtonClick() {
    if (!Leave()) return;
    Go(mapScene);
}

void LevelEndButtons::RetryButtonClick() {
    if (!Leave()) return;
    // The loader still holds this level's definition, so the scene simply starts again.
    Go(playScene);
}

// Registers builder functions, not finished popups, so level numbers and targets are read when a
// popup is built. The paths are lookup keys and must match the callers' strings exactly, including
// the spelling "NoMatchesdPopup".
void RegisterSimplePopups() {
    ComponentRegistry::Register<LevelEndButtons>("LevelEndButtons");
    Templates::Register("Prefabs/UI/TargetPopup", BuildTargetPopup);
    Templates::Register("Prefabs/UI/Plus5MovesPopup", [](GameObject& go) { Banner(go, "+5 moves!"); });
    Templates::Register("Prefabs/UI/NoMatchesdPopup", [](GameObject& go) { Banner(go, "No moves left, shuffling"); });
    Templates::Register("Prefabs/UI/CompletedPopup", [](GameObject& go) { Banner(go, "Targets done! Bonus time"); });
    Templates::Register("Prefabs/UI/WinPopup", BuildWinPopup);
    Templates::Register("Prefabs/UI/LosePopup", BuildLosePopup);
}

}  // namespace pondara
