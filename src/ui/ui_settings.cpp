/*
 * Pauses a level and handles the ways out of the pause. The board's state ties the parts together:
 * SettingsClick moves it from WAITING_USER_SWAP to OPENING_POPUP, and CloseButtonClick moves it
 * back. Replay and the map leave the scene instead, guarded by Leave, and do not restore the
 * state. The back key has no logic of its own for this: it presses the open popup's close button
 * or calls SettingsClick.
 */
#include "ui/ui_settings.h"

#include "board/board.h"
#include "level/configure.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/templates.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/music_button.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"
#include "ui/scene_names.h"
#include "ui/scene_transition.h"
#include "ui/sound_button.h"
#include "ui/sprite_swapper.h"

namespace pondara {

using namespace PopupKit;

// Uses the wired board, or searches for one if none is set. In any state but waiting for a swap
// the press is dropped before the click sound, so the popup cannot open in the middle of a move.
void UISettings::SettingsClick() {
    Board* b = board.get();
    if (!b) b = Board::Find();
    if (!b || b->state != GAME_STATE::WAITING_USER_SWAP) return;
    ClickSound();
    if (PopupOpener* opener = settingsPopup.get()) opener->OpenPopup();
    // Besides stopping swaps, this makes a second SettingsClick return early until the popup is
    // closed.
    b->state = GAME_STATE::OPENING_POPUP;
}

void UISettingsPopup::ButtonClickAudio() { ClickSound(); }

// The old state need not be remembered, since SettingsClick opens the popup from the waiting state
// only.
void UISettingsPopup::CloseButtonClick() {
    ClickSound();
    if (Board* b = Board::Find()) b->state = GAME_STATE::WAITING_USER_SWAP;
}

// Lets just one of the map and replay buttons through, once; `leaving_` stays set while the scene
// changes.
bool UISettingsPopup::Leave() {
    if (leaving_) return false;
    leaving_ = true;
    ClickSound();
    return true;
}

void UISettingsPopup::GoToMap() {
    if (!Leave()) return;
    ShowLoadingCover();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

void UISettingsPopup::Replay() {
    if (!Leave()) return;
    ShowLoadingCover();
    // Must be set before the transition, because the replay goes by way of the map scene and this
    // popup is gone by then.
    if (Configure* c = Configure::instance) c->autoPopup = CurrentLevel();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

namespace {

// The topmost open popup under the canvas (the last one drawn), or null.
GameObject* TopmostPopup() {
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) return nullptr;
    Transform& ct = canvas->transform();
    // Later children are drawn over earlier ones, so the scan runs from the end and stops at the
    // first match. Only direct children of the canvas are looked at.
    for (int k = ct.childCount() - 1; k >= 0; --k) {
        GameObject* child = ct.GetChild(k)->gameObject();
        // A popup already on its way out is passed over, so that it does not take the key from the
        // one beneath it.
        if (child->activeInHierarchy() && !child->isDestroyPending() && child->GetComponent<Popup>()) return child;
    }
    return nullptr;
}

}  // namespace

void LevelBackKey::Update() {
    if (!Input::backKeyDown()) return;
    // Pressing the button itself makes the key run the same handler as a tap, including the change
    // of board state.
    if (GameObject* popup = TopmostPopup()) {
        // Popups that must be answered (win, lose, the level's banners) have no close button.
        if (Transform* close = popup->transform().Find("CloseButton"))
            if (auto* button = close->gameObject()->GetComponent<AnimatedButton>()) button->Press();
        // Returns even when the popup has no close button, so the pause popup is not opened on top
        // of one that must be answered.
        return;
    }
    if (UISettings* s = settings.get()) s->SettingsClick();
}

namespace {

// `Switch` is the component that gives the button its purpose, here MusicButton or SoundButton. It
// is added last, when the image, the swapper and the animator are already on the object. The "on"
// picture is the one shown at first.
template <class Switch>
void SwitchButton(const std::string& name, Transform* parent, const char* on, const char* off, Vec2 position) {
    GameObject* go = Ui::CreateElement(name, parent, {110, 110}, position);
    auto* picture = go->AddComponent<Image>();
    picture->sprite = Sprites::Load(on);
    picture->preserveAspect = true;
    auto* swapper = go->AddComponent<SpriteSwapper>();
    swapper->enabledSprite = Sprites::Load(on);
    swapper->disabledSprite = Sprites::Load(off);
    go->AddComponent<Animator>("Button");
    go->AddComponent<AnimatedButton>();
    go->AddComponent<Switch>();
}

void BuildSettingsPopup(GameObject& go) {
    const float height = 600;
    Transform* root = Frame(go, "Paused", height);
    auto* popup = go.AddComponent<UISettingsPopup>();
    auto* toMap = go.AddComponent<SceneTransition>();
    toMap->scene = SceneNames::map;
    popup->toMap = toMap;
    InkLabel("Level", root, "Level " + std::to_string(CurrentLevel()), 40, {400, 56}, {0, 170});
    InkLabel("MusicCaption", root, "Music", 30, {160, 40}, {-90, 20});
    InkLabel("SoundCaption", root, "Sound", 30, {160, 40}, {90, 20});
    SwitchButton<MusicButton>("MusicButton", root, "Art/UI/button_music_on", "Art/UI/button_music_off", {-90, 90});
    SwitchButton<SoundButton>("SoundButton", root, "Art/UI/button_sound_on", "Art/UI/button_sound_off", {90, 90});
    Ref<GameObject> self = go.ref();
    // Resuming takes two steps: CloseButtonClick puts the board back in play, then Popup::Close
    // removes the popup. Closing without the first step would leave the board in OPENING_POPUP.
    // The Ref is checked because the object may be gone by the time the handler runs.
    auto close = [self] {
        GameObject* g = self.get();
        if (!g) return;
        if (auto* p = g->GetComponent<UISettingsPopup>()) p->CloseButtonClick();
        if (auto* p = g->GetComponent<Popup>()) p->Close();
    };
    RoundButton("MapButton", root, "Art/UI/button_map", {-150, -90}, On(go, &UISettingsPopup::GoToMap));
    RoundButton("ReplayButton", root, "Art/UI/button_replay", {0, -90}, On(go, &UISettingsPopup::Replay));
    // The picture and caption say play and resume, but the name has to stay "CloseButton":
    // LevelBackKey finds the button by it.
    RoundButton("CloseButton", root, "Art/UI/button_play", {150, -90}, close);
    InkLabel("MapCaption", root, "Map", 26, {130, 36}, {-150, -165});
    InkLabel("ReplayCaption", root, "Replay", 26, {130, 36}, {0, -165});
    InkLabel("ResumeCaption", root, "Resume", 26, {130, 36}, {150, -165});
}

}  // namespace

// UISettings and LevelBackKey are not part of the popup's template; they are registered here so
// that they can be created by name.
void RegisterSettingsPopup() {
    ComponentRegistry::Register<UISettings>("UISettings");
    ComponentRegistry::Register<UISettingsPopup>("UISettingsPopup");
    ComponentRegistry::Register<LevelBackKey>("LevelBackKey");
    Templates::Register("Prefabs/UI/SettingsPopup", BuildSettingsPopup);
}

}  // namespace pondara
