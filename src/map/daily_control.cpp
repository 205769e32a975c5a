/*
 * Drives the daily gift: one component advances the day at scene start, and the popup uncovers the
 * button of the day that is open. A press pays the coins, saves them, covers all the buttons and
 * marks the day as taken.
 */
#include "map/daily_control.h"

#include "level/game_data.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "ui/audio_manager.h"
#include "ui/coin_label.h"
#include "ui/daily_gift_clock.h"

namespace pondara {

void DailyControl::Start() { ShowGiftByDay(DailyGift::AvailableDay()); }

// Uncovers one day and covers the others. A day outside 1 to 4 covers all of them, which is why a
// paid press passes 5.
void DailyControl::ShowGiftByDay(int indexDay) {
    for (int k = 1; k <= 4 && k <= static_cast<int>(Daily_Disable_Image_Day.size()); ++k)
        if (GameObject* cover = Daily_Disable_Image_Day[k - 1].get()) cover->SetActive(k != indexDay);
    ShowCoverMarks();
}

void DailyControl::ShowCoverMarks() {
    int taken = PlayerPrefs::GetInt(DailyGift::kTakenDayKey, 0);
    for (int k = 1; k <= static_cast<int>(Daily_Disable_Image_Day.size()); ++k) {
        GameObject* cover = Daily_Disable_Image_Day[k - 1].get();
        if (!cover) continue;
        if (Transform* tick = cover->transform().Find("Tick")) tick->gameObject()->SetActive(k <= taken);
        if (Transform* lock = cover->transform().Find("Lock")) lock->gameObject()->SetActive(k > taken);
    }
}

void DailyControl::PressGetGiftByDay(int indexDay) {
    if (indexDay != DailyGift::AvailableDay()) return;
    GameData* data = GameData::instance;
    int coins = DailyGift::Reward(indexDay);
    if (!data || coins == 0) return;
    data->playerCoin += coins;
    data->SaveGameData(data->PrepareGameData());
    if (AudioManager* audio = AudioManager::instance) audio->CoinAddAudio();
    UpdateCoinAmountLabel();
    ShowGiftByDay(5);
    DailyGift::MarkTaken(indexDay);
    // Needed again because ShowGiftByDay drew the marks before MarkTaken ran; without it the day
    // just paid would keep its padlock.
    ShowCoverMarks();
}

void DailyControl::UpdateCoinAmountLabel() { RefreshCoinLabels(); }

void DailyControl::actionBack_MenuGame() { SceneManager::LoadScene("MainMenu"); }

void LoadCheckGiftDaily::Start() { DailyGift::AdvanceAtSceneStart(); }

}  // namespace pondara
