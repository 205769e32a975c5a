// The level map: pages of ten level buttons that the player flicks through sideways, clouds over
// the pages not reached yet, the purse and the stars earned, and the buttons of the coin shop,
// the daily gift and the prize wheels.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/game_data.h"
#include "map/daily_control.h"
#include "map/level_control.h"
#include "map/map_popups.h"
#include "map/map_scene.h"
#include "map/shipped_levels.h"
#include "map/snap_scroll_rect.h"
#include "map/ui_level.h"
#include "platform/animator.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "services/setting_panel_builder.h"
#include "ui/animated_button.h"
#include "ui/attention.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/scene_transition.h"

namespace pondara {

namespace {

constexpr int kLevelsPerPage = 10;
constexpr float kTopBar = 150;
constexpr float kButtonSize = 124;

// Where the ten buttons of a page sit, as fractions of the page, from its first level upwards.
// The upper left stays clear for the gift, wheel and shop buttons.
const Vec2 kTrail[kLevelsPerPage] = {{0.30f, 0.23f}, {0.62f, 0.27f}, {0.82f, 0.36f}, {0.58f, 0.43f}, {0.26f, 0.48f},
                                     {0.40f, 0.57f}, {0.72f, 0.61f}, {0.84f, 0.70f}, {0.62f, 0.77f}, {0.36f, 0.82f}};

// The deep-water colour behind each page while it is the current one.
const Color kPageWater[3] = {Color::Rgb(42, 152, 216), Color::Rgb(26, 106, 184), Color::Rgb(42, 58, 160)};

using PopupKit::Label;

// An element placed at a fraction of its parent (both anchors there), centred on it.
GameObject* AtFraction(const std::string& name, Transform* parent, Vec2 size, Vec2 fraction) {
    GameObject* go = Ui::CreateElement(name, parent, size, {0, 0}, fraction);
    RectTransform::Of(go)->SetPivot({0.5f, 0.5f});
    return go;
}

Image* Decoration(const std::string& name, Transform* parent, const std::string& picture, Vec2 size, Vec2 position,
                  Vec2 anchor = {0.5f, 0.5f}) {
    Image* image = Ui::CreateImage(name, parent, picture, size, position, anchor);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

template <class C>
std::function<void()> Call(C* target, void (C::*method)()) {
    return [ref = Ref<C>(target), method] {
        if (C* t = ref.get()) (t->*method)();
    };
}

AnimatedButton* RoundButton(const std::string& name, Transform* parent, const std::string& picture, Vec2 size,
                            Vec2 position, Vec2 anchor, MapScene* map, void (MapScene::*handler)()) {
    GameObject* go = Ui::CreateElement(name, parent, size, position, anchor);
    auto* image = go->AddComponent<Image>();
    image->sprite = Sprites::Load(picture);
    image->preserveAspect = true;
    go->AddComponent<Animator>("Button");
    auto* button = go->AddComponent<AnimatedButton>();
    button->AddListener(Call(map, &MapScene::ButtonClickAudio));
    button->AddListener(Call(map, handler));
    return button;
}

SceneTransition* AddTransition(GameObject* go, const char* scene) {
    auto* t = go->AddComponent<SceneTransition>();
    t->scene = scene;
    t->duration = 1.0f;
    t->isScenePlay = false;
    return t;
}

PopupOpener* Opener(const std::string& name, Transform* parent, const std::string& templatePath) {
    auto* opener = GameObject::Create(name, parent)->AddComponent<PopupOpener>();
    // A template not built yet leaves the opener empty (no log line for an optional popup).
    opener->popupPrefab = Templates::Exists(templatePath) ? Templates::Load(templatePath) : nullptr;
    return opener;
}

// One level button with its number and its three stars.
UILevel* BuildLevelButton(Transform* page, int level, Vec2 fraction, PopupOpener* levelPopup, SceneTransition* toPlay) {
    std::string n = std::to_string(level);
    GameObject* go = AtFraction("Level" + n + "Button", page, {kButtonSize, kButtonSize}, fraction);
    auto* background = go->AddComponent<Image>();
    background->sprite = Sprites::Load("Art/Map/level_locked");
    background->preserveAspect = true;
    go->AddComponent<Animator>("Button");
    auto* button = go->AddComponent<AnimatedButton>();
    button->clickOnRelease = true;
    auto* ui = go->AddComponent<UILevel>();
    button->AddListener(Call(ui, &UILevel::LevelClick));
    ui->level = level;
    ui->background = background;
    ui->button = Ref<GameObject>(go);
    ui->levelPopup = levelPopup;
    ui->playTransition = toPlay;
    ui->openedBackgroundSprite = Sprites::Load("Art/Map/level_opened");
    ui->currentBackgroundSprite = Sprites::Load("Art/Map/level_current");
    ui->lockedBackgroundSprite = Sprites::Load("Art/Map/level_locked");
    ui->starGoldSprite = Sprites::Load("Art/UI/star_filled");
    ui->starGreySprite = Sprites::Load("Art/UI/star_empty");
    ui->number = Label("Number", &go->transform(), n, 46, {110, 64}, {0, 4});
    Ref<Image>* stars[3] = {&ui->star1, &ui->star2, &ui->star3};
    for (int k = 0; k < 3; ++k)
        *stars[k] = Decoration("Star" + std::to_string(k + 1), &go->transform(), "Art/UI/star_empty", {42, 42},
                               {(k - 1) * 42.f, -70 + (k == 1 ? -6.f : 0.f)});
    return ui;
}

// Dots between two neighbouring buttons of a page show the way.
void TrailDots(Transform* page, Vec2 from, Vec2 to) {
    for (int d = 1; d <= 2; ++d) {
        Vec2 p = Vec2::Lerp(from, to, d / 3.f);
        Image* dot = Decoration("Dot", page, "Art/Map/path_dot", {20, 20}, {0, 0}, p);
        RectTransform::Of(dot->gameObject())->SetPivot({0.5f, 0.5f});
    }
}

}  // namespace

void BuildMapScene() {
    AddGameSingletons();
    CreateMainCamera(6.4f);

    GameObject* canvasObject = Ui::CreateCanvas("Canvas", Layers::UI);
    Transform* canvas = &canvasObject->transform();

    GameObject* mapObject = GameObject::Create(MapScene::kObjectName);
    mapObject->SetActive(false);  // starts once its buttons are in place
    auto* map = mapObject->AddComponent<MapScene>();
    map->playTransition = AddTransition(GameObject::Create("ToPlay", &mapObject->transform()), kPlayScene);
    map->homeTransition = AddTransition(GameObject::Create("ToHome", &mapObject->transform()), kMainMenuScene);
    Transform* openers = &mapObject->transform();
    map->levelPopup = Opener("LevelPopupOpener", openers, kLevelPopupTemplate);
    map->shopPopup = Opener("ShopPopupOpener", openers, kShopPopupTemplate);
    map->dailyPopup = Opener("DailyPopupOpener", openers, kDailyGiftPopupTemplate);
    map->spinPopup = Opener("SpinPopupOpener", openers, kSpinPopupTemplate);
    map->gameObject()->AddComponent<LoadCheckGiftDaily>();

    int levels = std::max(1, ShippedLevelCount());
    int pages = (levels + kLevelsPerPage - 1) / kLevelsPerPage;

    // ---- the water behind the current page
    std::vector<Ref<GameObject>> backgrounds;
    for (int i = 0; i < pages; ++i) {
        Image* water = Ui::CreateImage("BackGround" + std::to_string(i + 1), canvas, nullptr, {0, 0});
        RectTransform::Of(water->gameObject())->Stretch();
        water->color = kPageWater[i % 3];
        water->raycastTarget = false;
        water->gameObject()->SetActive(false);
        backgrounds.emplace_back(water->gameObject());
    }

    // ---- the pages, in a view that scrolls sideways
    GameObject* view = Ui::CreateStretched("MapScroll", canvas);
    auto* catcher = view->AddComponent<Image>();  // takes drags that start between the buttons
    catcher->sprite = Sprite::Solid(Color{1, 1, 1, 1});
    catcher->color = Color{1, 1, 1, 0};
    view->AddComponent<RectMask2D>();
    GameObject* content = Ui::CreateStretched("Content", &view->transform());
    RectTransform* contentRect = RectTransform::Of(content);
    contentRect->SetAnchors({0, 0}, {static_cast<float>(pages), 1});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetAnchoredPosition({0, 0});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = contentRect;
    scroll->vertical = false;
    scroll->movementType = ScrollRect::MovementType::Elastic;

    auto* levelControl = mapObject->AddComponent<LevelControl>();
    std::vector<Ref<GameObject>> clouds;
    PopupOpener* levelPopup = map->levelPopup.get();
    SceneTransition* toPlay = map->playTransition.get();
    for (int i = 0; i < pages; ++i) {
        GameObject* page = Ui::CreateElement("Page" + std::to_string(i + 1), &content->transform(), {0, 0});
        RectTransform* pageRect = RectTransform::Of(page);
        pageRect->SetAnchors({static_cast<float>(i) / pages, 0}, {static_cast<float>(i + 1) / pages, 1});
        pageRect->SetSizeDelta({0, 0});
        Image* art =
            Ui::CreateImage("PageArt", &page->transform(), "Art/Map/map_page_" + std::to_string(i % 3 + 1), {0, 0});
        RectTransform::Of(art->gameObject())->Stretch();
        Transform* p = &page->transform();
        int first = i * kLevelsPerPage + 1, last = std::min(levels, first + kLevelsPerPage - 1);
        for (int level = first; level < last; ++level) TrailDots(p, kTrail[level - first], kTrail[level - first + 1]);
        for (int level = first; level <= last; ++level) {
            UILevel* ui = BuildLevelButton(p, level, kTrail[level - first], levelPopup, toPlay);
            // Buttons past the first page wait for the level control to reveal their block; it
            // reveals 81 at most, so the last page's later buttons stay shown (under its clouds).
            if (i > 0 && level <= 81) ui->gameObject()->SetActive(false);
            levelControl->_level.emplace_back(ui->gameObject());
        }
        // The clouds over a page not reached yet; they take presses so its levels stay out of reach.
        Image* cloud = Ui::CreateImage("May" + std::to_string(i + 1), p, "Art/Map/cloud_cover", {0, 0});
        RectTransform::Of(cloud->gameObject())->Stretch();
        Label("Locked", &cloud->transform(), "Win level " + std::to_string(first - 1) + " to sail on", 40, {600, 70},
              {0, 0})
            ->color = Color::White();
        clouds.emplace_back(cloud->gameObject());
    }
    // The marker of the level being played and its glow; the current level's button takes them.
    Image* effect =
        Decoration("Effect_Open_Level", &content->transform(), "Art/Map/open_level_effect", {190, 190}, {0, 0});
    Tweens::Rotate(effect->gameObject(), -360.f, 6.f)
        .SetEase(Ease::Linear)
        .SetLoopsFor(kAttentionSeconds, LoopType::Restart);
    Image* person = Decoration("Person", &content->transform(), "Art/Map/person", {66, 88}, {0, 0});
    // A record from a game with more levels has no current button here: no marker then.
    int opened = GameData::instance ? GameData::instance->GetOpendedLevel() : 1;
    if (opened > levels) {
        person->gameObject()->SetActive(false);
        effect->gameObject()->SetActive(false);
    }

    // ---- page marks along the bottom
    GameObject* marks = Ui::CreateElement("PageMarks", canvas, {720, 40}, {0, 30}, {0.5f, 0});
    auto* snap = view->AddComponent<SnapScrollRect>();
    snap->scroll = scroll;
    snap->speed = 80;  // a glide of about a third of a second
    snap->InitPoints(pages);
    snap->_backGround = backgrounds;
    snap->_may = clouds;
    snap->_levelControl = levelControl;
    const float markPitch = 36;
    for (int i = 0; i < pages; ++i) {
        Vec2 at{(i - (pages - 1) * 0.5f) * markPitch, 0};
        Image* back =
            Decoration("MarkBack" + std::to_string(i + 1), &marks->transform(), "Art/Map/path_dot", {22, 22}, at);
        back->color = Color{1, 1, 1, 0.6f};
        Image* glow = Decoration("MarkGlow" + std::to_string(i + 1), &marks->transform(), "Art/Map/open_level_effect",
                                 {44, 44}, at);
        Image* mark =
            Decoration("Mark" + std::to_string(i + 1), &marks->transform(), "Art/UI/star_filled", {34, 34}, at);
        snap->indicators.emplace_back(mark->gameObject());
        snap->indicators_Back.emplace_back(glow->gameObject());
    }
    Text* tab = Label("PageName", canvas, "", 32, {400, 46}, {0, 70}, {0.5f, 0});
    snap->tabName = tab;
    snap->tabNamePrefix = "Sea ";

    // ---- top bar: home, stars earned, purse with the coin shop
    Image* band = Ui::CreateImage("TopBar", canvas, nullptr, {0, kTopBar}, {0, 0}, {0.5f, 1});
    RectTransform::Of(band->gameObject())->SetAnchors({0, 1}, {1, 1});
    band->color = Color::Rgb(26, 74, 134);
    RoundButton("HomeButton", canvas, "Art/UI/button_home", {100, 100}, {24, -26}, {0, 1}, map,
                &MapScene::HomeButtonClick);
    GameObject* starBar = Ui::CreateElement("StarBar", canvas, {230, 76}, {-16, -38}, {0.5f, 1});
    starBar->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Decoration("StarIcon", &starBar->transform(), "Art/UI/star_filled", {54, 54}, {8, 0}, {0, 0.5f});
    // Room for "249/249" once every level is won.
    map->starText = Label("StarText", &starBar->transform(), "", 30, {160, 60}, {-6, 0}, {1, 0.5f});
    GameObject* coinBar = Ui::CreateElement("CoinBar", canvas, {230, 76}, {-22, -38}, {1, 1});
    coinBar->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Decoration("CoinIcon", &coinBar->transform(), "Art/UI/coin", {58, 58}, {6, 0}, {0, 0.5f});
    map->coinText = Label("CoinText", &coinBar->transform(), "0", 36, {110, 60}, {62, 0}, {0, 0.5f});
    RoundButton("CoinButton", &coinBar->transform(), "Art/UI/button_plus", {64, 64}, {26, 0}, {1, 0.5f}, map,
                &MapScene::CoinButtonClick);

    // ---- the gift, the wheels and the shop, down the left side
    RoundButton("DailyGiftButton", canvas, "Art/UI/gift_box", {104, 104}, {24, -180}, {0, 1}, map,
                &MapScene::DailyGiftButtonClick);
    RoundButton("SpinWheelButton", canvas, "Art/UI/wheel", {104, 104}, {24, -300}, {0, 1}, map,
                &MapScene::SpinWheelButtonClick);
    RoundButton("ShopButton", canvas, "Art/UI/button_coin", {104, 104}, {24, -420}, {0, 1}, map,
                &MapScene::CoinButtonClick);

    BuildSettingPanel(canvas, {Call(map, &MapScene::SpinWheelButtonClick), Call(map, &MapScene::DailyGiftButtonClick),
                               kMainMenuScene});

    // The loading cover the transitions show while the next scene loads.
    CreateLoadingCover({9.6f, 17.07f});

    mapObject->SetActive(true);
}

}  // namespace pondara
