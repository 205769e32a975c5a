#include "services/setting_panel.h"

#include <optional>

#include "platform/player_prefs.h"
#include "platform/wall_clock.h"
#include "ui/audio_manager.h"
#include "ui/scene_transition.h"

namespace pondara {

void SettingPanel::Start() {
    CheckNoticeSetting();
}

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
    std::string when = PlayerPrefs::GetString("DateDaily", "");
    if (day >= 1 && day <= 4 && !when.empty()) {
        std::optional<LocalDateTime> t0 = LocalDateTime::Parse24(when);
        if (!t0) return;  // not a time in the stored form: nothing has come round
        double hours =
            static_cast<double>(WallClock::Now().SecondsSinceEpoch() - t0->SecondsSinceEpoch()) /
            3600.0;
        if (hours >= 24) {
            PlayerPrefs::SetInt("IndexDayGift", taken + 1);
            Show(_noticeSetting, true);
            Show(_imageNoticeDaily, true);
        }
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
