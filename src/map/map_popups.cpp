/*
 * Builds the map's coin shop, daily gift and lucky wheel popups in code and registers them as
 * templates. Each builder frames a popup, adds the components that run it, creates the pictures,
 * labels and buttons, and hands over Refs to the parts that change later. Most presses go back
 * through callbacks that look their component up again each time. The coin pack rows are also
 * installed for the level's shop, and a script command and a state dump expose the clock and the
 * stored rewards. RegisterMapExtensions is the entry to all of it.
 */
#include "map/map_popups.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "level/game_data.h"
#include "map/daily_control.h"
#include "map/fortune_wheel_manager.h"
#include "map/iap_manager.h"
#include "map/level_control.h"
#include "map/map_scene.h"
#include "map/shop_manager.h"
#include "map/snap_scroll_rect.h"
#include "map/spins.h"
#include "map/ui_level.h"
#include "platform/animator.h"
#include "platform/graphics.h"
#include "platform/player_prefs.h"
#include "platform/script_commands.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/wall_clock.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/coin_pack_rows.h"
#include "ui/daily_gift_clock.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/store_service.h"

namespace pondara {

namespace {

using PopupKit::InkLabel;
using PopupKit::Label;
using PopupKit::Picture;
using PopupKit::PictureButton;
// The map's popups are a little wider than the level's.
constexpr float kFrameWidth = 620.f;

template <class C, class F>
std::function<void()> On(C* target, F f) {
    // Keeps a Ref, not the raw pointer, and asks it at each press, so the press does nothing once
    // the Ref gives null. `f` is stored in the callback, so whatever it captures should be
    // captured by value.
    return [ref = Ref<C>(target), f] {
        if (C* t = ref.get()) f(*t);
    };
}

// The kit's framed popup, with a close button in its upper corner.
Transform* Frame(GameObject& go, const std::string& title, float height) {
    Transform* root = PopupKit::Frame(go, title, height, kFrameWidth);
    // The offsets count from the middle of the frame: at a height of 760 the button sits at (280,
    // 340), 30 and 40 inside the corner.
    PictureButton("CloseButton", root, "Art/UI/button_close", {92, 92}, {kFrameWidth * 0.5f - 30, height * 0.5f - 40},
                  PopupKit::On(go, &Popup::Close));
    return root;
}

// A panel that covers its parent and takes every press (a result shown over a wheel).
GameObject* Overlay(const std::string& name, Transform* parent, Vec2 size) {
    GameObject* go = Ui::CreateElement(name, parent, size, {0, 0});
    auto* panel = go->AddComponent<Image>();
    // The image keeps its default raycast setting, unlike the wheels and shop rows that switch
    // theirs off, since it is what catches the presses. Both callers hide the panel once it is
    // filled.
    panel->sprite = Sprites::Load("Art/UI/panel_small");
    return go;
}

// ---- daily gift

void BuildDailyGiftPopup(GameObject& go) {
    const float height = 760;
    Transform* root = Frame(go, "Daily Gift", height);
    auto* daily = go.AddComponent<DailyControl>();
    Text* hint = InkLabel("Hint", root, "A gift every day for four days!", 30, {540, 50}, {0, height * 0.5f - 110});
    hint->wrap = true;
    const Vec2 cells[4] = {{-130, 110}, {130, 110}, {-130, -170}, {130, -170}};
    const Vec2 panelSize{220, 262};
    for (int day = 1; day <= 4; ++day) {
        std::string d = std::to_string(day);
        Vec2 at = cells[day - 1];
        AnimatedButton* button = PictureButton("Day" + d + "Button", root, "Art/UI/day_panel", panelSize, at,
                                               On(daily, [day](DailyControl& c) { c.PressGetGiftByDay(day); }));
        Transform* b = &button->transform();
        InkLabel("DayName", b, "Day " + d, 36, {200, 50}, {0, 92});
        Picture("Gift", b, "Art/UI/gift_box", {110, 110}, {0, 10});
        Picture("Coin", b, "Art/UI/coin", {44, 44}, {-40, -82});
        // The amount shown comes from the same Reward that PressGetGiftByDay pays from, so the two
        // can not drift apart.
        Label("Coins", b, std::to_string(DailyGift::Reward(day)), 38, {110, 50}, {22, -82});
        // The cover: taken days carry a tick, days still to come a padlock.
        GameObject* cover = Ui::CreateElement("Cover" + d, root, panelSize, at);
        auto* veil = cover->AddComponent<Image>();
        veil->sprite = Sprites::Load("Art/UI/day_panel_taken");
        veil->preserveAspect = true;
        veil->color = Color{1, 1, 1, 0.92f};
        InkLabel("DayName", &cover->transform(), "Day " + d, 36, {200, 50}, {0, 92});
        // DailyControl finds these two by the names "Tick" and "Lock" and silently skips a missing
        // one, so a rename here has to be made there too. Both are created, and ShowCoverMarks
        // leaves one of them on.
        Picture("Tick", &cover->transform(), "Art/UI/tick", {110, 110}, {0, -10});
        Picture("Lock", &cover->transform(), "Art/UI/lock", {100, 100}, {0, -10});
        // Added in day order, which makes entry d - 1 the cover of day d, as DailyControl expects.
        daily->Daily_Disable_Image_Day.emplace_back(cover);
    }
}

// ---- wheels

// Labels on a wheel, one per sector, each turned to read from the centre outwards.
void SectorLabels(Transform* wheel, int sectors, float radius, const std::function<std::string(int)>& text,
                  const std::function<float(int)>& angleOf) {
    for (int k = 0; k < sectors; ++k) {
        float a = angleOf(k);
        // The extra 90 degrees put angle 0 at the top, with angles growing anticlockwise. At a
        // radius of 138, angle 0 gives (0, 138) and angle 90 gives (-138, 0); a wheel turned by
        // -90 then brings that second label to the top, under the pointer.
        float rad = (a + 90.f) * 3.14159265f / 180.f;
        Text* label = Label("Sector" + std::to_string(k), wheel, text(k), 34, {110, 48},
                            {radius * std::cos(rad), radius * std::sin(rad)});
        // When the wheel stops at minus this angle the two turns cancel out, so the winning label
        // stands upright.
        label->transform().localRotation = a;
    }
}

// Fills the panel with the wheel, its counters and the turn button, and hands the parts to
// `lucky`. The texts given here are placeholders: FortuneWheelManager writes the real turns in
// Start and the real time in Update.
void BuildLuckyPanel(Transform* root, GameObject* panel, FortuneWheelManager* lucky) {
    Transform* p = &panel->transform();
    lucky->PanelPopupMap = Ref<GameObject>(panel);
    GameObject* wheel = Ui::CreateElement("Circle", p, {420, 420}, {0, 90});
    auto* picture = wheel->AddComponent<Image>();
    picture->sprite = Sprites::Load("Art/UI/wheel_lucky");
    picture->raycastTarget = false;
    // Sector k (angle 30 k) pays the table's coins for that angle.
    SectorLabels(
        &wheel->transform(), 12, 138, [](int k) { return std::to_string(FortuneWheelManager::PrizeForAngle(30 * k)); },
        [](int k) { return 30.f * k; });
    lucky->Circle = Ref<GameObject>(wheel);
    Picture("Pointer", p, "Art/UI/wheel_pointer", {64, 64}, {0, 300});
    InkLabel("TurnsCaption", p, "Turns", 30, {160, 40}, {-200, -170});
    lucky->_NumberTurnSpinText = Label("Turns", p, "0", 46, {160, 56}, {-200, -214});
    InkLabel("TimerCaption", p, "Next turn", 30, {170, 40}, {200, -170});
    lucky->timer = Label("Timer", p, "03:00", 40, {170, 56}, {200, -214});
    lucky->TurnButton = PictureButton("TurnButton", p, "Art/UI/button_wide_spin", {240, 88}, {0, -200},
                                      On(lucky, [](FortuneWheelManager& m) { m.TurnWheel(); }));
    // Hangs from `root` and not from the panel, because PressClamLucky switches that panel off and
    // on while the prize has its own switch. Created after the panel, so that it covers the wheel.
    GameObject* prize = Overlay("PanelLucky", root, {560, 360});
    prize->transform().localPosition = {0, 60, 0};
    lucky->quantity = Label("Quantity", &prize->transform(), "", 38, {480, 150}, {0, 50});
    lucky->quantity->wrap = true;
    PictureButton("ClaimLuckyButton", &prize->transform(), "Art/UI/button_wide_claim", {240, 88}, {0, -100},
                  On(lucky, [](FortuneWheelManager& m) { m.PressClamLucky(); }));
    prize->SetActive(false);
    lucky->PanelLucky = Ref<GameObject>(prize);
}

// Of the amounts in the bonus wheel's table only 20 falls to the default; a new amount would share
// that picture until it gets a case of its own.
std::string RewardIcon(int coins) {
    switch (coins) {
        case 2: return "Art/UI/coin";
        case 4: return "Art/UI/coin_pack_1";
        case 6: return "Art/UI/coin_pack_2";
        case 10: return "Art/UI/coin_pack_3";
        default: return "Art/UI/coin_pack_4";
    }
}

void BuildRewardPanel(Transform* root, Spins* spins, float height) {
    GameObject* menu = Ui::CreateElement("MenuSpin", root, {kFrameWidth, height}, {0, 0});
    auto* back = menu->AddComponent<Image>();
    back->sprite = Sprites::Load("Art/UI/popup_frame");
    Transform* m = &menu->transform();
    InkLabel("Title", m, "Bonus Wheel", 46, {520, 70}, {0, height * 0.5f - 60});
    GameObject* wheel = Ui::CreateElement("Wheel", m, {420, 420}, {0, 90});
    auto* picture = wheel->AddComponent<Image>();
    picture->sprite = Sprites::Load("Art/UI/wheel");
    picture->raycastTarget = false;
    // A sector's coins, by the sector number the draw gives.
    static const int coins[8] = {10, 6, 4, 20, 2, 6, 4, 2};
    SectorLabels(
        &wheel->transform(), 8, 140, [](int k) { return std::to_string(coins[k]); },
        [](int k) { return Spins::SectorAngle(k); });
    spins->obj = Ref<GameObject>(wheel);
    Picture("Pointer", m, "Art/UI/wheel_pointer", {64, 64}, {0, 300});
    // One icon per sector, repeats included, so that the sector number is also the index into
    // `icons`.
    for (int k = 0; k < 8; ++k) spins->icons.push_back(Sprites::Load(RewardIcon(coins[k])));
    Image* sparkle = Picture("Sparkle", m, "Art/Map/open_level_effect", {520, 520}, {0, 90});
    Tweens::Rotate(sparkle->gameObject(), 360.f, 4.f).SetEase(Ease::Linear).SetLoops(-1);
    sparkle->gameObject()->SetActive(false);
    spins->spins_effect.emplace_back(sparkle->gameObject());
    spins->spinsbtn = PictureButton("SpinButton", m, "Art/UI/button_wide_spin", {240, 88}, {0, -200},
                                    On(spins, [](Spins& s) { s.spin(); }));
    spins->Spin_price_text = Label("SpinPrice", m, "Free", 32, {300, 44}, {0, -270});
    PictureButton("CloseSpinsButton", m, "Art/UI/button_close", {92, 92}, {kFrameWidth * 0.5f - 30, height * 0.5f - 40},
                  On(spins, [](Spins& s) { s.HideSpins(); }));
    GameObject* result = Overlay("EffectPanel", m, {560, 380});
    result->transform().localPosition = {0, 60, 0};
    spins->iconsRewarded = Picture("RewardIcon", &result->transform(), "Art/UI/coin", {100, 100}, {0, 110});
    spins->quantity = Label("Quantity", &result->transform(), "", 36, {480, 110}, {0, 10});
    spins->quantity->wrap = true;
    PictureButton("ClaimSpinButton", &result->transform(), "Art/UI/button_wide_claim", {240, 88}, {0, -110},
                  On(spins, [](Spins& s) { s.Claim(); }));
    result->SetActive(false);
    spins->EffectPanel = Ref<GameObject>(result);
    spins->MenuSpin = Ref<GameObject>(menu);
    spins->spinsobj = Ref<GameObject>(menu);
    menu->transform().localPosition = {0, -1400, 0};  // slides in from below
    menu->SetActive(false);
}

void BuildSpinPopup(GameObject& go) {
    const float height = 900;
    Transform* root = Frame(go, "Lucky Wheel", height);
    auto* lucky = go.AddComponent<FortuneWheelManager>();
    GameObject* panel = Ui::CreateElement("PanelPopupMap", root, {kFrameWidth, height - 160}, {0, -40});
    BuildLuckyPanel(root, panel, lucky);
    auto* spins = go.AddComponent<Spins>();
    PictureButton("BonusWheelButton", root, "Art/UI/button_wide_free", {200, 74}, {0, -height * 0.5f + 50},
                  On(spins, [](Spins& s) { s.ShowSpins(); }));
    InkLabel("BonusWheelCaption", root, "Bonus wheel", 28, {240, 40}, {0, -height * 0.5f + 100});
    // Built last, so that its panel lies over the lucky wheel and over the button that opens it.
    BuildRewardPanel(root, spins, height);
}

// ---- coin shop

// Fills in the store's prices once the store has answered.
class ShopPrices : public Component {
public:
    std::vector<std::pair<std::string, Ref<Text>>> labels;
    void Start() override { Refresh(); }
    // Asks again each frame until the store has answered, because the popup may open first and
    // nothing tells this component when the connection is made.
    void Update() override {
        if (!filled_) Refresh();
    }

private:
    void Refresh() {
        if (!IAPManager::IsInitialized()) return;
        for (auto& [id, label] : labels) {
            const Product* product = IAPManager::m_StoreController->WithID(id);
            if (Text* t = label.get())
                t->SetText(product && product->availableToPurchase ? product->localizedPriceString : "-");
        }
        // Set after one full pass whatever it found, so a product shown as "-" keeps that mark for
        // as long as this popup lives.
        filled_ = true;
    }
    bool filled_ = false;
};

// The five pack rows, under `root` from `top` down; `go` gets the store connection, the guard
// against double taps and the price filler. The map's shop and the level's shop share them.
void AddCoinPackRows(GameObject& go, Transform* root, float top, float pitch) {
    auto* iap = go.AddComponent<IAPManager>();
    auto* guard = go.AddComponent<ShopManager>();
    auto* prices = go.AddComponent<ShopPrices>();
    using Buy = void (IAPManager::*)();
    // Has to follow the order of kPacks, as `k` picks from both: row 0 shows 120 coins and must
    // call BuyProduct_120_coins. Out of step, a row would show one pack and buy another.
    const Buy buys[5] = {&IAPManager::BuyProduct_120_coins, &IAPManager::BuyProduct_256_coins,
                         &IAPManager::BuyProduct_436_coins, &IAPManager::BuyProduct_800_coins,
                         &IAPManager::BuyProduct_1200_coins};
    for (int k = 0; k < 5; ++k) {
        const IAPManager::Pack& pack = IAPManager::kPacks[k];
        std::string n = std::to_string(k + 1);
        // Rows go down from `top`: the map's shop passes 270 and 140, which gives 270, 130, -10,
        // -150 and -290.
        float y = top - k * pitch;
        Image* row = Ui::CreateImage("Pack" + n, root, "Art/UI/settings_row", {540, 120}, {0, y});
        row->raycastTarget = false;
        Transform* r = &row->transform();
        Picture("Picture", r, "Art/UI/coin_pack_" + n, {96, 96}, {-200, 0});
        Label("Coins", r, std::to_string(pack.coins) + " coins", 38, {220, 56}, {-40, 0});
        std::string id = *pack.id;
        Buy buy = buys[k];
        AnimatedButton* button =
            PictureButton("BuyPack" + n + "Button", r, "Art/UI/button_wide_buy", {160, 60}, {170, 12},
                          [shopRef = Ref<ShopManager>(guard), iapRef = Ref<IAPManager>(iap), id, buy] {
                              // The click sounds before the guard is asked, so a refused tap is
                              // still heard.
                              if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
                              // The guard lets one tap a second through: a double tap buys once.
                              ShopManager* shop = shopRef.get();
                              if (shop && !shop->BuyButtonClick(id)) return;
                              if (IAPManager* manager = iapRef.get()) (manager->*buy)();
                          });
        Text* price = InkLabel("Price", &button->transform(), "", 24, {150, 30}, {0, -46});
        prices->labels.emplace_back(id, price);
    }
}

void BuildShopPopup(GameObject& go) {
    const float height = 940;
    Transform* root = Frame(go, "Coin Shop", height);
    go.AddComponent<UIShopPopupMap>();
    AddCoinPackRows(go, root, height * 0.5f - 200, 140);
    // RestorePurchases is static, so this callback needs no Ref to a component.
    AnimatedButton* restore = PictureButton("RestoreButton", root, "Art/UI/button_wide_orange", {220, 70},
                                            {0, -height * 0.5f + 70}, [] { IAPManager::RestorePurchases(); });
    Label("RestoreText", &restore->transform(), "Restore", 30, {200, 50}, {0, 4});
}

// ---- script command and state

bool ParseSeconds(const std::string& s, long long& out) {
    // An empty string has to be refused here: strtoll would stop at once on the terminator, and
    // the end test below would pass.
    if (s.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise count against this number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    // The whole text must be used up: "+3600" gives 3600 and "-60" gives -60, while "12s" stops at
    // the s, and a lone "+" converts nothing, so both fail.
    return errno == 0 && *end == '\0';
}

// Reads the stored values and not the components, so most of the section is there with no popup
// open; the defaults stand in for keys that are not stored. The wheel and page entries appear only
// while their objects exist, so a reader must allow for missing keys.
nlohmann::json DumpRewards() {
    nlohmann::json j;
    j["now"] = WallClock::Now().Format24();
    j["IndexDayGift"] = PlayerPrefs::GetInt(DailyGift::kIndexDayKey, 1);
    j["CheckDaNhanGiftDay"] = PlayerPrefs::GetInt(DailyGift::kTakenDayKey, 0);
    j["DateDaily"] = PlayerPrefs::GetString(DailyGift::kDateKey, "");
    j["NumberTurnSpin"] = PlayerPrefs::GetInt(FortuneWheelManager::kTurnsKey, 0);
    j["TimeLucky"] = PlayerPrefs::GetString(FortuneWheelManager::kTimeKey, "");
    j["NumberQuayThuong"] = PlayerPrefs::GetInt(Spins::kPriceKey, 1);
    if (GameObject* popup = GameObject::Find("SpinPopupMap(Clone)"))
        if (auto* lucky = popup->GetComponent<FortuneWheelManager>()) {
            j["luckyPrize"] = lucky->lastPrize();
            if (GameObject* wheel = lucky->Circle.get()) j["luckyAngle"] = wheel->transform().localRotation;
        }
    if (auto* snap = GameObject::FindObjectOfType<SnapScrollRect>()) {
        j["mapPage"] = snap->index;
        int cleared = 0;
        // A cloud counts as cleared when its object exists but is switched off; an empty entry is
        // not counted.
        for (auto& cloud : snap->_may) cleared += cloud && !cloud->activeSelf() ? 1 : 0;
        j["cloudsCleared"] = cleared;
    }
    return j;
}

}  // namespace

// The builders above are local to this file, so these registrations are how other code reaches
// them. They have to be made before a popup, a component name, the command or the dump section is
// asked for.
void RegisterMapExtensions() {
    Templates::Register(kShopPopupTemplate, BuildShopPopup);
    CoinPackRows::Install(AddCoinPackRows);
    Templates::Register(kDailyGiftPopupTemplate, BuildDailyGiftPopup);
    Templates::Register(kSpinPopupTemplate, BuildSpinPopup);
    ComponentRegistry::Register<MapScene>("MapScene");
    ComponentRegistry::Register<UILevel>("UILevel");
    ComponentRegistry::Register<LevelControl>("LevelControl");
    ComponentRegistry::Register<SnapScrollRect>("SnapScrollRect");
    ComponentRegistry::Register<DailyControl>("DailyControl");
    ComponentRegistry::Register<LoadCheckGiftDaily>("LoadCheckGiftDaily");
    ComponentRegistry::Register<FortuneWheelManager>("FortuneWheelManager");
    ComponentRegistry::Register<Spins>("Spins");
    ComponentRegistry::Register<IAPManager>("IAPManager");
    ComponentRegistry::Register<ShopManager>("ShopManager");
    ComponentRegistry::Register<UIShopPopupMap>("UIShopPopupMap");
    // "clock +SECONDS": moves the wall clock (the gift's 24 hours, the wheel's countdown).
    ScriptCommands::Register("clock", [](ScriptCommandContext& ctx) -> CommandStatus {
        long long seconds = 0;
        if (ctx.args.size() != 1 || !ParseSeconds(ctx.args[0], seconds)) {
            ctx.error = "clock needs +SECONDS (or -SECONDS)";
            return CommandStatus::Failed;
        }
        WallClock::Advance(seconds);
        return CommandStatus::Done;
    });
    StateDump::Register("rewards", DumpRewards);
}

}  // namespace pondara
