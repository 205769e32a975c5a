/*
 * Answers the aquarium's buttons mostly by switching objects on and off; a tutorial step kept in
 * PlayerPrefs decides whether the coin button advances the tutorial or opens the coin shop.
 */
#include "aquarium/game_control.h"

#include <string>

#include "aquarium/labels.h"
#include "level/game_data.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "ui/audio_manager.h"
#include "ui/popup.h"
#include "ui/scene_transition.h"

namespace pondara {

namespace {
void Show(const Ref<GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void GameControl::Start() {
    if (GameData::instance) SetLabelText(coinText, std::to_string(GameData::instance->playerCoin));
}

void GameControl::CoinButtonClick() {
    // At step 5 the press is spent on the tutorial: it saves step 6 and returns, so the popup can
    // open from the next press on.
    if (PlayerPrefs::GetInt("TUTORIAL_HOCA", 0) == 5) {
        Show(MuiTenCoin, false);
        Show(MuiTenPlay, true);
        SetLabelText(TextTutorial, "Tap here to start the level and earn some coins!");
        PlayerPrefs::SetInt("TUTORIAL_HOCA", 6);
        return;
    }
    // A popup already open is found by its name, so repeated presses do not stack copies.
    if (GameObject::Find(kShopPopupName)) return;
    if (PopupOpener* opener = shopPopup.get()) opener->OpenPopup();
}

void GameControl::ButtonClickAudio() {
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}

void GameControl::PressShowPanelShop(int index) {
    if (index < 1 || index > 3) return;
    Show(tick_fish, index == 1);
    Show(tick_cay, index == 2);
    Show(tick_vooc, index == 3);
    Show(PanelShopFish, index == 1);
    Show(PanelShopTranTri, index == 2);
    Show(PanelShopOc, index == 3);
}

void GameControl::OpenPanelShop(int index) {
    Show(PanelShop, true);
    // An index outside 1 to 3 still shows the store, with its tabs as they were last left.
    PressShowPanelShop(index);
}

void GameControl::ClosePanelShop() { Show(PanelShop, false); }

void GameControl::PlayMatch3Game() {
    if (auto* transition = GetComponent<SceneTransition>())
        transition->PerformTransition();
    else
        Debug::LogError("GameControl: no scene transition on the play button's controller");
}

}  // namespace pondara
