/*
 * Fills the map's coin and star labels when the scene starts, then answers its buttons and the
 * back key. Start also launches a coroutine when Configure::autoPopup holds a level number, and
 * that coroutine takes the request and opens the level's start popup. Open popups are found by
 * their "(Clone)" object name, which keeps a button from stacking a second copy.
 */
#include "map/map_scene.h"

#include <string>

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "map/ui_level.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/widgets/text.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"
#include "ui/scene_transition.h"

namespace pondara {

// Without GameData each level counts as zero stars, so four opened levels read "0/12".
std::string MapScene::StarTotalText(int opened) {
    int stars = 0;
    for (int k = 1; k <= opened; ++k) stars += GameData::instance ? GameData::instance->GetLevelStar(k) : 0;
    return std::to_string(stars) + "/" + std::to_string(opened * 3);
}

void MapScene::Start() {
    UpdateCoinAmountLabel();
    Configure* config = Configure::instance;
    int opened = GameData::instance ? GameData::instance->GetOpendedLevel() : 1;
    if (config && config->autoPopup > 0 && opened < config->maxLevel) StartCoroutine(OpenLevelPopup());
    if (Text* t = starText.get()) t->SetText(StarTotalText(opened));
}

void MapScene::Update() {
    if (!Input::backKeyDown()) return;
    // Back goes to an open level popup first; the application quits only when none is found.
    if (GameObject* popup = GameObject::Find("LevelPopup(Clone)")) {
        if (auto* p = popup->GetComponent<Popup>()) p->Close();
        return;
    }
    Application::Quit();
}

Routine MapScene::OpenLevelPopup() {
    co_await Wait(0.5f);
    Configure* config = Configure::instance;
    if (!config) co_return;
    int level = config->autoPopup;
    // Cleared before the popup is checked, so a request that can not be met is dropped instead of
    // coming back on a later visit.
    config->autoPopup = 0;
    PopupOpener* popup = levelPopup.get();
    if (!popup || !popup->popupPrefab) {
        // Without a start popup the map does not go into a level by itself.
        Debug::Log("Map: no level start popup to reopen level " + std::to_string(level));
        co_return;
    }
    OpenLevelStart(level, popup, nullptr);
}

namespace {
void OpenOnce(const Ref<PopupOpener>& opener, const char* openName) {
    if (GameObject::Find(openName)) return;
    if (PopupOpener* o = opener.get()) o->OpenPopup();
}
}  // namespace

void MapScene::CoinButtonClick() { OpenOnce(shopPopup, "ShopPopupMap(Clone)"); }
void MapScene::DailyGiftButtonClick() { OpenOnce(dailyPopup, "DaiLyGiftPopupMap(Clone)"); }
void MapScene::SpinWheelButtonClick() { OpenOnce(spinPopup, "SpinPopupMap(Clone)"); }

void MapScene::HomeButtonClick() {
    if (SceneTransition* t = homeTransition.get()) {
        // Cleared before the transition starts, so a second tap finds no reference and does
        // nothing.
        homeTransition = nullptr;  // one scene change only
        t->PerformTransition();
    }
}

void MapScene::UpdateCoinAmountLabel() {
    if (Text* t = coinText.get())
        t->SetText(std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0));
}

void MapScene::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
}

}  // namespace pondara
