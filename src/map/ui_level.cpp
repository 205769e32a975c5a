/*
 * Dresses a map button for its level and takes a tap through to the level's start. Start compares
 * the button's number with the opened level from GameData (1 without it) and stores a status.
 * LevelClick goes by that status, so a button counts as locked until Start has run. The tap then
 * reaches OpenLevelStart, which has the shared LevelLoader load the level before a popup or
 * transition is shown.
 */
#include "map/ui_level.h"

#include <string>

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/animator.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/attention.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"
#include "ui/scene_transition.h"

namespace pondara {

namespace {

// With `gold` at 2, indices 0 and 1 turn gold and index 2 turns grey.
void SetStars(UILevel& ui, int gold) {
    Image* stars[3] = {ui.star1.get(), ui.star2.get(), ui.star3.get()};
    for (int k = 0; k < 3; ++k)
        if (stars[k]) stars[k]->SetSprite(k < gold ? ui.starGoldSprite : ui.starGreySprite);
}

// A count outside 1 to 3, such as the 0 used without GameData, leaves the star sprites as they
// are.
void ShowBestStars(UILevel& ui) {
    int stars = GameData::instance ? GameData::instance->GetLevelStar(ui.level) : 0;
    if (stars >= 1 && stars <= 3) SetStars(ui, stars);
}

// Places a marker object on this button's trail, `offset` world units from the button.
GameObject* PlaceOnButton(const char* name, Transform& button, Vec3 offset, bool behind) {
    GameObject* go = GameObject::Find(name);
    if (!go) return nullptr;
    // Interface elements are placed by anchors: the marker takes the button's, so the layout keeps
    // it beside the button wherever the trail scrolls.
    Canvas::FitAll();
    Transform* parent = button.parent();
    go->transform().SetParent(parent, false);
    RectTransform* b = RectTransform::Of(button.gameObject());
    RectTransform* r = RectTransform::Of(go);
    r->SetAnchorMin(b->anchorMin());
    r->SetAnchorMax(b->anchorMax());
    // World units become the parent's units: at a parent scale of 0.5 an offset of 1 turns into 2.
    // A zero scale counts as 1 to keep the division defined.
    float scale = parent ? parent->lossyScale().y : 1.f;
    if (scale == 0) scale = 1;
    r->SetAnchoredPosition(b->anchoredPosition() + Vec2{offset.x, offset.y} / scale);
    if (behind) go->transform().SetSiblingIndex(button.GetSiblingIndex());
    return go;
}

}  // namespace

bool OpenLevelStart(int level, PopupOpener* popup, SceneTransition* fallback) {
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) {
        Debug::LogError("Map: no level loader, level " + std::to_string(level) + " can not start");
        return false;
    }
    // LoadLevel is given no number, so the loader's own is set first. It is put back on failure,
    // or the loader would name a level that did not load.
    int previous = loader->level;
    loader->level = level;
    if (!loader->LoadLevel(false)) {
        // The loader has logged what is wrong with the file; the player stays on the map.
        loader->level = previous;
        return false;
    }
    if (popup && popup->popupPrefab) {
        // A popup already open under this name is kept, so a second tap does not stack another on
        // it.
        if (!GameObject::Find("LevelPopup(Clone)")) popup->OpenPopup();
        return true;
    }
    Debug::Log("Map: no level start popup; level " + std::to_string(level) + " starts at once");
    if (fallback) fallback->PerformTransition();
    return true;
}

void UILevel::Start() {
    if (Text* t = number.get()) t->SetText(std::to_string(level));
    int opened = GameData::instance ? GameData::instance->GetOpendedLevel() : 1;
    Image* bg = background.get();
    if (level == opened) {
        status = MAP_LEVEL_STATUS::CURRENT;
        if (bg) bg->SetSprite(currentBackgroundSprite);
        // The branch below shows stars only for levels under the opened one; the level equal to
        // maxLevel gets its stars here, while still current.
        if (Configure::instance && level == Configure::instance->maxLevel) ShowBestStars(*this);
        if (GameObject* person = PlaceOnButton("Person", transform(), {0, 1, 0}, false)) {
            // Bob 0.2 world units up and back; in the parent's units, since the trail scrolls.
            Transform* parent = person->transform().parent();
            float scale = parent ? parent->lossyScale().y : 1.f;
            float rise = scale != 0 ? 0.2f / scale : 0.2f;
            Tweens::MoveLocal(person, person->transform().localPosition + Vec3{0, rise, 0}, 1.f)
                .SetEase(Ease::Linear)
                .SetLoopsFor(kAttentionSeconds);
        }
        PlaceOnButton("Effect_Open_Level", transform(), {0, 0, 0}, true);
    } else if (level < opened) {
        status = MAP_LEVEL_STATUS::OPENED;
        if (bg) bg->SetSprite(openedBackgroundSprite);
        ShowBestStars(*this);
    } else {
        status = MAP_LEVEL_STATUS::LOCKED;
        if (bg) bg->SetSprite(lockedBackgroundSprite);
        // This only stills the button's animation; the tap itself is refused by the status check
        // in LevelClick.
        if (GameObject* b = button.get()) {
            if (auto* animator = b->GetComponent<Animator>()) animator->SetEnabled(false);
            if (auto* animated = b->GetComponent<AnimatedButton>()) animated->SetEnabled(false);
        }
        for (Image* star : {star1.get(), star2.get(), star3.get()})
            if (star) star->gameObject()->SetActive(false);
    }
}

void UILevel::LevelClick() {
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
    if (status == MAP_LEVEL_STATUS::LOCKED) return;
    // After a direct start the transition reference is dropped, so a further tap loads the level
    // again but has no transition to run twice.
    if (!OpenLevelStart(level, levelPopup.get(), playTransition.get())) return;
    // Only one level start can go straight into a level.
    if (!(levelPopup && levelPopup->popupPrefab)) playTransition = nullptr;
}

}  // namespace pondara
