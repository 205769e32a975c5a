#pragma once
// The game's sound effects: one operation per game event, each playing one clip. Thirteen of
// them are guarded, so a burst of one event (twenty pieces exploding in a frame) plays its clip
// once per `delay` seconds instead of twenty times.
#include <string_view>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class AudioManager : public Component {
public:
    static inline AudioManager* instance = nullptr;

    Ref<AudioSource> efxSource;  // effects play here; the object's own source when unset

    AudioClip* swap = nullptr;
    AudioClip* swapBack = nullptr;
    AudioClip* cookieCrush = nullptr;
    AudioClip* bomb = nullptr;
    AudioClip* bombExplode = nullptr;
    AudioClip* colRowBreaker = nullptr;
    AudioClip* colRowBreakerExplode = nullptr;
    AudioClip* rainbow = nullptr;
    AudioClip* rainbowExplode = nullptr;
    AudioClip* drop = nullptr;
    AudioClip* coinPay = nullptr;
    AudioClip* coinAdd = nullptr;
    AudioClip* UIPopupLevelSkipped = nullptr;
    AudioClip* waffleExplode = nullptr;
    AudioClip* collectTarget = nullptr;
    AudioClip* cageExplode = nullptr;
    AudioClip* gingerbreadExplode = nullptr;
    AudioClip* gingerbread = nullptr;
    AudioClip* marshmallowExplode = nullptr;
    AudioClip* collectibleExplode = nullptr;
    AudioClip* chocolateExplode = nullptr;
    AudioClip* rockCandyExplode = nullptr;
    AudioClip* SoundFish_1 = nullptr;
    AudioClip* SoundFish_2 = nullptr;
    AudioClip* SoundFish_3 = nullptr;
    AudioClip* SoundFish_4 = nullptr;
    AudioClip* SoundFish_5 = nullptr;
    AudioClip* SoundFish_6 = nullptr;
    AudioClip* GoodSound = nullptr;
    AudioClip* GreatSound = nullptr;
    AudioClip* ExcellentSound = nullptr;
    AudioClip* AmazingSound = nullptr;
    AudioClip* BonusTime = nullptr;
    AudioClip* StarOnPlay = nullptr;
    AudioClip* SpinWheel = nullptr;
    AudioClip* buttonClick = nullptr;
    AudioClip* UIPopupTarget = nullptr;
    AudioClip* UIPopupCompleted = nullptr;
    AudioClip* UIPopupWin = nullptr;
    AudioClip* UIPopupLose = nullptr;
    AudioClip* UIPopupNoMatches = nullptr;
    AudioClip* singleBooster = nullptr;
    AudioClip* rowBooster = nullptr;
    AudioClip* columnBooster = nullptr;
    AudioClip* rainbowBooster = nullptr;
    AudioClip* ovenBooster = nullptr;

    bool playingCookieCrush = false;
    bool playingBomb = false;
    bool playingBombExplode = false;
    bool playingColRowBreaker = false;
    bool playingColRowBreakerExplode = false;
    bool playingRainbow = false;
    bool playingRainbowExplode = false;
    bool playingDrop = false;
    bool playingWaffleExplode = false;
    bool playingCageExplode = false;
    bool playingMarshmallowExplode = false;
    bool playingChocolateExplode = false;
    bool playingRockCandyExplode = false;

    float delay = 0.3f;  // seconds a guarded clip stays blocked after it played

    // Plays `clip` once on the effects source when "sound_on" is 1 (read at every call).
    void PlaySingleSound(AudioClip* clip);

    void SwapAudio();
    void SwapBackAudio();
    void CookieCrushAudio();
    void BombBreakerAudio();
    void BombExplodeAudio();
    void ColRowBreakerAudio();
    void ColRowBreakerExplodeAudio();
    void RainbowAudio();
    void RainbowExplodeAudio();
    void DropAudio();
    void WaffleExplodeAudio();
    void CageExplodeAudio();
    void MarshmallowExplodeAudio();
    void ChocolateExplodeAudio();
    void RockCandyExplodeAudio();
    void GingerbreadExplodeAudio();
    void GingerbreadAudio();
    void CollectibleExplodeAudio();
    void CollectTargetAudio();
    void PlaySoundFish_1();
    void PlaySoundFish_2();
    void PlaySoundFish_3();
    void PlaySoundFish_4();
    void PlaySoundFish_5();
    void PlaySoundFish_6();
    void PlayGoodSound();
    void PlayGreatSound();
    void PlayExcellentSound();
    void PlayAmazingSound();
    void PlayBonusTimeSound();
    void PlayStarOnPlay();
    void SpinWheelOnPlay();
    void ButtonClickAudio();
    void PopupTargetAudio();
    void PopupCompletedAudio();
    void PopupWinAudio();
    void PopupLoseAudio();
    void PopupNoMatchesAudio();
    void PopupLevelSkippedAudio();
    void CoinPayAudio();
    void CoinAddAudio();
    void SingleBoosterAudio();
    void RowBoosterAudio();
    void ColumnBoosterAudio();
    void RainbowBoosterAudio();
    void OvenBoosterAudio();

    // The guards' reset routines: wait `delay` (no clock stops for it), then clear the flag.
    Routine ResetCookieCrushAudio();
    Routine ResetBombAudio();
    Routine ResetBombExplodeAudio();
    Routine ResetColRowBreakerAudio();
    Routine ResetColRowBreakerExplodeAudio();
    Routine ResetRainbowAudio();
    Routine ResetRainbowExplodeAudio();
    Routine ResetDropAudio();
    Routine ResetWaffleExplodeAudio();
    Routine ResetCageExplodeAudio();
    Routine ResetMarshmallowExplodeAudio();
    Routine ResetChocolateExplodeAudio();
    Routine ResetRockCandyExplodeAudio();

    // Sets every clip field from "<folder>/<field name>" ("Sounds/swap", "Sounds/UIPopupWin", …).
    void LoadClips(std::string_view folder);
    // The clip field of that name (its address), or null for an unknown name.
    AudioClip** ClipField(std::string_view name);

    // {"clips": "Sounds"} fills every clip from a folder; a clip field's name with a path sets
    // that one ({"swap": "Sounds/swap"}); "delay": seconds.
    void Load(const nlohmann::json& params) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Guarded play: nothing while `flag` is set; else set it, play, and clear it `delay` later.
    void PlayGuarded(bool& flag, AudioClip* clip, RoutineHandle& reset, Routine (AudioManager::*resetRoutine)());

    RoutineHandle resetCookieCrush_, resetBomb_, resetBombExplode_, resetColRowBreaker_, resetColRowBreakerExplode_,
        resetRainbow_, resetRainbowExplode_, resetDrop_, resetWaffleExplode_, resetCageExplode_,
        resetMarshmallowExplode_, resetChocolateExplode_, resetRockCandyExplode_;
};

}  // namespace pondara
