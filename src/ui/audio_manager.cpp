/*
 * Turns game events into sound effects through a table that ties each clip field to its own name.
 * Load and LoadClips walk that table to fill the fields, and ClipField searches it for callers
 * that know a clip only by name. The event operations all end in PlaySingleSound, which checks the
 * player's sound setting. Some pass through PlayGuarded first, which holds a flag per event until
 * a reset routine clears it. Awake picks the shared instance and makes sure there is a source to
 * play on, so it has to run before the first sound.
 */
#include "ui/audio_manager.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace pondara {

namespace {

// One row of the clip table: a field's name as text, and a member pointer that reaches the same
// field on whichever manager it is applied to.
struct ClipName {
    const char* name;
    AudioClip* AudioManager::*field;
};

// The macro makes the text from the member's own spelling, so the two cannot drift apart. That
// spelling is also the file name under the clip folder and the key in the JSON parameters:
// renaming a field renames both. A clip field without a row here is never loaded and cannot be
// found by name.
#define POND_CLIP(n) \
    ClipName { #n, &AudioManager::n }
constexpr ClipName kClips[] = {
    POND_CLIP(swap),
    POND_CLIP(swapBack),
    POND_CLIP(cookieCrush),
    POND_CLIP(bomb),
    POND_CLIP(bombExplode),
    POND_CLIP(colRowBreaker),
    POND_CLIP(colRowBreakerExplode),
    POND_CLIP(rainbow),
    POND_CLIP(rainbowExplode),
    POND_CLIP(drop),
    POND_CLIP(coinPay),
    POND_CLIP(coinAdd),
    POND_CLIP(UIPopupLevelSkipped),
    POND_CLIP(waffleExplode),
    POND_CLIP(collectTarget),
    POND_CLIP(cageExplode),
    POND_CLIP(gingerbreadExplode),
    POND_CLIP(gingerbread),
    POND_CLIP(marshmallowExplode),
    POND_CLIP(collectibleExplode),
    POND_CLIP(chocolateExplode),
    POND_CLIP(rockCandyExplode),
    POND_CLIP(SoundFish_1),
    POND_CLIP(SoundFish_2),
    POND_CLIP(SoundFish_3),
    POND_CLIP(SoundFish_4),
    POND_CLIP(SoundFish_5),
    POND_CLIP(SoundFish_6),
    POND_CLIP(GoodSound),
    POND_CLIP(GreatSound),
    POND_CLIP(ExcellentSound),
    POND_CLIP(AmazingSound),
    POND_CLIP(BonusTime),
    POND_CLIP(StarOnPlay),
    POND_CLIP(SpinWheel),
    POND_CLIP(buttonClick),
    POND_CLIP(UIPopupTarget),
    POND_CLIP(UIPopupCompleted),
    POND_CLIP(UIPopupWin),
    POND_CLIP(UIPopupLose),
    POND_CLIP(UIPopupNoMatches),
    POND_CLIP(singleBooster),
    POND_CLIP(rowBooster),
    POND_CLIP(columnBooster),
    POND_CLIP(rainbowBooster),
    POND_CLIP(ovenBooster),
};
#undef POND_CLIP

}  // namespace

// ---- lifecycle

void AudioManager::Awake() {
    // The first manager to wake becomes the shared one. A later one, such as a second copy brought
    // in by another scene, destroys its own game object and leaves `instance` pointing at the
    // first.
    if (!instance) {
        instance = this;
    } else if (instance != this) {
        Object::Destroy(gameObject());
    }
    Object::DontDestroyOnLoad(gameObject());
    if (!efxSource) {
        // A source assigned beforehand is kept. Otherwise the object's own source is taken, and
        // one is added only when the object has none, so PlaySingleSound has something to play on.
        AudioSource* own = GetComponent<AudioSource>();
        efxSource = own ? own : gameObject()->AddComponent<AudioSource>();
    }
}

// Reset routines die when the object is switched off; a flag they would have cleared must not
// keep its clip silent for good once the object is back.
void AudioManager::OnEnable() {
    // Pairs a guard flag with the handle of the routine that clears it. The struct and its table
    // sit inside the method because the handles are private, and a local class shares the method's
    // access to them.
    struct Guard {
        bool AudioManager::*flag;
        RoutineHandle AudioManager::*reset;
    };
    // Needs one row for each guarded event. A guard left out would stay set if its routine died
    // before clearing it, and PlayGuarded would then turn away that event from then on.
    static constexpr Guard kGuards[] = {
        {&AudioManager::playingCookieCrush, &AudioManager::resetCookieCrush_},
        {&AudioManager::playingBomb, &AudioManager::resetBomb_},
        {&AudioManager::playingBombExplode, &AudioManager::resetBombExplode_},
        {&AudioManager::playingColRowBreaker, &AudioManager::resetColRowBreaker_},
        {&AudioManager::playingColRowBreakerExplode, &AudioManager::resetColRowBreakerExplode_},
        {&AudioManager::playingRainbow, &AudioManager::resetRainbow_},
        {&AudioManager::playingRainbowExplode, &AudioManager::resetRainbowExplode_},
        {&AudioManager::playingDrop, &AudioManager::resetDrop_},
        {&AudioManager::playingWaffleExplode, &AudioManager::resetWaffleExplode_},
        {&AudioManager::playingCageExplode, &AudioManager::resetCageExplode_},
        {&AudioManager::playingMarshmallowExplode, &AudioManager::resetMarshmallowExplode_},
        {&AudioManager::playingChocolateExplode, &AudioManager::resetChocolateExplode_},
        {&AudioManager::playingRockCandyExplode, &AudioManager::resetRockCandyExplode_},
    };
    // Both conditions matter: a flag whose routine is still running belongs to a window that has
    // not ended, and clearing it would let the clip play again too early.
    for (const Guard& g : kGuards)
        if (this->*g.flag && !(this->*g.reset).running()) this->*g.flag = false;
}

void AudioManager::OnDestroy() {
    // A duplicate that is being destroyed must not clear the pointer to the manager still in use.
    if (instance == this) instance = nullptr;
}

void AudioManager::Load(const nlohmann::json& params) {
    // The folder comes first because it overwrites every clip field. Named clips are applied after
    // it, so {"clips": "Sounds", "swap": "Other/swap"} takes everything from Sounds except swap.
    // Values of the wrong JSON type are skipped and leave the field as it was.
    if (params.contains("clips") && params["clips"].is_string()) LoadClips(params["clips"].get<std::string>());
    for (const ClipName& c : kClips)
        if (params.contains(c.name) && params[c.name].is_string())
            this->*c.field = AudioClip::Load(params[c.name].get<std::string>());
    if (params.contains("delay") && params["delay"].is_number()) delay = params["delay"].get<float>();
}

// "Sounds" and "Sounds/" both give "Sounds/swap", since the slash is added only when it is
// missing. An empty folder adds no slash, so the bare field name is the path.
void AudioManager::LoadClips(std::string_view folder) {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const ClipName& c : kClips) this->*c.field = AudioClip::Load(prefix + c.name);
}

// Compares the whole name, case included: "swap" is found, "Swap" is not. The result points into
// this manager, so it must not be used after the manager is destroyed.
AudioClip** AudioManager::ClipField(std::string_view name) {
    for (const ClipName& c : kClips)
        if (name == c.name) return &(this->*c.field);
    return nullptr;
}

// ---- playing

void AudioManager::PlaySingleSound(AudioClip* clip) {
    // Any value other than 1 means silence. The setting is not cached, so flipping the switch
    // takes effect with the next sound.
    if (PlayerPrefs::GetInt("sound_on") != 1) return;
    if (AudioSource* source = efxSource.get()) source->PlayOneShot(clip);
}

// The window runs from the call that was let through; calls that are turned away do not extend it.
// With a delay of 0.3, an event at 0.0 s plays, one at 0.2 s is dropped, and the next can play
// once the routine has cleared the flag, even if events kept coming in between.
void AudioManager::PlayGuarded(bool& flag, AudioClip* clip, RoutineHandle& reset,
                               Routine (AudioManager::*resetRoutine)()) {
    if (flag) return;
    // Set even when sound is off: the window is the event's, not the speaker's.
    flag = true;
    PlaySingleSound(clip);
    // The handle is kept so that OnEnable can tell a window still running from one whose routine
    // died.
    reset = StartCoroutine((this->*resetRoutine)());
}

// A routine needs a fixed flag to clear, so the macro writes one member function per guard. A
// changed `delay` applies to windows opened after the change, not to a wait already under way.
#define POND_RESET(Name, flag)       \
    Routine AudioManager::Name() {   \
        co_await WaitAtLeast(delay); \
        flag = false;                \
    }
POND_RESET(ResetCookieCrushAudio, playingCookieCrush)
POND_RESET(ResetBombAudio, playingBomb)
POND_RESET(ResetBombExplodeAudio, playingBombExplode)
POND_RESET(ResetColRowBreakerAudio, playingColRowBreaker)
POND_RESET(ResetColRowBreakerExplodeAudio, playingColRowBreakerExplode)
POND_RESET(ResetRainbowAudio, playingRainbow)
POND_RESET(ResetRainbowExplodeAudio, playingRainbowExplode)
POND_RESET(ResetDropAudio, playingDrop)
POND_RESET(ResetWaffleExplodeAudio, playingWaffleExplode)
POND_RESET(ResetCageExplodeAudio, playingCageExplode)
POND_RESET(ResetMarshmallowExplodeAudio, playingMarshmallowExplode)
POND_RESET(ResetChocolateExplodeAudio, playingChocolateExplode)
POND_RESET(ResetRockCandyExplodeAudio, playingRockCandyExplode)
#undef POND_RESET

void AudioManager::CookieCrushAudio() {
    // In each guarded operation the flag, the handle and the reset routine must belong to the same
    // event. With another event's routine, this flag would stay set after the first play and the
    // clip would fall silent, while the other event's guard would be lifted early.
    PlayGuarded(playingCookieCrush, cookieCrush, resetCookieCrush_, &AudioManager::ResetCookieCrushAudio);
}
void AudioManager::BombBreakerAudio() { PlayGuarded(playingBomb, bomb, resetBomb_, &AudioManager::ResetBombAudio); }
void AudioManager::BombExplodeAudio() {
    PlayGuarded(playingBombExplode, bombExplode, resetBombExplode_, &AudioManager::ResetBombExplodeAudio);
}
void AudioManager::ColRowBreakerAudio() {
    PlayGuarded(playingColRowBreaker, colRowBreaker, resetColRowBreaker_, &AudioManager::ResetColRowBreakerAudio);
}
void AudioManager::ColRowBreakerExplodeAudio() {
    PlayGuarded(playingColRowBreakerExplode, colRowBreakerExplode, resetColRowBreakerExplode_,
                &AudioManager::ResetColRowBreakerExplodeAudio);
}
void AudioManager::RainbowAudio() {
    PlayGuarded(playingRainbow, rainbow, resetRainbow_, &AudioManager::ResetRainbowAudio);
}
void AudioManager::RainbowExplodeAudio() {
    PlayGuarded(playingRainbowExplode, rainbowExplode, resetRainbowExplode_, &AudioManager::ResetRainbowExplodeAudio);
}
void AudioManager::DropAudio() { PlayGuarded(playingDrop, drop, resetDrop_, &AudioManager::ResetDropAudio); }
void AudioManager::WaffleExplodeAudio() {
    PlayGuarded(playingWaffleExplode, waffleExplode, resetWaffleExplode_, &AudioManager::ResetWaffleExplodeAudio);
}
void AudioManager::CageExplodeAudio() {
    PlayGuarded(playingCageExplode, cageExplode, resetCageExplode_, &AudioManager::ResetCageExplodeAudio);
}
void AudioManager::MarshmallowExplodeAudio() {
    PlayGuarded(playingMarshmallowExplode, marshmallowExplode, resetMarshmallowExplode_,
                &AudioManager::ResetMarshmallowExplodeAudio);
}
void AudioManager::ChocolateExplodeAudio() {
    PlayGuarded(playingChocolateExplode, chocolateExplode, resetChocolateExplode_,
                &AudioManager::ResetChocolateExplodeAudio);
}
void AudioManager::RockCandyExplodeAudio() {
    PlayGuarded(playingRockCandyExplode, rockCandyExplode, resetRockCandyExplode_,
                &AudioManager::ResetRockCandyExplodeAudio);
}

// From here on nothing is guarded: two calls in one frame ask for the clip twice. An event that
// starts to come in bursts needs a flag, a handle, a reset routine and a row in OnEnable's table.
void AudioManager::SwapAudio() { PlaySingleSound(swap); }
void AudioManager::SwapBackAudio() { PlaySingleSound(swapBack); }
void AudioManager::GingerbreadExplodeAudio() { PlaySingleSound(gingerbreadExplode); }
void AudioManager::GingerbreadAudio() { PlaySingleSound(gingerbread); }
void AudioManager::CollectibleExplodeAudio() { PlaySingleSound(collectibleExplode); }
void AudioManager::CollectTargetAudio() { PlaySingleSound(collectTarget); }
void AudioManager::PlaySoundFish_1() { PlaySingleSound(SoundFish_1); }
void AudioManager::PlaySoundFish_2() { PlaySingleSound(SoundFish_2); }
void AudioManager::PlaySoundFish_3() { PlaySingleSound(SoundFish_3); }
void AudioManager::PlaySoundFish_4() { PlaySingleSound(SoundFish_4); }
void AudioManager::PlaySoundFish_5() { PlaySingleSound(SoundFish_5); }
void AudioManager::PlaySoundFish_6() { PlaySingleSound(SoundFish_6); }
void AudioManager::PlayGoodSound() { PlaySingleSound(GoodSound); }
void AudioManager::PlayGreatSound() { PlaySingleSound(GreatSound); }
void AudioManager::PlayExcellentSound() { PlaySingleSound(ExcellentSound); }
void AudioManager::PlayAmazingSound() { PlaySingleSound(AmazingSound); }
void AudioManager::PlayBonusTimeSound() { PlaySingleSound(BonusTime); }
void AudioManager::PlayStarOnPlay() { PlaySingleSound(StarOnPlay); }
void AudioManager::SpinWheelOnPlay() { PlaySingleSound(SpinWheel); }
void AudioManager::ButtonClickAudio() { PlaySingleSound(buttonClick); }
void AudioManager::PopupTargetAudio() { PlaySingleSound(UIPopupTarget); }
void AudioManager::PopupCompletedAudio() { PlaySingleSound(UIPopupCompleted); }
void AudioManager::PopupWinAudio() { PlaySingleSound(UIPopupWin); }
void AudioManager::PopupLoseAudio() { PlaySingleSound(UIPopupLose); }
void AudioManager::PopupNoMatchesAudio() { PlaySingleSound(UIPopupNoMatches); }
void AudioManager::PopupLevelSkippedAudio() { PlaySingleSound(UIPopupLevelSkipped); }
void AudioManager::CoinPayAudio() { PlaySingleSound(coinPay); }
void AudioManager::CoinAddAudio() { PlaySingleSound(coinAdd); }
void AudioManager::SingleBoosterAudio() { PlaySingleSound(singleBooster); }
void AudioManager::RowBoosterAudio() { PlaySingleSound(rowBooster); }
void AudioManager::ColumnBoosterAudio() { PlaySingleSound(columnBooster); }
void AudioManager::RainbowBoosterAudio() { PlaySingleSound(rainbowBooster); }
void AudioManager::OvenBoosterAudio() { PlaySingleSound(ovenBooster); }

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(AudioManager::instance);
}  // namespace

}  // namespace pondara
