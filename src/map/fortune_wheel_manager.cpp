/*
 * Spins a twelve-sector wheel and pays the sector it stops on. TurnWheel draws the result at once
 * and spends a turn; Update then animates towards the chosen angle and at the end calls
 * GiveAwardByAngle, which pays and opens the prize panel. PressClamLucky closes that panel and
 * stores the time from which RunCountdown measures the wait for a new turn. Turns, time and the
 * ran-out mark are kept in PlayerPrefs, so the wait does not depend on this component staying
 * alive.
 */
#include "map/fortune_wheel_manager.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "level/game_data.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/wall_clock.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/coin_label.h"

namespace pondara {

namespace {
void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->SetText(text);
}

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

int FortuneWheelManager::PrizeForAngle(int s) {
    static const int coins[12] = {100, 10, 30, 70, 10, 20, 90, 10, 30, 50, 10, 20};
    if (s < 0 || s >= 360 || s % 30 != 0) return 30;
    return coins[s / 30];
}

void FortuneWheelManager::ShowTurns() {
    SetText(_NumberTurnSpinText, NumberTurnSpin > 0 ? std::to_string(NumberTurnSpin) : "0");
}

void FortuneWheelManager::Start() {
    NumberTurnSpin = PlayerPrefs::GetInt(kTurnsKey, 0);
    ShowTurns();
}

void FortuneWheelManager::TurnWheel() {
    if (AudioManager* audio = AudioManager::instance) audio->SpinWheelOnPlay();
    if (NumberTurnSpin <= 0 || _isStarted) return;
    _currentLerpRotationTime = 0;
    for (int k = 0; k < 12; ++k) _sectorsAngles[k] = 30.f * k;
    int i = Random::Range(0, 12);
    // Five full turns plus the sector, run backwards: sector 3 gives -(90 + 1800) = -1890.
    _finalAngle = -(_sectorsAngles[i] + 1800.f);
    _isStarted = true;
    // The turn is spent and stored before the wheel moves, so leaving during the spin does not
    // give it back.
    NumberTurnSpin -= 1;
    PlayerPrefs::SetInt(kTurnsKey, NumberTurnSpin);
    ShowTurns();
}

void FortuneWheelManager::RunCountdown() {
    std::string stored = PlayerPrefs::GetString(kTimeKey, "");
    // The wait runs only with a stored time, no turns left and the ran-out mark set; otherwise
    // TimeSecondsTotal is left as it is.
    if (stored.empty() || NumberTurnSpin >= 1 || PlayerPrefs::GetInt(kRanOutKey, 0) != 1) return;
    std::optional<LocalDateTime> taken = LocalDateTime::Parse12(stored);
    // A time that does not parse becomes -1, so it takes the same path as a time in the future.
    int64_t seconds = taken ? WallClock::Now().SecondsSinceEpoch() - taken->SecondsSinceEpoch() : -1;
    if (seconds < 0) {
        // An unreadable or future time counts as none: the countdown waits.
        if (!warnedBadTime_) Debug::LogError("Lucky wheel: the stored time \"" + stored + "\" can not be used");
        warnedBadTime_ = true;
        return;
    }
    diffInMinute = static_cast<double>(seconds) / 60.0;
    if (diffInMinute >= TIME_lUCKKY_COUNTDOWN) {
        NumberTurnSpin = 1;
        SetText(_NumberTurnSpinText, "1");
        PlayerPrefs::SetInt(kTurnsKey, 1);
        // Clearing the time ends this wait; the next claim writes a new one.
        PlayerPrefs::SetString(kTimeKey, "");
        TimeSecondsTotal = 0;
    } else {
        // Worked out anew from the wall clock on each call: 90 seconds after the claim, 1.5 of the
        // 3 minutes remain, so this is 90.
        TimeSecondsTotal = static_cast<float>((TIME_lUCKKY_COUNTDOWN - diffInMinute) * 60.0);
    }
}

void FortuneWheelManager::Update() {
    RunCountdown();
    if (TimeSecondsTotal <= 0) {
        SetText(timer, "0" + std::to_string(TIME_lUCKKY_COUNTDOWN) + ":00");
    } else {
        TimeSecondsTotal -= Time::deltaTime();
        int total = static_cast<int>(std::max(0.f, TimeSecondsTotal));
        SetText(timer, TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60));
    }
    if (AnimatedButton* button = TurnButton.get()) {
        bool live = !_isStarted && NumberTurnSpin > 0;
        button->interactable = live;
        if (auto* image = button->GetComponent<Image>()) image->color = Color{1, 1, 1, live ? 1.f : 0.5f};
    }
    if (!_isStarted) return;
    _currentLerpRotationTime += Time::deltaTime();
    GameObject* wheel = Circle.get();
    bool atEnd = wheel && wheel->transform().localRotation == _finalAngle;
    if (_currentLerpRotationTime > kTurnSeconds || atEnd) {
        _isStarted = false;
        _currentLerpRotationTime = kTurnSeconds;
        // Dropping the full turns lets the next spin start from the same position: -1890 becomes
        // -90.
        _startAngle = std::fmod(_finalAngle, 360.f);
        if (wheel) wheel->transform().localRotation = _finalAngle;
        GiveAwardByAngle();
        return;
    }
    float t = _currentLerpRotationTime / kTurnSeconds;
    // A fifth-degree ease, slow at both ends: t = 0.5 gives 0.125 * 4 = 0.5, exactly half the way.
    float eased = t * t * t * (t * (6 * t - 15) + 10);
    if (wheel) wheel->transform().localRotation = _startAngle + (_finalAngle - _startAngle) * eased;
}

void FortuneWheelManager::GiveAwardByAngle() {
    // The wheel turned backwards, so the sign is flipped to get the sector: -90 asks for the prize
    // at 90, which is coins[3], or 70.
    int k = static_cast<int>(_startAngle);
    RewardCoins(PrizeForAngle(-k));
    if (GameObject* panel = PanelLucky.get()) panel->SetActive(true);
}

void FortuneWheelManager::RewardCoins(int awardCoins) {
    lastPrize_ = awardCoins;
    if (GameData* data = GameData::instance) {
        data->playerCoin += awardCoins;
        data->SaveGameData(data->PrepareGameData());
    }
    if (AudioManager* audio = AudioManager::instance) audio->CoinAddAudio();
    SetText(quantity, "Check it out! You've received " + std::to_string(awardCoins) + " coins");
}

void FortuneWheelManager::PressClamLucky() {
    if (GameObject* panel = PanelLucky.get()) panel->SetActive(false);
    PlayerPrefs::SetString(kTimeKey, WallClock::Now().Format12());
    if (GameObject* panel = PanelPopupMap.get()) {
        panel->SetActive(false);
        panel->SetActive(true);
    }
    if (NumberTurnSpin < 1) PlayerPrefs::SetInt(kRanOutKey, 1);
    RefreshCoinLabels();
}

}  // namespace pondara
