/*
 * Runs the booster buttons under the board and builds the bar that holds them. BuildBoosterBar
 * creates the objects and fills the Booster's references, Start then opens or locks each place by
 * level, and from there taps drive everything. A tap either offers the booster's popup when the
 * stock is empty, arms the booster on the board, or disarms it. BoosterComplete ends a use: it
 * disarms, takes one from the stock and updates the label. The armed booster is stored only in the
 * board's `booster` field, while the stocks live in GameData.
 */
#include "ui/booster_bar.h"

#include "board/board.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/animator.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/help.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/ui_settings.h"

namespace pondara {

using namespace PopupKit;

namespace {

// Level 0 stands for no loader. It is below every first level on the bar, so all five places stay
// locked.
int Level() { return LevelLoader::instance ? LevelLoader::instance->level : 0; }

int TutorialLevel(BOOSTER_TYPE type) { return Booster::FirstLevel(type); }

}  // namespace

// The first level at which each bar booster is open, and also the level at which a tap on it
// advances the help. Types that have no place on the bar give 0.
int Booster::FirstLevel(BOOSTER_TYPE type) {
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return 7;
        case BOOSTER_TYPE::ROW_BREAKER: return 12;
        case BOOSTER_TYPE::COLUMN_BREAKER: return 15;
        case BOOSTER_TYPE::RAINBOW_BREAKER: return 18;
        case BOOSTER_TYPE::OVEN_BREAKER: return 25;
        default: return 0;
    }
}

// Also covers the three BEGIN_ boosters, which have no place on this bar. Without game data the
// answer is 0, which Click treats as an empty stock.
int Booster::Stock(BOOSTER_TYPE type) {
    const GameData* d = GameData::instance;
    if (!d) return 0;
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return d->GetSingleBreaker();
        case BOOSTER_TYPE::ROW_BREAKER: return d->GetRowBreaker();
        case BOOSTER_TYPE::COLUMN_BREAKER: return d->GetColumnBreaker();
        case BOOSTER_TYPE::RAINBOW_BREAKER: return d->GetRainbowBreaker();
        case BOOSTER_TYPE::OVEN_BREAKER: return d->GetOvenBreaker();
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return d->GetBeginFiveMoves();
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return d->GetBeginRainbow();
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return d->GetBeginBombBreaker();
        default: return 0;
    }
}

// `amount` is the new total, not a difference. The label on the bar is not touched, so the caller
// has to update it.
void Booster::SaveStock(BOOSTER_TYPE type, int amount) {
    GameData* d = GameData::instance;
    if (!d) return;
    switch (type) {
        case BOOSTER_TYPE::SINGLE_BREAKER: d->SaveSingleBreaker(amount); break;
        case BOOSTER_TYPE::ROW_BREAKER: d->SaveRowBreaker(amount); break;
        case BOOSTER_TYPE::COLUMN_BREAKER: d->SaveColumnBreaker(amount); break;
        case BOOSTER_TYPE::RAINBOW_BREAKER: d->SaveRainbowBreaker(amount); break;
        case BOOSTER_TYPE::OVEN_BREAKER: d->SaveOvenBreaker(amount); break;
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: d->SaveBeginFiveMoves(amount); break;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: d->SaveBeginRainbow(amount); break;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: d->SaveBeginBombBreaker(amount); break;
        default: break;
    }
}

// Gathers the separately named references into one row per booster, so the other methods can loop
// instead of repeating themselves five times. The pointers are read afresh at each call and can be
// null; use the rows at once and do not store them.
std::array<Booster::Slot, 5> Booster::Slots() const {
    return {{
        {BOOSTER_TYPE::SINGLE_BREAKER, singleBooster.get(), locksingleBooster.get(), soluongsingleBooster.get(),
         singleActive.get(), singleAmount.get(), singleBoosterPopup.get()},
        {BOOSTER_TYPE::ROW_BREAKER, rowBooster.get(), lockrowBooster.get(), soluongrowBooster.get(), rowActive.get(),
         rowAmount.get(), rowBoosterPopup.get()},
        {BOOSTER_TYPE::COLUMN_BREAKER, columnBooster.get(), lockcolumnBooster.get(), soluongcolumnBooster.get(),
         columnActive.get(), columnAmount.get(), columnBoosterPopup.get()},
        {BOOSTER_TYPE::RAINBOW_BREAKER, rainbowBooster.get(), lockrainbowBooster.get(), soluongrainbowBooster.get(),
         rainbowActive.get(), rainbowAmount.get(), rainbowBoosterPopup.get()},
        {BOOSTER_TYPE::OVEN_BREAKER, ovenBooster.get(), lockovenBooster.get(), soluongovenBooster.get(),
         ovenActive.get(), ovenAmount.get(), ovenBoosterPopup.get()},
    }};
}

// Null both for a type without a place on the bar and for a place whose label is not set, so
// callers must check.
Text* Booster::AmountLabel(BOOSTER_TYPE type) const {
    for (const Slot& s : Slots())
        if (s.type == type) return s.amount;
    return nullptr;
}

void Booster::Awake() {
    instance = this;
    BoosterLink::current = this;
}

void Booster::OnDestroy() {
    // Each pointer is cleared only if it still names this bar: a newer bar may have taken over in
    // its Awake before this one is destroyed.
    if (instance == this) instance = nullptr;
    if (BoosterLink::current == this) BoosterLink::current = nullptr;
}

void Booster::Start() {
    int level = Level();
    for (const Slot& s : Slots()) {
        // The same as level >= first level: the row booster, with first level 12, is locked at 11
        // (11 > 11 fails) and open at 12 (12 > 11).
        bool open = level > FirstLevel(s.type) - 1;
        if (s.lock) s.lock->SetActive(!open);
        if (s.badge) s.badge->SetActive(open);
        if (s.button) s.button->SetActive(open);
        if (s.active) s.active->SetActive(false);
        // Read once here. The label does not follow later changes of the stock by itself.
        if (open && s.amount) s.amount->SetText(std::to_string(Stock(s.type)));
    }
}

void Booster::Click(BOOSTER_TYPE type) {
    Board* b = board.get();
    // Taps count only while the board waits for a swap and is not locked, so a booster cannot be
    // armed or dropped in the middle of a move.
    if (!b || b->state != GAME_STATE::WAITING_USER_SWAP || b->lockSwap) return;
    ClickSound();
    b->dropTime = type == BOOSTER_TYPE::OVEN_BREAKER ? 0 : 1;
    // On the booster's own first level the help moves on with the tap, before it is decided
    // whether the tap arms, disarms or opens the popup.
    if (Level() == TutorialLevel(type))
        if (Help* help = Help::instance) help->ShowBoosterStep();
    // The empty stock is checked first, so nothing can be armed that BoosterComplete could not pay
    // for. With stock left, the first tap arms and the next one disarms; the other buttons are
    // switched off in between, so the second tap comes from the armed booster.
    if (Stock(type) < 1)
        ShowPopup(type);
    else if (b->booster == BOOSTER_TYPE::NONE)
        ActiveBooster(type);
    else
        CancelBooster(type);
}

void Booster::ShowPopup(BOOSTER_TYPE check) {
    for (const Slot& s : Slots()) {
        if (s.type != check) continue;
        // Leaving the waiting state makes Click turn down further taps. This method does not set
        // the state back.
        if (Board* b = board.get()) b->state = GAME_STATE::OPENING_POPUP;
        if (s.popup) s.popup->OpenPopup();
    }
}

void Booster::SetOthersInteractable(BOOSTER_TYPE armed, bool interactable) {
    for (const Slot& s : Slots()) {
        // The armed booster's own button is left alone, since tapping it again is the way to
        // cancel.
        if (s.type == armed || !s.button) continue;
        if (auto* button = s.button->GetComponent<AnimatedButton>()) button->interactable = interactable;
    }
}

// Arming sets the board's field, shows the glow and switches the other buttons off. CancelBooster
// undoes exactly these three, so a step added to one needs its counterpart in the other.
void Booster::ActiveBooster(BOOSTER_TYPE check) {
    if (Board* b = board.get()) b->booster = check;
    for (const Slot& s : Slots())
        if (s.type == check && s.active) s.active->SetActive(true);
    SetOthersInteractable(check, false);
}

void Booster::CancelBooster(BOOSTER_TYPE check) {
    if (Board* b = board.get()) b->booster = BOOSTER_TYPE::NONE;
    for (const Slot& s : Slots())
        if (s.type == check && s.active) s.active->SetActive(false);
    SetOthersInteractable(check, true);
}

void Booster::BoosterComplete() {
    Board* b = board.get();
    if (!b || b->booster == BOOSTER_TYPE::NONE) return;
    // Copied before CancelBooster, which resets the board's field to NONE; the stock and the label
    // below still need the type.
    BOOSTER_TYPE armed = b->booster;
    CancelBooster(armed);
    int stock = Stock(armed);
    // Keeps the stock from going below zero. The booster has been disarmed by then either way.
    if (stock < 1) return;
    // The setter writes the whole progress file at once.
    SaveStock(armed, stock - 1);
    // With a stock of 3, both the saved amount and the label become 2.
    if (Text* label = AmountLabel(armed)) label->SetText(std::to_string(stock - 1));
}

namespace {

// What differs between the five places when the bar is built; object names and popup template
// paths are put together from `name`.
struct SlotArt {
    BOOSTER_TYPE type;
    const char* name;  // "Single" → "SingleBooster", "SingleBoosterPopup"
    const char* picture;
};

// The order sets the places from left to right, and the arrays in BuildBoosterBar are indexed
// alongside it. Reordering or adding a row means changing those arrays in step.
constexpr SlotArt kSlots[5] = {
    {BOOSTER_TYPE::SINGLE_BREAKER, "Single", "Art/UI/booster_single"},
    {BOOSTER_TYPE::ROW_BREAKER, "Row", "Art/UI/booster_row"},
    {BOOSTER_TYPE::COLUMN_BREAKER, "Column", "Art/UI/booster_column"},
    {BOOSTER_TYPE::RAINBOW_BREAKER, "Rainbow", "Art/UI/booster_rainbow"},
    {BOOSTER_TYPE::OVEN_BREAKER, "Oven", "Art/UI/booster_oven"},
};

constexpr float kBarHeight = 132;
constexpr float kPitch = 112;

}  // namespace

// Wires everything that Start reads, so the references must be filled before Start runs. A null
// board is stored as it is; Click then ignores taps.
GameObject* BuildBoosterBar(Transform* canvas, Board* board) {
    // The width holds six places, the pause button and five boosters, plus a margin: 6 * 112 + 20
    // = 692.
    GameObject* bar = Ui::CreateElement("Booster Bar", canvas, {6 * kPitch + 20, kBarHeight}, {0, 8}, {0.5f, 0});
    RectTransform::Of(bar)->SetPivot({0.5f, 0});
    Image* back = bar->AddComponent<Image>();
    back->sprite = Sprites::Load("Art/UI/panel_dark");
    // The panel is only a background and must not catch touches itself.
    back->raycastTarget = false;
    Transform* bt = &bar->transform();
    auto* booster = bar->AddComponent<Booster>();
    booster->board = board;

    // The pause button takes the first place on the bar.
    float x = -2.5f * kPitch;
    auto* settings = bar->AddComponent<UISettings>();
    settings->board = board;
    auto* settingsOpener = bar->AddComponent<PopupOpener>();
    settingsOpener->popupPrefab = Templates::Load("Prefabs/UI/SettingsPopup");
    settings->settingsPopup = settingsOpener;
    RoundButton("PauseButton", bt, "Art/UI/button_pause", {x, 0}, On(*bar, &UISettings::SettingsClick));
    bar->AddComponent<LevelBackKey>()->settings = settings;

    // Pointers to the Booster's own fields, so the loop can fill them by index. Entry k of every
    // array below must belong to the booster in kSlots[k]; a mix-up would compile and show up only
    // as a wrong button, label or popup.
    Ref<GameObject>* buttons[5] = {&booster->singleBooster, &booster->rowBooster, &booster->columnBooster,
                                   &booster->rainbowBooster, &booster->ovenBooster};
    Ref<GameObject>* locks[5] = {&booster->locksingleBooster, &booster->lockrowBooster, &booster->lockcolumnBooster,
                                 &booster->lockrainbowBooster, &booster->lockovenBooster};
    Ref<GameObject>* badges[5] = {&booster->soluongsingleBooster, &booster->soluongrowBooster,
                                  &booster->soluongcolumnBooster, &booster->soluongrainbowBooster,
                                  &booster->soluongovenBooster};
    Ref<GameObject>* actives[5] = {&booster->singleActive, &booster->rowActive, &booster->columnActive,
                                   &booster->rainbowActive, &booster->ovenActive};
    Ref<Text>* amounts[5] = {&booster->singleAmount, &booster->rowAmount, &booster->columnAmount,
                             &booster->rainbowAmount, &booster->ovenAmount};
    Ref<PopupOpener>* popups[5] = {&booster->singleBoosterPopup, &booster->rowBoosterPopup,
                                   &booster->columnBoosterPopup, &booster->rainbowBoosterPopup,
                                   &booster->ovenBoosterPopup};
    void (Booster::*clicks[5])() = {&Booster::SingleBoosterClick, &Booster::RowBoosterClick,
                                    &Booster::ColumnBoosterClick, &Booster::RainbowBoosterClick,
                                    &Booster::OvenBoosterClick};
    for (int k = 0; k < 5; ++k) {
        // Starting from the pause button at -280, the boosters land at -168, -56, 56, 168 and 280,
        // which centres the six places on the bar.
        x += kPitch;
        std::string name = kSlots[k].name;
        // Each place: the locked look underneath, the button over it once the booster is open.
        GameObject* place = Ui::CreateElement(name + "Place", bt, {104, 104}, {x, 0});
        Transform* pt = &place->transform();
        Image* lock = Picture("Lock" + name + "Booster", pt, "Art/UI/lock", {70, 70}, {0, 0});
        *locks[k] = lock->gameObject();

        AnimatedButton* button =
            PictureButton(name + "Booster", pt, kSlots[k].picture, {100, 100}, {0, 0}, On(*bar, clicks[k]));
        GameObject* bgo = button->gameObject();
        *buttons[k] = bgo;
        Image* glow = Picture(name + "Active", &bgo->transform(), "Art/Effects/glow", {140, 140}, {0, 0});
        // Placed first among the button's children so that siblings drawn after it are not covered
        // by the glow.
        glow->gameObject()->transform().SetAsFirstSibling();
        glow->gameObject()->SetActive(false);
        *actives[k] = glow->gameObject();

        // The "0" is a placeholder until Start writes the stock. Start also hides the badge while
        // the booster is locked, because it is a sibling of the button and not its child.
        Image* badge = Picture("SoLuong" + name + "Booster", pt, "Art/UI/count_badge", {46, 46}, {34, -34});
        *badges[k] = badge->gameObject();
        *amounts[k] = Label(name + "Amount", &badge->transform(), "0", 26, {44, 34}, {0, 1});

        // The five openers sit on the bar next to the one for the settings, so looking up a
        // PopupOpener by type would not tell them apart; each is reached through its stored
        // reference.
        auto* opener = bar->AddComponent<PopupOpener>();
        opener->popupPrefab = Templates::Load("Prefabs/UI/" + name + "BoosterPopup");
        *popups[k] = opener;
    }
    return bar;
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(Booster::instance);
}  // namespace

}  // namespace pondara
