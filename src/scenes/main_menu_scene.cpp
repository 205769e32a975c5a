// The aquarium, "MainMenu": a tank of water, light and bubbles with the koi, seaweed and shells
// the player owns, the coin and level labels, the store panel, the coin and play buttons and the
// guide's tutorial. Everything that can be bought is placed here, hidden until owned.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "aquarium/catalogue.h"
#include "aquarium/decorations.h"
#include "aquarium/fish_koi.h"
#include "aquarium/game_control.h"
#include "aquarium/labels.h"
#include "aquarium/tall_screen_fit.h"
#include "aquarium/tutorial_hoca_control.h"
#include "level/draw_layers.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics2d.h"
#include "platform/script_commands.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "ui/animated_button.h"
#include "ui/attention.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/scene_transition.h"
#include "ui/shown_while_hidden.h"

namespace pondara {

namespace {

// The tank's camera: 16 world units high, so the tall-screen sizes (8.95, 9.8) widen it as meant.
constexpr float kViewHalfHeight = 8.f;
// Seaweed is built at this scale (its picture at 1/20 size), the size its breathing numbers expect.
constexpr float kSeaweedScale = 20.f;
constexpr const char* kShopPopupTemplate = "Prefabs/UI/ShopPopupMap";
// Decorations sit nearest the viewer, so a press on one finds it before a fish or a fountain
// (z 0 and 1) that happens to lie over it.
constexpr float kDecorationZ = -0.5f;

using PopupKit::InkLabel;
using PopupKit::Label;

Vec2 PictureSize(const std::string& image, float height) {
    auto sprite = Sprites::Load(image);
    float aspect = sprite ? sprite->aspect() : 1.f;
    return {height * aspect, height};
}

template <class T>
std::function<void()> Call(T* target, void (T::*method)()) {
    return [ref = Ref<T>(target), method] {
        if (T* t = ref.get()) (t->*method)();
    };
}
template <class T>
std::function<void()> Call(T* target, void (T::*method)(int), int arg) {
    return [ref = Ref<T>(target), method, arg] {
        if (T* t = ref.get()) (t->*method)(arg);
    };
}

// A picture that takes presses and acts 0.1 s after the touch, with the click sound first.
AnimatedButton* MakeButton(const std::string& name, Transform* parent, const std::string& image, Vec2 size,
                           Vec2 position, Vec2 anchor, GameControl* sound) {
    GameObject* go = Ui::CreateElement(name, parent, size, position, anchor);
    auto* picture = go->AddComponent<Image>();
    picture->sprite = Sprites::Load(image);
    picture->preserveAspect = true;
    auto* button = go->AddComponent<AnimatedButton>();
    if (sound) button->AddListener(Call(sound, &GameControl::ButtonClickAudio));
    return button;
}

// A fat arrow that bobs towards what it points at (it points down unless turned); `position` is its
// centre's offset from the anchor, so turning it keeps it in place.
GameObject* MakeArrow(const std::string& name, Transform* parent, Vec2 position, Vec2 anchor, float turn = 0) {
    GameObject* go = Ui::CreateElement(name, parent, {86, 86}, {}, anchor);
    RectTransform* rt = RectTransform::Of(go);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    auto* picture = go->AddComponent<Image>();
    picture->sprite = Sprites::Load("Art/UI/arrow");
    picture->raycastTarget = false;
    go->transform().localRotation = turn;
    float rad = (turn - 90) * Mathf::Deg2Rad;  // the arrow's tip direction
    Vec3 toward{std::cos(rad) * 18, std::sin(rad) * 18, 0};
    Tweens::MoveLocal(go, go->transform().localPosition + toward, 0.45f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
    go->SetActive(false);
    return go;
}

// ---- the tank

void BuildTank() {
    // Sand from y −4.2 down, so the decorations stand above the bottom buttons; the picture reaches
    // past the view of the tallest phones (9.8 half height) except a sliver of sand colour below.
    GameObject* tank = WorldPicture("Tank", "Art/Aquarium/tank", {14.63f, 26.f}, Layers::Background, 0);
    tank->transform().localPosition = {0, 3.6f, 0};
    // Wide screens see past the tank's sides: mirrored copies carry its water and sand on,
    // seamless at the edges (a hair of overlap under the tank, so that neither an empty pixel
    // column nor a copy's soft edge shows between them).
    for (float side : {-1.f, 1.f}) {
        GameObject* more = WorldPicture(side < 0 ? "TankLeft" : "TankRight", "Art/Aquarium/tank", {14.63f, 26.f},
                                        Layers::Background, -1, &tank->transform());
        more->transform().localPosition = {side * (14.63f - 0.03f), 0, 0};
        more->GetComponent<SpriteRenderer>()->flipX = true;
    }
    GameObject* rays = WorldPicture("LightRays", "Art/Aquarium/light_rays", {11.3f, 8.4f}, Layers::Effect, -10);
    rays->transform().localPosition = {0, 5.2f, 0};
    auto* raySprite = rays->GetComponent<SpriteRenderer>();
    raySprite->color = Color{1, 1, 1, 0.55f};
    // The light breathes slowly, as if through moving water. Its alpha moves in steps of 1/16
    // (two levels of a pixel at most, too little to see): the big picture is then blended again
    // twice a second instead of every frame.
    Tweens::Value(
        0.35f, 0.7f, 3.2f,
        [ref = Ref<SpriteRenderer>(raySprite)](float a) {
            if (ref) ref->color.a = std::round(a * 16.f) / 16.f;
        },
        raySprite)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);

    // Bubbles rising from the sand, a few streams at their own pace.
    struct Stream {
        float x, rate, size;
    } streams[] = {
        {-3.2f, 1.2f, 0.16f}, {-1.2f, 0.7f, 0.12f}, {0.6f, 1.6f, 0.14f}, {2.8f, 0.9f, 0.18f}, {3.9f, 0.5f, 0.1f}};
    int n = 0;
    for (const Stream& s : streams) {
        GameObject* go = GameObject::Create("Bubbles" + std::to_string(++n));
        go->transform().localPosition = {s.x, -4.9f, 0};
        auto* p = go->AddComponent<ParticleSystem>();
        p->sprite = Sprites::Load("Art/Aquarium/bubble");
        p->burst = 2;
        p->rate = s.rate;
        p->loop = true;
        p->duration = 5;
        p->lifetime = {5.5f, 7.5f};
        p->speed = {1.4f, 2.1f};
        p->angle = {84, 96};
        p->size = {s.size * 0.6f, s.size};
        p->endSize = s.size * 1.4f;
        p->colorStart = Color{1, 1, 1, 0.85f};
        p->colorEnd = Color{1, 1, 1, 0.2f};
        p->radius = 0.15f;
        p->layer = Layers::Effect;
        p->order = -5;
        p->stepRate = 24;  // a step each frame of a window at rest: a bubble rises 3 to 5 px a step
    }
}

struct Store {
    TutorialHoCaControl* control = nullptr;
    GameControl* game = nullptr;
};

GameObject* BuildKoi(const KoiEntry& e, const Prefab* fountain, Transform* wayPointRoot) {
    GameObject* fish = GameObject::Create(e.name);
    fish->tag = FishKoiPointMove::kTag;
    fish->SetActive(false);
    // A little behind the decorations, so a press where a fish crosses a seaweed still grabs the seaweed.
    fish->transform().localPosition = {e.start.x, e.start.y, 1};
    fish->transform().localRotation = e.start.x > 0 ? 180.f : 0.f;
    // Body 100 × 60 and tail 50 × 60 pictures; the tail's joint meets the body at x = 4 of 100.
    float bodyWidth = e.length / 1.46f;
    float height = bodyWidth * 0.6f;
    GameObject* visual = GameObject::Create("Visual", &fish->transform());
    GameObject* pivot = GameObject::Create("TailPivot", &visual->transform());
    pivot->transform().localPosition = {-0.46f * bodyWidth, 0, 0};
    GameObject* tail =
        WorldPicture("Tail", e.art + "_tail", {bodyWidth * 0.5f, height}, Layers::Item, 20, &pivot->transform());
    tail->transform().localPosition = {-0.25f * bodyWidth, 0, 0};
    WorldPicture("Body", e.art + "_body", {bodyWidth, height}, Layers::Item, 21, &visual->transform());

    auto* body = fish->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->linearDrag = 0;
    body->mass = 1;
    auto* collider = fish->AddComponent<CircleCollider2D>();
    collider->radius = height * 0.45f;
    collider->isTrigger = true;  // fish glide through each other; triggers still meet seaweed and fountains
    fish->AddComponent<FishKoiMovementAIRigidbody>();
    fish->AddComponent<FishKoiSteering>();
    auto* move = fish->AddComponent<FishKoiPointMove>();
    move->ObjectVonNuoc = fountain;
    int k = 0;
    for (const Vec3& p : e.wayPoints) {
        GameObject* point = GameObject::Create(e.name + "_Point" + std::to_string(k++), wayPointRoot);
        point->transform().localPosition = p;
        move->listTarget.emplace_back(point);
    }
    fish->AddComponent<KoiSwimAnimation>();
    return fish;
}

GameObject* BuildSeaweed(const DecorationEntry& e, int order) {
    GameObject* item = GameObject::Create(e.name);
    item->tag = ScaleRongReuControl::kTag;
    item->SetActive(false);
    item->transform().localPosition = {e.position.x, e.position.y, kDecorationZ};
    item->transform().localScale = {kSeaweedScale, kSeaweedScale, 1};
    Vec2 size = PictureSize(e.art, e.height);
    float unit = 1.f / kSeaweedScale;

    // Child 0 is the control panel (hidden until the seaweed is tapped), child 1 the picture.
    GameObject* panel = GameObject::Create("Panel", &item->transform());
    panel->transform().localScale = {unit, unit, 1};
    panel->transform().localPosition = {0, (e.height + 0.45f) * unit, -0.1f * unit};
    panel->SetActive(false);
    WorldPicture("PanelBack", "Art/UI/panel_dark", {1.9f, 0.62f}, Layers::UI, 0, &panel->transform());
    const char* icons[] = {"Art/UI/button_plus", "Art/UI/count_badge", "Art/UI/tick"};
    const char* names[] = {"ZoomIn", "ZoomOut", "Close"};
    for (int i = 0; i < 3; ++i) {
        GameObject* b = WorldPicture(names[i], icons[i], {0.5f, 0.5f}, Layers::UI, 1, &panel->transform());
        b->transform().localPosition = {(i - 1) * 0.6f, 0, -0.05f};
        auto* hit = b->AddComponent<CircleCollider2D>();
        hit->radius = 0.26f;
        hit->isTrigger = true;
        if (i == 1) {  // a minus sign on the round badge
            GameObject* bar = GameObject::Create("Minus", &b->transform());
            auto* s = bar->AddComponent<SpriteRenderer>();
            s->sprite = Sprite::Solid(Color::White());
            s->size = {0.26f, 0.07f};
            s->sortingLayer = Layers::UI;
            s->sortingOrder = 2;
        }
    }

    GameObject* picture =
        WorldPicture("Picture", e.art, {size.x * unit, size.y * unit}, Layers::Item, order, &item->transform());
    picture->transform().localPosition = {0, size.y * 0.5f * unit, 0};
    auto* box = item->AddComponent<BoxCollider2D>();
    box->size = {size.x * 0.7f * unit, size.y * 0.95f * unit};
    box->offset = {0, size.y * 0.5f * unit};
    box->isTrigger = true;
    auto* control = item->AddComponent<ScaleRongReuControl>();
    control->speed = 0.8f;                // a slow breath: 2.5 s each way
    control->shakeAmount = {0, 0.3f, 7};  // a sway one can see as a fish brushes past
    return item;
}

GameObject* BuildShell(const DecorationEntry& e, int order) {
    GameObject* item = WorldPicture(e.name, e.art, PictureSize(e.art, e.height), Layers::Item, order);
    item->SetActive(false);
    item->transform().localPosition = {e.position.x, e.position.y, kDecorationZ};
    auto* hit = item->AddComponent<CircleCollider2D>();
    hit->radius = e.height * 0.5f;
    hit->isTrigger = true;
    item->AddComponent<OcSoController>();
    return item;
}

// One card of the store: picture, name, and the buy button with its price; "Owned" lies under the
// button and shows once the button is hidden (and no lock badge stands there instead). The picture
// keeps to the card's upper part, clear of the name, whatever its shape.
GameObject* BuildCard(Transform* page, int slot, const std::string& title, const std::string& icon, Vec2 iconSize,
                      int price, const std::string& buttonName, GameControl* sound, std::function<void()> buy) {
    int column = slot % 3, row = slot / 3;
    GameObject* card =
        Ui::CreateElement(title + "Card", page, {212, 146}, {(column - 1) * 222.f, row == 0 ? 76.f : -76.f});
    card->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_small");
    constexpr float kIconBoxW = 160, kIconBoxH = 62;
    float fit = std::min({1.f, kIconBoxW / iconSize.x, kIconBoxH / iconSize.y});
    Image* picture = Ui::CreateImage("Icon", &card->transform(), icon, iconSize * fit, {0, 38});
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    InkLabel("Title", &card->transform(), title, 22, {200, 26}, {0, -13}, {0.5f, 0.5f});
    Text* owned = InkLabel("Owned", &card->transform(), "OWNED", 24, {180, 44}, {0, 4}, {0.5f, 0});
    owned->color = Color::Rgb(60, 150, 70);
    AnimatedButton* button =
        MakeButton(buttonName, &card->transform(), "Art/UI/button_wide_green", {140, 44}, {0, 4}, {0.5f, 0}, sound);
    owned->gameObject()->AddComponent<ShownWhileHidden>()->others.emplace_back(button->gameObject());
    button->AddListener(std::move(buy));
    Transform* bt = &button->transform();
    if (price == 0) {
        Label("Price", bt, "FREE", 26, {130, 40}, {0, 2}, {0.5f, 0.5f});
    } else {
        Image* coin = Ui::CreateImage("Coin", bt, "Art/UI/coin", {28, 28}, {-38, 1});
        coin->raycastTarget = false;
        Label("Price", bt, std::to_string(price), 26, {90, 40}, {12, 2}, {0.5f, 0.5f});
    }
    return card;
}

GameObject* BuildPage(const std::string& name, Transform* panel) {
    GameObject* page = Ui::CreateElement(name, panel, {680, 300}, {0, 14}, {0.5f, 0});
    return page;
}

void BuildStorePanel(Transform* canvas, Store& s, const AquariumCatalogue& catalogue,
                     const std::vector<GameObject*>& fish, const std::vector<GameObject*>& seaweed,
                     const std::vector<GameObject*>& shells) {
    TutorialHoCaControl* c = s.control;
    GameControl* g = s.game;
    GameObject* panel = Ui::CreateElement("PanelShop", canvas, {700, 430}, {0, 186}, {0.5f, 0});
    panel->AddComponent<Image>()->sprite = Sprites::Load("Art/Aquarium/store_panel");
    Transform* pt = &panel->transform();

    const char* tabArt[] = {"Art/Aquarium/tab_fish", "Art/Aquarium/tab_seaweed", "Art/Aquarium/tab_shell"};
    const char* tabNames[] = {"TabFish", "TabSeaweed", "TabShell"};
    Ref<GameObject>* ticks[] = {&g->tick_fish, &g->tick_cay, &g->tick_vooc};
    for (int i = 0; i < 3; ++i) {
        AnimatedButton* tab = MakeButton(tabNames[i], pt, tabArt[i], {92, 92}, {22 + i * 104.f, -14}, {0, 1}, g);
        tab->AddListener(Call(g, &GameControl::PressShowPanelShop, i + 1));
        GameObject* tick = Ui::CreateElement("Tick", &tab->transform(), {40, 40}, {6, -6}, {1, 0});
        auto* tickImage = tick->AddComponent<Image>();
        tickImage->sprite = Sprites::Load("Art/UI/tick");
        tickImage->raycastTarget = false;
        tick->SetActive(i == 0);
        *ticks[i] = Ref<GameObject>(tick);
    }
    Label("StoreTitle", pt, "STORE", 44, {220, 60}, {-104, -30}, {1, 1});
    AnimatedButton* close = MakeButton("CloseStoreButton", pt, "Art/UI/button_close", {70, 70}, {-14, -14}, {1, 1}, g);
    close->AddListener(Call(g, &GameControl::ClosePanelShop));

    GameObject* fishPage = BuildPage("PanelShopFish", pt);
    GameObject* decorPage = BuildPage("PanelShopTranTri", pt);
    GameObject* shellPage = BuildPage("PanelShopOc", pt);
    decorPage->SetActive(false);
    shellPage->SetActive(false);
    g->PanelShopFish = Ref<GameObject>(fishPage);
    g->PanelShopTranTri = Ref<GameObject>(decorPage);
    g->PanelShopOc = Ref<GameObject>(shellPage);
    g->PanelShop = Ref<GameObject>(panel);

    for (size_t i = 0; i < catalogue.fish.size(); ++i) {
        const KoiEntry& e = catalogue.fish[i];
        int index = static_cast<int>(i) + 1;
        std::function<void()> buy = index == 1 ? Call(c, &TutorialHoCaControl::PressBuyFish01Tutorial)
                                               : Call(c, &TutorialHoCaControl::PressBuyFishByIndex, index);
        GameObject* card = BuildCard(&fishPage->transform(), static_cast<int>(i), e.title, e.art + "_icon", {132, 88},
                                     e.price, "BuyFish" + std::to_string(index), g, buy);
        GameObject* button = card->transform().Find("BuyFish" + std::to_string(index))->gameObject();
        c->listFishKoiBuy.emplace_back(fish[i]);
        c->listBtnBuyFish.emplace_back(button);
        c->listPriceFishKoi.push_back(e.price);
        if (index >= 2) {
            // Locked until its level is passed: the lock covers the button's place.
            button->SetActive(false);
            GameObject* lock = Ui::CreateElement("Lock", &card->transform(), {170, 46}, {0, 3}, {0.5f, 0});
            lock->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
            Image* padlock = Ui::CreateImage("Padlock", &lock->transform(), "Art/UI/lock", {34, 34}, {-60, 0});
            padlock->raycastTarget = false;
            Label("LockLevel", &lock->transform(), "Level " + std::to_string(e.lockLevel), 22, {120, 40}, {18, 0},
                  {0.5f, 0.5f});
            c->listBeatLevelFish.emplace_back(lock);
            card->transform().Find("Owned")->gameObject()->GetComponent<ShownWhileHidden>()->others.emplace_back(lock);
            c->listNumberLevelBuyFish.push_back(e.lockLevel);
        }
    }
    for (size_t i = 0; i < catalogue.seaweed.size(); ++i) {
        const DecorationEntry& e = catalogue.seaweed[i];
        int index = static_cast<int>(i) + 1;
        GameObject* card =
            BuildCard(&decorPage->transform(), static_cast<int>(i), e.title, e.art, {60, 92}, e.price,
                      "BuyRong" + std::to_string(index), g, Call(c, &TutorialHoCaControl::PressBuyRongByIndex, index));
        c->listRongBuy.emplace_back(seaweed[i]);
        c->listBtnRong.emplace_back(card->transform().Find("BuyRong" + std::to_string(index))->gameObject());
        c->listPriceRong.push_back(e.price);
    }
    for (size_t i = 0; i < catalogue.shells.size(); ++i) {
        const DecorationEntry& e = catalogue.shells[i];
        int index = static_cast<int>(i) + 1;
        GameObject* card =
            BuildCard(&shellPage->transform(), static_cast<int>(i), e.title, e.art, {84, 84}, e.price,
                      "BuyOc" + std::to_string(index), g, Call(c, &TutorialHoCaControl::PressBuyOcSoByIndex, index));
        c->listOcSoBuy.emplace_back(shells[i]);
        c->listBtnOcSo.emplace_back(card->transform().Find("BuyOc" + std::to_string(index))->gameObject());
        c->listPriceOcSo.push_back(e.price);
    }
    // The tutorial points at the first fish's buy button, from its right.
    c->MuiTenBuyFish =
        Ref<GameObject>(MakeArrow("MuiTenBuyFish", &fishPage->transform(), {-104, 28}, {0.5f, 0.5f}, -90));
    // Buying the tutorial's fish closes the store so the player sees it swim.
    c->ShopFishHoCaPanel = Ref<GameObject>(panel);
    panel->SetActive(false);
}

}  // namespace

void BuildMainMenuScene() {
    AddGameSingletons();
    if (!AudioManager::instance) {
        GameObject* audio = GameObject::Create("AudioManager");
        audio->AddComponent<AudioManager>()->LoadClips("Sounds");
    }
    Physics2D::SetGravity({0, 0});

    Camera* camera = CreateMainCamera(kViewHalfHeight);
    GameObject* cameraObject = camera->gameObject();
    camera->backgroundColor = Color::Rgb(236, 196, 128);  // the sand, should a screen reach past it
    cameraObject->AddComponent<XiaomiControlCamera>();
    cameraObject->AddComponent<Physics2DRaycaster>();

    BuildTank();

    AquariumCatalogue catalogue = AquariumCatalogue::Load();
    const Prefab* fountain = Templates::Load("Prefabs/Aquarium/VonNuoc");
    GameObject* wayPoints = GameObject::Create("WayPoints");
    std::vector<GameObject*> fish, seaweed, shells;
    for (const KoiEntry& e : catalogue.fish) fish.push_back(BuildKoi(e, fountain, &wayPoints->transform()));
    int order = 0;
    for (const DecorationEntry& e : catalogue.seaweed) seaweed.push_back(BuildSeaweed(e, order++));
    for (const DecorationEntry& e : catalogue.shells) shells.push_back(BuildShell(e, 10 + order++));

    // ---- interface
    GameObject* canvasObject = Ui::CreateCanvas("Canvas", Layers::UI);
    Transform* canvas = &canvasObject->transform();

    Store s;
    GameObject* controlObject = GameObject::Create(TutorialHoCaControl::kObjectName);
    controlObject->SetActive(false);  // starts once every list below is filled
    s.control = controlObject->AddComponent<TutorialHoCaControl>();
    GameObject* gameObject = GameObject::Create("GameControl");
    gameObject->SetActive(false);
    s.game = gameObject->AddComponent<GameControl>();
    auto* transition = gameObject->AddComponent<SceneTransition>();
    transition->scene = kMapScene;
    transition->duration = 1.0f;
    transition->isScenePlay = false;
    if (Templates::Exists(kShopPopupTemplate)) {
        auto* opener = gameObject->AddComponent<PopupOpener>();
        opener->popupPrefab = Templates::Load(kShopPopupTemplate);
        s.game->shopPopup = Ref<PopupOpener>(opener);
    }
    TutorialHoCaControl* c = s.control;
    GameControl* g = s.game;

    // Coins, top left; the same label serves the store, so a purchase and the coin shop both
    // refresh what the player sees.
    GameObject* coinBar = Ui::CreateElement("CoinBar", canvas, {250, 76}, {22, -26}, {0, 1});
    coinBar->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Image* coinIcon = Ui::CreateImage("CoinIcon", &coinBar->transform(), "Art/UI/coin", {62, 62}, {6, 0}, {0, 0.5f});
    coinIcon->raycastTarget = false;
    Text* coins = Label("CoinText", &coinBar->transform(), "0", 40, {130, 60}, {8, 0}, {0.5f, 0.5f});
    g->coinText = Ref<GameObject>(coins->gameObject());
    c->TextCoin = g->coinText;
    AnimatedButton* coinButton =
        MakeButton("CoinButton", &coinBar->transform(), "Art/UI/button_plus", {72, 72}, {34, 0}, {1, 0.5f}, g);
    coinButton->AddListener(Call(g, &GameControl::CoinButtonClick));

    // The level reached, top right.
    GameObject* levelBar = Ui::CreateElement("LevelBar", canvas, {210, 76}, {-22, -26}, {1, 1});
    levelBar->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_dark");
    Label("LevelCaption", &levelBar->transform(), "LEVEL", 28, {110, 50}, {16, 0}, {0, 0.5f});
    Text* level = Label("LevelText", &levelBar->transform(), "1", 40, {80, 60}, {-14, 0}, {1, 0.5f});
    c->LevelText = Ref<GameObject>(level->gameObject());

    // Store and play, along the bottom: side by side from the middle, so that on a wide screen
    // the store stays beside the play button rather than alone in a corner.
    AnimatedButton* store =
        MakeButton("StoreButton", canvas, "Art/UI/button_wide_green", {176, 96}, {-252, 34}, {0.5f, 0}, g);
    Label("StoreLabel", &store->transform(), "STORE", 38, {170, 60}, {0, 4}, {0.5f, 0.5f});
    store->AddListener(Call(g, &GameControl::OpenPanelShop, 1));
    store->AddListener(Call(c, &TutorialHoCaControl::PressStoreShowTutorial));
    AnimatedButton* play =
        MakeButton("PlayButton", canvas, "Art/UI/button_wide_play", {300, 110}, {0, 26}, {0.5f, 0}, g);
    play->AddListener(Call(c, &TutorialHoCaControl::PressMatch3Tutorial));
    play->AddListener(Call(g, &GameControl::PlayMatch3Game));
    Tweens::Scale(play->gameObject(), {1.05f, 1.05f, 1}, 0.9f).SetEase(Ease::InOutSine).SetLoopsFor(kAttentionSeconds);
    GameObject* storeArrow = MakeArrow("MuiTenStore", canvas, {-252, 182}, {0.5f, 0});
    GameObject* playArrow = MakeArrow("MuiTenPlay", canvas, {0, 188}, {0.5f, 0});

    BuildStorePanel(canvas, s, catalogue, fish, seaweed, shells);

    // Not enough coins: a dimmed screen with the notice and an OK button.
    GameObject* lose = Ui::CreateStretched("PanelLoseCoin", canvas);
    auto* dim = lose->AddComponent<Image>();
    dim->sprite = Sprite::Solid(Color{0, 0, 0, 1});
    dim->color = Color{0.04f, 0.06f, 0.12f, 0.6f};
    Image* notice = Ui::CreateImage("Notice", &lose->transform(), "Art/Aquarium/panel_lose_coin", {560, 327}, {0, 40});
    notice->preserveAspect = true;
    AnimatedButton* ok = MakeButton("CloseLoseCoinButton", &lose->transform(), "Art/UI/button_wide_ok", {220, 80},
                                    {0, -180}, {0.5f, 0.5f}, g);
    ok->AddListener(Call(c, &TutorialHoCaControl::PressClosePanelLoseCoin));
    lose->SetActive(false);
    c->PanelLoseCoin = Ref<GameObject>(lose);

    // The guide: picture, words (child 1), next button.
    // High up, clear of the store panel and of most of the water the fish swim in.
    GameObject* guide = Ui::CreateElement("TutorialPanel", canvas, {664, 236}, {0, -122}, {0.5f, 1});
    guide->AddComponent<Image>()->sprite = Sprites::Load("Art/UI/panel_small");
    Image* dezu = Ui::CreateImage("Guide", &guide->transform(), "Art/UI/guide", {170, 187}, {-14, 6}, {0, 0.5f});
    dezu->preserveAspect = true;
    dezu->raycastTarget = false;
    // Inside the panel's frame and above the next button; a long line wraps, then shrinks.
    Text* words = InkLabel("TutorialText", &guide->transform(), "", 30, {430, 128}, {-40, 36}, {1, 0.5f});
    words->alignment = TextStyle::Align::Left;
    words->wrap = true;
    AnimatedButton* next =
        MakeButton("NextTutorialButton", &guide->transform(), "Art/UI/button_next", {78, 78}, {-14, 10}, {1, 0}, g);
    next->AddListener(Call(c, &TutorialHoCaControl::PressNextTutorial));
    Tweens::Scale(dezu->gameObject(), {1.04f, 0.97f, 1}, 1.1f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    // Made after the guide's panel so it is drawn over it: it points at the coin button from its right.
    GameObject* coinArrow = MakeArrow("MuiTenCoin", canvas, {362, -64}, {0, 1}, -90);

    c->TutorialPanel = Ref<GameObject>(guide);
    c->MuiTenStore = Ref<GameObject>(storeArrow);
    c->MuiTenCoin = Ref<GameObject>(coinArrow);
    c->MuiTenPlay = Ref<GameObject>(playArrow);
    g->MuiTenCoin = c->MuiTenCoin;
    g->MuiTenPlay = c->MuiTenPlay;
    g->TextTutorial = Ref<GameObject>(words->gameObject());

    // The guide's look for a tutorial left half-way: its words and arrow for that step.
    int step = c->tutorialStep();
    guide->SetActive(step >= 1 && step <= 6);
    if (step >= 1 && step <= 6) SetLabelText(words->gameObject(), TutorialHoCaControl::TutorialTexts()[step - 1]);
    if (step == 3) storeArrow->SetActive(true);
    if (step == 4) c->MuiTenBuyFish->SetActive(true);
    if (step == 5) coinArrow->SetActive(true);
    if (step == 6) playArrow->SetActive(true);

    // The loading cover the transition shows while the map loads.
    CreateLoadingCover({11.3f, 20.1f});

    controlObject->SetActive(true);
    gameObject->SetActive(true);
}

}  // namespace pondara
