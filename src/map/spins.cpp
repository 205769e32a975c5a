/*
 * Draws a weighted prize, turns the wheel onto its sector and pays the coins when the turn ends.
 * The stored price state decides how a spin starts: 1 turns at once, 2 first asks for a rewarded
 * video, and both lead to actionQuaySpin. ResultStep then pays and shows the result panel, and
 * Claim closes the panel and moves the price state on. The spinning_ flag spans the turn and holds
 * off another spin or hiding the menu.
 */
#include "map/spins.h"

#include <cmath>

#include "level/game_data.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/coin_label.h"
#include "ui/rewarded_video_events.h"
#include "ui/service_links.h"

namespace pondara {

// For an even draw from 0 to 99, sectors 2 and 7 have 20 chances in 100 and the others 10, which
// averages 6 coins a spin. A draw of 45 gives sector 3 and 20 coins.
Spins::Sector Spins::SectorForDraw(int r) {
    if (r < 10) return {0, 10};
    if (r < 20) return {1, 6};
    if (r < 40) return {2, 4};
    if (r < 50) return {3, 20};
    if (r < 60) return {4, 2};
    if (r < 70) return {5, 6};
    if (r < 80) return {6, 4};
    return {7, 2};
}

void Spins::SetSpinButtonLive(bool live) {
    AnimatedButton* button = spinsbtn.get();
    if (!button) return;
    button->interactable = live;
    if (auto* image = button->GetComponent<Image>()) image->color = Color{1, 1, 1, live ? 1.f : 0.5f};
}

void Spins::Start() {
    showTextFromNumerQuay(PlayerPrefs::GetInt(kPriceKey, 1));
    // The token is kept so that OnDestroy can end the subscription; the callback goes through a
    // Ref and does nothing when that yields null.
    rewardToken_ = RewardedVideoEvents::Subscribe([ref = Ref<Spins>(this)] {
        if (Spins* s = ref.get()) s->OnRewardedVideo();
    });
}

void Spins::OnDestroy() {
    if (rewardToken_) RewardedVideoEvents::Unsubscribe(rewardToken_);
    rewardToken_ = 0;
}

void Spins::showTextFromNumerQuay(int number) {
    Text* label = Spin_price_text.get();
    if (!label) return;
    label->SetText(number == 1 ? "Free" : number == 2 ? "Watch video" : number == 3 ? "Max" : "");
}

void Spins::ResetSpins() {
    if (GameObject* wheel = obj.get()) wheel->transform().localRotation = 0;
}

void Spins::ShowSpins() {
    if (GameObject* panel = spinsobj.get()) {
        panel->SetActive(true);
        Tweens::MoveLocal(panel, {0, 0, 0}, 0.25f).SetEase(Ease::OutBack);
    }
    numberItem = oldnumberitem = 0;
    ResetSpins();
    isfirst = false;
}

void Spins::HideSpins() {
    if (spinning_) return;  // the prize of a running spin is still to come
    if (GameObject* menu = MenuSpin.get()) menu->SetActive(false);
}

void Spins::spin() {
    if (spinning_) return;
    int price = PlayerPrefs::GetInt(kPriceKey, 1);
    if (price == 1) {
        actionQuaySpin();
        return;
    }
    if (price != 2) return;
    // The second spin is paid for with a rewarded video; it turns when the video's reward comes.
    AdsService& ads = AdsService::Get();
    if (!ads.IsRewardedVideoAvailable()) {
        Debug::Log("Reward wheel: no rewarded video available");
        return;
    }
    // Set before the video is requested, so a reward reported during the call itself is still
    // accepted.
    waitingForVideo_ = true;
    ads.ShowRewardedVideo();
}

// Rewards that this wheel did not ask for are ignored. The price state is read again because it
// may have changed since the request.
void Spins::OnRewardedVideo() {
    if (!waitingForVideo_) return;
    waitingForVideo_ = false;
    if (!spinning_ && PlayerPrefs::GetInt(kPriceKey, 1) == 2) actionQuaySpin();
}

void Spins::PressByNumberQuay(int number) {
    if (number == 1) actionQuaySpin();
}

void Spins::actionQuaySpin() {
    if (spinning_) return;
    spinning_ = true;
    oldnumberitem = numberItem;
    // The prize is settled before the wheel moves; the animation only shows it.
    Sector sector = SectorForDraw(Random::Range(0, 100));
    numberItem = sector.numberItem;
    _quantity = sector.coins;
    for (auto& effect : spins_effect)
        if (GameObject* e = effect.get()) e->SetActive(true);
    SetSpinButtonLive(false);
    isfirst = true;
    GameObject* wheel = obj.get();
    if (!wheel) {
        // With no wheel to turn, the prize is paid straight away.
        ResultStep();
        return;
    }
    // Whole turns clockwise, then on to the drawn sector: the sector that stops under the
    // pointer is the one paid, whatever the wheel showed before.
    float start = wheel->transform().localRotation;
    float desired = -SectorAngle(numberItem);
    // The remaining clockwise way to the sector, brought into 0 to 360. With start -90 and a
    // sector angle of 135, rest is 45; with angle 360 and count 4 the turn is -1485 and ends at
    // -1575, the same heading as -135. The landing is exact only while angle times count is a
    // multiple of 360.
    float rest = std::fmod(start - desired, 360.f);
    if (rest < 0) rest += 360.f;
    float turn = -(angle * static_cast<float>(count) + rest);
    // The count serves twice, as the number of turns and as the tween's duration.
    Tweens::Custom(
        wheel, static_cast<float>(count),
        [wheel, start, turn](float eased, float) { wheel->transform().localRotation = start + turn * eased; })
        .SetEase(Ease::OutCubic)
        .OnComplete([ref = Ref<Spins>(this)] {
            if (Spins* s = ref.get()) s->ResultStep();
        });
    if (AudioManager* audio = AudioManager::instance) audio->SpinWheelOnPlay();
}

void Spins::ResultStep() {
    spinning_ = false;
    for (auto& effect : spins_effect)
        if (GameObject* e = effect.get()) e->SetActive(false);
    SetSpinButtonLive(true);
    if (Image* icon = iconsRewarded.get())
        if (numberItem >= 0 && numberItem < static_cast<int>(icons.size())) icon->SetSprite(icons[numberItem]);
    if (Text* label = quantity.get())
        label->SetText("Check it out! You've received +" + std::to_string(_quantity) + " " + "Coins" + " ");
    // Coins are added and saved here, before the panel opens, so the payment does not depend on
    // Claim being pressed.
    if (GameData* data = GameData::instance) {
        data->playerCoin += _quantity;
        data->SaveGameData(data->PrepareGameData());
    }
    if (AudioManager* audio = AudioManager::instance) audio->CoinAddAudio();
    RefreshCoinLabels();
    if (GameObject* panel = EffectPanel.get()) panel->SetActive(true);
}

// Swaps the stored price state between 1 and 2, so free and video spins alternate; another value
// stays as it is. No coins are paid here.
void Spins::Claim() {
    int price = PlayerPrefs::GetInt(kPriceKey, 1);
    if (price == 1) {
        PlayerPrefs::SetInt(kPriceKey, 2);
        showTextFromNumerQuay(2);
    } else if (price == 2) {
        PlayerPrefs::SetInt(kPriceKey, 1);
        showTextFromNumerQuay(1);
    }
    if (GameObject* panel = EffectPanel.get()) panel->SetActive(false);
}

}  // namespace pondara
