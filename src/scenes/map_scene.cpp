// The level map in its plain form: a scrolling trail of the first twenty level buttons over the
// map picture, the purse and the stars earned, a button home and a play button for the level the
// player is on. Choosing a level loads it and goes straight to the level scene.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/enums.h"
#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/scene_transition.h"

namespace pondara {

namespace {

constexpr int kMapLevels = 20;
constexpr float kLevelPitch = 170;   // canvas units between two levels on the trail
constexpr float kTrailBottom = 110;  // level 1's centre above the content's bottom
constexpr float kTopBar = 150, kBottomBar = 190;

const Color kOutline = Color::Rgb(20, 40, 80);

// The trail winds left and right as it climbs.
float TrailX(int level) { return 170.f * std::sin(static_cast<float>(level - 1) * 1.5708f * 0.75f); }
float TrailY(int level) { return kTrailBottom + kLevelPitch * static_cast<float>(level - 1); }

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box, Vec2 position,
            Vec2 anchor = {0.5f, 0.5f}) {
    Text* label = Ui::CreateText(name, parent, text, size, box, position, anchor);
    label->bold = true;
    label->outlineColor = kOutline;
    label->outlineWidth = 3;
    return label;
}

// The map's controller: the level buttons' handler and the way to the level scene.
class MapStandIn : public Component {
public:
    Ref<SceneTransition> toPlay;
    Ref<SceneTransition> toHome;
    Ref<ScrollRect> scroll;
    int focusLevel = 1;  // the level the play button plays and the view opens on
    int levelCount = kMapLevels;

    static MAP_LEVEL_STATUS StatusOf(int level) {
        int opened = GameData::instance ? GameData::instance->GetOpendedLevel() : 1;
        if (level == opened) return MAP_LEVEL_STATUS::CURRENT;
        return level < opened ? MAP_LEVEL_STATUS::OPENED : MAP_LEVEL_STATUS::LOCKED;
    }

    void Start() override { ScrollTo(focusLevel); }

    void LevelClick(int level) {
        if (leaving_) return;
        if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
        if (StatusOf(level) == MAP_LEVEL_STATUS::LOCKED) return;
        LevelLoader* loader = LevelLoader::instance;
        if (!loader) {
            Debug::LogError("Map: no level loader, level " + std::to_string(level) + " can not start");
            return;
        }
        int previous = loader->level;
        loader->level = level;
        if (!loader->LoadLevel(false)) {
            // The loader has logged what is wrong with the file; the player stays on the map.
            Debug::LogError("Map: level " + std::to_string(level) + " can not be played");
            loader->level = previous;
            return;
        }
        leaving_ = true;
        if (SceneTransition* t = toPlay.get()) t->PerformTransition();
    }

    void PlayClick() { LevelClick(focusLevel); }

    void HomeClick() {
        if (leaving_) return;
        if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
        leaving_ = true;
        if (SceneTransition* t = toHome.get()) t->PerformTransition();
    }

private:
    // Opens the view with `level` in its middle.
    void ScrollTo(int level) {
        ScrollRect* s = scroll.get();
        if (!s) return;
        Rect content = s->contentBounds(), view = s->viewBounds();
        float range = content.h - view.h;
        if (range <= 0) return;
        float target = (TrailY(level) - view.h * 0.5f) / range;
        s->SetVerticalNormalizedPosition(std::clamp(target, 0.f, 1.f));
    }

    bool leaving_ = false;
};

SceneTransition* AddTransition(GameObject* go, const char* scene) {
    auto* t = go->AddComponent<SceneTransition>();
    t->scene = scene;
    t->duration = 1.0f;
    t->isScenePlay = false;
    return t;
}

std::function<void()> OnMap(MapStandIn* map, void (MapStandIn::*method)()) {
    return [ref = Ref<MapStandIn>(map), method] {
        if (MapStandIn* m = ref.get()) (m->*method)();
    };
}

// One level on the trail: its button with the number over it and, once passed, its best stars.
void BuildLevelButton(Transform* content, int level, MapStandIn* map) {
    MAP_LEVEL_STATUS status = MapStandIn::StatusOf(level);
    const char* picture = status == MAP_LEVEL_STATUS::CURRENT  ? "Art/Map/level_current"
                          : status == MAP_LEVEL_STATUS::OPENED ? "Art/Map/level_opened"
                                                               : "Art/Map/level_locked";
    std::string number = std::to_string(level);
    Button* button = Ui::CreateButton("Level" + number + "Button", content, picture, {130, 130},
                                      {TrailX(level), TrailY(level)}, {0.5f, 0.f});
    RectTransform::Of(button->gameObject())->pivot = {0.5f, 0.5f};
    button->gameObject()->GetComponent<Image>()->preserveAspect = true;
    button->interactable = status != MAP_LEVEL_STATUS::LOCKED;
    button->AddListener([ref = Ref<MapStandIn>(map), level] {
        if (MapStandIn* m = ref.get()) m->LevelClick(level);
    });
    Transform* b = &button->transform();
    // A locked button's picture is its padlock; the number would sit on top of it.
    if (status == MAP_LEVEL_STATUS::LOCKED) return;
    Label("Number", b, number, 50, {120, 70}, {0, 4});
    // The level being played has no result yet.
    if (status == MAP_LEVEL_STATUS::CURRENT) return;
    int stars = GameData::instance ? GameData::instance->GetLevelStar(level) : 0;
    for (int k = 0; k < 3; ++k) {
        Image* star = Ui::CreateImage("Star" + std::to_string(k + 1), b, k < stars ? "Art/UI/star_filled" : "Art/UI/star_empty",
                                      {44, 44}, {(k - 1) * 44.f, -70 + (k == 1 ? -6.f : 0.f)});
        star->preserveAspect = true;
        star->raycastTarget = false;
    }
}

}  // namespace

void BuildMapScene() {
    AddGameSingletons();
    CreateMainCamera(6.4f);
    // Taller than any phone so no edge shows on long screens.
    WorldPicture("Background", "Art/Map/map_page_1", {9.6f, 17.07f}, Layers::Background, 0);

    GameObject* canvasObject = Ui::CreateCanvas("Canvas", Layers::UI);
    Transform* canvas = &canvasObject->transform();

    GameObject* mapObject = GameObject::Create("MapScene");
    mapObject->SetActive(false);  // starts once its buttons are in place
    auto* map = mapObject->AddComponent<MapStandIn>();
    map->toPlay = AddTransition(GameObject::Create("ToPlay", &mapObject->transform()), kPlayScene);
    map->toHome = AddTransition(GameObject::Create("ToHome", &mapObject->transform()), kMainMenuScene);

    Configure* config = Configure::instance;
    int maxLevel = config ? config->maxLevel : kMapLevels;
    map->levelCount = std::clamp(maxLevel, 1, kMapLevels);
    int opened = GameData::instance ? GameData::instance->GetOpendedLevel() : 1;
    map->focusLevel = std::clamp(opened, 1, maxLevel);
    // After a win the popup names the level to go on with; the map takes it once.
    if (config && config->autoPopup > 0 && opened < maxLevel) {
        map->focusLevel = std::clamp(config->autoPopup, 1, opened);
        config->autoPopup = 0;
    }

    // ---- the trail, in a view that scrolls up and down
    GameObject* view = Ui::CreateStretched("LevelScroll", canvas);
    RectTransform* viewRect = RectTransform::Of(view);
    viewRect->sizeDelta = {0, -(kTopBar + kBottomBar)};
    viewRect->SetAnchoredPosition({0, (kBottomBar - kTopBar) * 0.5f});
    auto* catcher = view->AddComponent<Image>();  // takes drags that start between the buttons
    catcher->sprite = Sprite::Solid(Color{1, 1, 1, 1});
    catcher->color = Color{1, 1, 1, 0};
    view->AddComponent<RectMask2D>();
    float contentHeight = TrailY(map->levelCount) + kTrailBottom + 40;
    GameObject* content = Ui::CreateElement("Content", &view->transform(), {720, contentHeight}, {0, 0}, {0.5f, 1.f});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = RectTransform::Of(content);
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    map->scroll = scroll;

    Transform* trail = &content->transform();
    // Dots between the stops show the way.
    for (int level = 1; level < map->levelCount; ++level)
        for (int d = 1; d <= 2; ++d) {
            float t = d / 3.f;
            Vec2 p{TrailX(level) + (TrailX(level + 1) - TrailX(level)) * t, TrailY(level) + kLevelPitch * t};
            Image* dot = Ui::CreateImage("Dot", trail, "Art/Map/path_dot", {20, 20}, p, {0.5f, 0.f});
            RectTransform::Of(dot->gameObject())->pivot = {0.5f, 0.5f};
            dot->raycastTarget = false;
        }
    for (int level = 1; level <= map->levelCount; ++level) BuildLevelButton(trail, level, map);
    if (opened <= map->levelCount) {
        // The marker bobs over the level the player is on.
        // Beside the button, on the side away from the next stop, so it covers neither.
        float side = TrailX(opened + 1) > TrailX(opened) ? -1.f : 1.f;
        Image* person = Ui::CreateImage("Person", trail, "Art/Map/person", {62, 80},
                                        {TrailX(opened) + side * 92, TrailY(opened) + 30}, {0.5f, 0.f});
        RectTransform::Of(person->gameObject())->pivot = {0.5f, 0.5f};
        person->preserveAspect = true;
        person->raycastTarget = false;
        Tweens::MoveLocal(person->gameObject(), person->transform().localPosition + Vec3{0, 16, 0}, 1.f)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Yoyo);
    }

    // ---- top bar: home, stars earned, purse, over a band the trail scrolls under
    Image* band = Ui::CreateImage("TopBar", canvas, nullptr, {0, kTopBar}, {0, 0}, {0.5f, 1});
    RectTransform::Of(band->gameObject())->SetAnchors({0, 1}, {1, 1});
    band->sprite = Sprite::Solid(Color{1, 1, 1, 1});
    band->color = Color::Rgb(26, 74, 134);
    band->raycastTarget = false;
    GameObject* home = Ui::CreateElement("HomeButton", canvas, {100, 100}, {24, -26}, {0, 1});
    auto* homeImage = home->AddComponent<Image>();
    homeImage->sprite = Sprites::Load("Art/UI/button_home");
    homeImage->preserveAspect = true;
    home->AddComponent<AnimatedButton>()->AddListener(OnMap(map, &MapStandIn::HomeClick));

    int starTotal = 0;
    for (int k = 1; k <= opened; ++k) starTotal += GameData::instance ? GameData::instance->GetLevelStar(k) : 0;
    GameObject* starBar = Ui::CreateElement("StarBar", canvas, {210, 76}, {-20, -38}, {0.5f, 1});
    starBar->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Image* starIcon = Ui::CreateImage("StarIcon", &starBar->transform(), "Art/UI/star_filled", {58, 58}, {10, 0}, {0, 0.5f});
    starIcon->raycastTarget = false;
    Label("StarText", &starBar->transform(), std::to_string(starTotal) + "/" + std::to_string(opened * 3), 36,
          {130, 60}, {-10, 0}, {1, 0.5f});

    int coins = GameData::instance ? GameData::instance->GetPlayerCoin() : 0;
    GameObject* coinBar = Ui::CreateElement("CoinBar", canvas, {210, 76}, {-22, -38}, {1, 1});
    coinBar->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Image* coinIcon = Ui::CreateImage("CoinIcon", &coinBar->transform(), "Art/UI/coin", {58, 58}, {10, 0}, {0, 0.5f});
    coinIcon->raycastTarget = false;
    Label("CoinText", &coinBar->transform(), std::to_string(coins), 38, {130, 60}, {-10, 0}, {1, 0.5f});

    // ---- play the level the player is on
    GameObject* play = Ui::CreateElement("PlayButton", canvas, {380, 130}, {0, 34}, {0.5f, 0});
    auto* playImage = play->AddComponent<Image>();
    playImage->sprite = Sprites::Load("Art/UI/button_wide_green");
    playImage->preserveAspect = true;
    play->AddComponent<Animator>("Button");
    play->AddComponent<AnimatedButton>()->AddListener(OnMap(map, &MapStandIn::PlayClick));
    Label("PlayText", &play->transform(), "Level " + std::to_string(map->focusLevel), 50, {340, 80}, {0, 6});
    Tweens::Scale(play, {1.05f, 1.05f, 1}, 0.9f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    // The loading cover the transitions show while the next scene loads.
    CreateLoadingCover({9.6f, 17.07f});

    mapObject->SetActive(true);
}

}  // namespace pondara
