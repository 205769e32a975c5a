#include "services/setting_panel.h"

#include "platform/player_prefs.h"
#include "ui/audio_manager.h"
#include "ui/daily_gift_clock.h"
#include "ui/scene_transition.h"

namespace pondara {

void SettingPanel::Start() { CheckNoticeSetting(); }

void SettingPanel::Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}

void SettingPanel::ClickSound() {
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
}

void SettingPanel::CheckNoticeSetting() {
    // A lucky-wheel turn waiting.
    int turns = PlayerPrefs::GetInt("NumberTurnSpin", 0);
    if (turns > 0) {
        Show(_noticeSetting, true);
        Show(_imageNoticeLuckySpin, true);
    } else if (turns == 0) {
        Show(_imageNoticeLuckySpin, false);
    }

    // The daily gift: day 1 not taken yet, or a day that came round while the player was away.
    int day = PlayerPrefs::GetInt("IndexDayGift", 1);
    int taken = PlayerPrefs::GetInt("CheckDaNhanGiftDay", 0);
    if (day == 1 && taken == 0) {
        Show(_noticeSetting, true);
        Show(_imageNoticeDaily, true);
    } else {
        Show(_imageNoticeDaily, false);
    }
    // A day that came round while the player was away (the gift's own clock rules).
    if (DailyGift::AdvanceForNotice()) {
        Show(_noticeSetting, true);
        Show(_imageNoticeDaily, true);
    }
}

void SettingPanel::OpenCloseSettingPanel() {
    Show(_noticeSetting, false);
    if (!_checkOpenSetngPanel) {
        ClickSound();
        Show(_settingPanel, true);
        _checkOpenSetngPanel = true;
        return;
    }
    if (!enabled()) return;
    ClickSound();
    Show(_settingPanel, false);
    _checkOpenSetngPanel = false;
}

void SettingPanel::PlayHoca() {
    ClickSound();
    if (SceneTransition* t = GetComponent<SceneTransition>())
        Transition::LoadLevel(t->scene, t->duration, t->isScenePlay);
}

}  // namespace pondara
