/*
 * Runs the popup that leads into a level. Start fills in the level number, stars, target and
 * booster slots from the saved game, the level loader and Configure. A press on a slot flips that
 * booster's switch or, with no stock, opens its purchase popup, whose sale comes back through
 * Bought. The switches are flags in Configure, so the choice is kept outside the popup.
 * BuildLevelPopup creates the objects and sets the references the methods work on. Slots count
 * from 1 in method arguments and from 0 in the arrays.
 */
#include "ui/ui_level_popup.h"

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/booster_bar.h"
#include "ui/help.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/scene_names.h"
#include "ui/scene_transition.h"
#include "ui/ui_booster_popup.h"
#include "ui/ui_top.h"

namespace pondara {

using namespace PopupKit;

namespace {

// The order is the slot order. It must agree with FirstLevelOfSlot, SwitchOfSlot, the pictures in
// BuildLevelPopup and BeginSlot in the purchase popup.
constexpr BOOSTER_TYPE kSlotTypes[3] = {BOOSTER_TYPE::BEGIN_FIVE_MOVES, BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER,
                                        BOOSTER_TYPE::BEGIN_BOMB_BREAKER};

// Takes a slot from 1 to 3. Without a Configure the answer is 0, which Start's comparison treats
// as open from the first level.
int FirstLevelOfSlot(int k) {
    const Configure* c = Configure::instance;
    if (!c) return 0;
    return k == 1 ? c->beginFiveMovesLevel : k == 2 ? c->beginRainbowLevel : c->beginBombBreakerLevel;
}

// Returns the address of the flag itself, so that callers can read and write it in place; null
// without a Configure.
bool* SwitchOfSlot(int k) {
    Configure* c = Configure::instance;
    if (!c) return nullptr;
    return k == 1 ? &c->beginFiveMoves : k == 2 ? &c->beginRainbow : &c->beginBombBreaker;
}

void Show(Image* image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

// The levels that open a begin booster show its picture over this popup, half a second after it
// opened, the first time the player reaches them.
void StartMapTutorial(int level) {
    if (level != 10 && level != 20 && level != 23) return;
    // A replay gets no tutorial: choosing level 10 when the opened level is already 12 stops here.
    // Without GameData this check is skipped.
    if (GameData::instance && GameData::instance->GetOpendedLevel() != level) return;
    Help* help = Help::instance;
    if (!help) {
        GameObject* go = GameObject::Create("Tutorial Controller");
        // The object stays inactive until onMap is set, so the flag is already true when it is
        // switched on.
        go->SetActive(false);
        help = go->AddComponent<Help>();
        help->onMap = true;
        go->SetActive(true);
    }
    // A Help that already exists may not be the map's; that one is left alone.
    if (!help->onMap) return;
    Tweens::DelayedCall(
        0.5f,
        [] {
            // Looked up again, since the instance may have gone during the delay.
            if (Help* h = Help::instance) {
                h->help = true;
                h->ShowOnMap();
            }
        },
        help->gameObject());
}

}  // namespace

void UILevelPopup::Start() {
    int level = CurrentLevel();
    if (Text* t = levelText.get()) t->SetText(std::to_string(level));
    // The flags outlast the popup, so a choice made at an earlier opening is cleared here. The
    // ticks are hidden below to match.
    for (int k = 1; k <= 3; ++k)
        if (bool* s = SwitchOfSlot(k)) *s = false;
    // Two stars show star1 and star2 and hide star3, which leaves its empty slot in view.
    int stars = GameData::instance ? GameData::instance->GetLevelStar(level) : 0;
    Show(star1.get(), stars >= 1);
    Show(star2.get(), stars >= 2);
    Show(star3.get(), stars >= 3);
    if (Image* c = cake.get()) {
        int cakeNumber = LevelLoader::instance ? LevelLoader::instance->cake : 1;
        c->sprite = Sprites::Load(UITop::CakePicturePath(cakeNumber, 4));
    }
    if (Text* t = targetText.get()) t->SetText(LevelLoader::instance ? LevelLoader::instance->targetText : "");
    StartMapTutorial(level);

    // The numbered fields are gathered into arrays so that one loop serves the three slots. The
    // references may be empty, so each is tested before use.
    bool* available[3] = {&avaialbe1, &avaialbe2, &avaialbe3};
    Image* ticks[3] = {tick1.get(), tick2.get(), tick3.get()};
    Image* adds[3] = {add1.get(), add2.get(), add3.get()};
    Text* numbers[3] = {number1.get(), number2.get(), number3.get()};
    Image* icons[3] = {booster1.get(), booster2.get(), booster3.get()};
    GameObject* locks[3] = {locked1.get(), locked2.get(), locked3.get()};
    Text* lockTexts[3] = {lockedText1.get(), lockedText2.get(), lockedText3.get()};
    for (int k = 0; k < 3; ++k) {
        // With a first level of 10, the slot is locked at level 9 and open at level 10.
        int first = FirstLevelOfSlot(k + 1);
        *available[k] = level >= first;
        Show(ticks[k], false);
        if (*available[k]) {
            int stock = Booster::Stock(kSlotTypes[k]);
            // A stock below zero also reads "0", and the add badge appears in exactly the cases
            // where the number is "0".
            if (numbers[k]) numbers[k]->SetText(stock < 1 ? "0" : std::to_string(stock));
            Show(adds[k], stock < 1);
            if (locks[k]) locks[k]->SetActive(false);
        } else {
            if (numbers[k]) {
                numbers[k]->SetText("0");
                // The number's parent is the badge picture, so this hides both.
                if (Transform* parent = numbers[k]->transform().parent()) parent->gameObject()->SetActive(false);
            }
            Show(adds[k], false);
            Show(icons[k], false);
            if (locks[k]) locks[k]->SetActive(true);
            if (lockTexts[k]) lockTexts[k]->SetText("Require\nLevel " + std::to_string(first));
        }
    }
}

void UILevelPopup::ButtonClickAudio() { ClickSound(); }

// Acts as a toggle: a second press takes the booster back. A slot that Start found locked ignores
// the press, although its button is still there.
void UILevelPopup::BeginBoosterClick(int booster) {
    if (booster < 1 || booster > 3) return;
    const bool available[3] = {avaialbe1, avaialbe2, avaialbe3};
    if (!available[booster - 1]) return;
    int level = CurrentLevel();
    // On the tutorial levels, pressing an available booster also ends the tutorial when it is at
    // step 1.
    if ((level == 10 || level == 20 || level == 23) && Help::instance && Help::instance->step == 1)
        Help::instance->SelfDisactive();
    ClickSound();
    int k = booster - 1;
    // Nothing to use, so the purchase popup opens and the switch stays as it was.
    if (Booster::Stock(kSlotTypes[k]) < 1) {
        PopupOpener* openers[3] = {beginBooster1Popup.get(), beginBooster2Popup.get(), beginBooster3Popup.get()};
        if (openers[k]) openers[k]->OpenPopup();
        return;
    }
    bool* on = SwitchOfSlot(booster);
    if (!on) return;
    Image* ticks[3] = {tick1.get(), tick2.get(), tick3.get()};
    Text* numbers[3] = {number1.get(), number2.get(), number3.get()};
    *on = !*on;
    Show(ticks[k], *on);
    // The tick and the number take turns: a chosen booster shows the tick, an unchosen one its
    // count.
    if (numbers[k]) numbers[k]->gameObject()->SetActive(!*on);
}

// Called by UIBoosterPopup::BuyButtonClick once the new stock is saved. It ends with a press on
// the slot, so a bought booster is chosen at once; the flip turns it on because BeginBoosterClick
// does not turn a switch on without stock.
void UILevelPopup::Bought(int k, int amount) {
    if (k < 1 || k > 3) return;
    Text* numbers[3] = {number1.get(), number2.get(), number3.get()};
    Image* adds[3] = {add1.get(), add2.get(), add3.get()};
    if (numbers[k - 1]) numbers[k - 1]->SetText(std::to_string(amount));
    Show(adds[k - 1], false);
    BeginBoosterClick(k);
}

void UILevelPopup::PlayButtonClick() {
    // Nothing here clears the flag, so a second press cannot start a second transition.
    if (playing_) return;
    playing_ = true;
    ClickSound();
    if (SceneTransition* t = transition.get()) t->PerformTransition();
}

namespace {

void BuildLevelPopup(GameObject& go) {
    Transform* root = Frame(go, "Level");
    auto* popup = go.AddComponent<UILevelPopup>();
    auto* toPlay = go.AddComponent<SceneTransition>();
    toPlay->scene = SceneNames::play;
    popup->transition = toPlay;
    // The number sits on the ribbon after the word.
    if (Transform* title = root->Find("Title")) title->localPosition = {-30, title->localPosition.y, 0};
    popup->levelText = Label("LevelNumber", root, "1", 50, {120, 80}, {80, kFrameHeight * 0.5f - 14});

    const float xs[3] = {-130, 0, 130}, ys[3] = {230, 250, 230};
    Ref<Image>* stars[3] = {&popup->star1, &popup->star2, &popup->star3};
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k + 1);
        // The filled star is a child of the empty one and covers it, so hiding it in Start
        // uncovers the empty slot.
        Image* slot = Picture("StarSlot" + n, root, "Art/UI/star_empty", {90, 90}, {xs[k], ys[k]});
        *stars[k] = Picture("Star" + n, &slot->transform(), "Art/UI/star_filled", {90, 90}, {0, 0});
    }
    // This picture only fills the place until Start loads the cake's own.
    popup->cake = Picture("Cake", root, "Art/UI/star_empty", {120, 120}, {-190, 110});
    Text* words = InkLabel("TargetText", root, "", 28, {340, 120}, {60, 110});
    words->wrap = true;
    popup->targetText = words;

    InkLabel("BoostersCaption", root, "Boosters", 30, {300, 40}, {0, 10});
    const char* pictures[3] = {"Art/UI/booster_five_moves", "Art/UI/booster_begin_rainbow",
                               "Art/UI/booster_begin_bomb"};
    // These arrays hold the addresses of the popup's fields, so that the loop can fill them by
    // index.
    Ref<Image>* icons[3] = {&popup->booster1, &popup->booster2, &popup->booster3};
    Ref<Image>* ticks[3] = {&popup->tick1, &popup->tick2, &popup->tick3};
    Ref<Image>* adds[3] = {&popup->add1, &popup->add2, &popup->add3};
    Ref<Text>* numbers[3] = {&popup->number1, &popup->number2, &popup->number3};
    Ref<GameObject>* locks[3] = {&popup->locked1, &popup->locked2, &popup->locked3};
    Ref<Text>* lockTexts[3] = {&popup->lockedText1, &popup->lockedText2, &popup->lockedText3};
    Ref<PopupOpener>* openers[3] = {&popup->beginBooster1Popup, &popup->beginBooster2Popup, &popup->beginBooster3Popup};
    for (int k = 0; k < 3; ++k) {
        std::string n = std::to_string(k + 1);
        // Gives -150, 0 and 150, which centres the middle slot.
        float x = (k - 1) * 150.f;
        AnimatedButton* button = PictureButton("BeginBooster" + n, root, "Art/UI/panel_small", {130, 130}, {x, -80},
                                               On(go, &UILevelPopup::BeginBoosterClick, k + 1));
        Transform* bt = &button->transform();
        *icons[k] = Picture("Booster" + n, bt, pictures[k], {100, 100}, {0, 0});
        // The icon is looked up by the map's tutorial as "LevelPopup(Clone)/Booster<k>".
        (*icons[k])->transform().SetParent(root, true);
        (*icons[k])->transform().localPosition = {x, -80, 0};
        *ticks[k] = Picture("Tick" + n, root, "Art/UI/tick", {72, 72}, {x, -80});
        *adds[k] = Picture("Add" + n, root, "Art/UI/add_badge", {50, 50}, {x + 42, -122});
        // The number must stay a child of the badge, because Start hides a locked slot's badge
        // through the number's parent.
        Image* badge = Picture("Badge" + n, root, "Art/UI/count_badge", {50, 50}, {x + 42, -122});
        *numbers[k] = Label("Number" + n, &badge->transform(), "0", 26, {46, 34}, {0, 1});
        GameObject* lock = Ui::CreateElement("Locked" + n, root, {130, 130}, {x, -80});
        Picture("LockPicture", &lock->transform(), "Art/UI/lock", {44, 44}, {0, 22});
        *lockTexts[k] = InkLabel("LockedText", &lock->transform(), "", 18, {120, 44}, {0, -18});
        *locks[k] = lock;
        // The popup object carries one opener for each slot, so they can only be told apart
        // through the stored references, not by a lookup by type.
        auto* opener = go.AddComponent<PopupOpener>();
        opener->popupPrefab = Templates::Load(std::string("Prefabs/UI/") + UIBoosterPopup::TemplateName(kSlotTypes[k]));
        *openers[k] = opener;
    }
    AnimatedButton* play =
        WideButton("PlayButton", root, "Art/UI/button_wide_play", {70, -250}, On(go, &UILevelPopup::PlayButtonClick));
    (void)play;
    Ref<GameObject> self = go.ref();
    RoundButton("CloseButton", root, "Art/UI/button_close", {-170, -250}, [self] {
        ClickSound();
        if (GameObject* g = self.get())
            if (auto* p = g->GetComponent<Popup>()) p->Close();
    });
}

}  // namespace

void RegisterLevelPopup() {
    ComponentRegistry::Register<UILevelPopup>("UILevelPopup");
    // The name matters elsewhere: a purchase finds the open popup as "LevelPopup(Clone)" to report
    // the sale.
    Templates::Register("Prefabs/UI/LevelPopup", BuildLevelPopup);
}

}  // namespace pondara
