/*
 * Checks that sound effects, background music and their two switches follow the saved keys
 * sound_on and music_on. Tests write the keys, build the objects through the fixture's helpers,
 * step the engine by hand and then read the play log and the volumes. The keys go in first,
 * because the objects take their starting state from them. The listener volume and the manager and
 * music instances are static, so the fixture resets the engine and the volume around each test.
 * Restarts are imitated by resetting the engine and reopening the same store file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_data.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "support/shipped_clips.h"
#include "support/temp_dir.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/background_music.h"
#include "ui/music_button.h"
#include "ui/sound_button.h"
#include "ui/sprite_swapper.h"

namespace pondara {
namespace {

constexpr double kFrame = 1 / 60.0;

class SoundTest : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so no test runs without its store.
    void SetUp() override {
        Engine::Reset();
        Application::SetPersistentDataPath(dir.path());
        ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
        Audio::Init(true);
        // The counts checked below are exact totals, so the log has to start empty.
        Audio::ClearPlayLog();
        // This static outlives a test: one that switches effects off leaves it at 0, and the next
        // would start silent. TearDown restores it for the same reason.
        AudioListener::volume = 1.f;
    }
    void TearDown() override {
        Engine::Reset();
        Audio::Shutdown();
        AudioListener::volume = 1.f;
    }

    // A new run of the game on the same data folder.
    void Restart() {
        // The folder stays and the volume goes back to 1, as in a new process, so any silence
        // after a restart can only come from the saved keys. Pointers to objects made before this
        // call must not be used afterwards.
        Engine::Reset();
        AudioListener::volume = 1.f;
        ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
    }

    // The source is added before the manager and the clips are loaded by hand, so the manager can
    // play as soon as this returns. The name lets a test tell two managers apart after a scene
    // change.
    AudioManager* MakeManager(const char* name = "AudioManager") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<AudioSource>();
        auto* manager = go->AddComponent<AudioManager>();
        manager->LoadClips("Sounds");
        return manager;
    }
    // Returns the source, not the BackgroundMusic, which a test gets with GetComponent. Write
    // music_on before calling this if the test depends on it.
    AudioSource* MakeMusic() {
        GameObject* go = GameObject::Create("BackgroundMusic");
        go->SetActive(false);  // as a scene is built: everything in place before anything wakes
        auto* source = go->AddComponent<AudioSource>();
        source->clip = AudioClip::Load("Sounds/music_loop");
        source->loop = true;
        source->playOnAwake = true;
        go->AddComponent<BackgroundMusic>();
        go->SetActive(true);
        return source;
    }
    // Builds a MusicButton or SoundButton beside the swapper that shows its state and the button
    // that takes its touches. The object stays inactive until all three are there, so the switch
    // finds both neighbours when it wakes.
    template <class Switch>
    Switch* MakeSwitch(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<SpriteSwapper>();
        go->AddComponent<AnimatedButton>();
        auto* s = go->AddComponent<Switch>();
        go->SetActive(true);
        return s;
    }

    // gtest makes a new fixture object for each test, so each test starts with its own folder and
    // an empty store.
    test::TempDir dir;
};

TEST_F(SoundTest, EveryClipFieldLoadsFromTheShippedSounds) {
    AudioManager* m = MakeManager();
    for (const std::string& name : test::kShippedClips) {
        // ClipField gives the address of the field, which separates two failures: a null address
        // means the name is unknown, a null clip behind it means the sound did not load.
        AudioClip** field = m->ClipField(name);
        ASSERT_NE(field, nullptr) << name;
        ASSERT_NE(*field, nullptr) << "no sound file for " << name;
        EXPECT_EQ((*field)->path(), std::string("Sounds/") + name);
        // A file that opens but holds next to no sound fails here.
        EXPECT_GT((*field)->length(), 0.02f) << name;
    }
    // An unknown name gives null and not some default field.
    EXPECT_EQ(m->ClipField("noSuchClip"), nullptr);
}

// A guarded event sets its flag, plays, and drops further calls until the flag clears about 0.3 s
// later. The test brackets that window from both sides, at 0.283 s and 0.317 s.
TEST_F(SoundTest, GuardedEventsPlayOncePerWindowAndOthersEveryTime) {
    PlayerPrefs::SetInt("sound_on", 1);
    AudioManager* m = MakeManager();
    ASSERT_EQ(AudioManager::instance, m);

    // Pointers to members let one loop drive each event and look at its own flag.
    struct Case {
        void (AudioManager::*play)();
        bool AudioManager::*flag;  // null: not guarded
        const char* clip;
    };
    const Case cases[] = {
        {&AudioManager::CookieCrushAudio, &AudioManager::playingCookieCrush, "Sounds/cookieCrush"},
        {&AudioManager::BombBreakerAudio, &AudioManager::playingBomb, "Sounds/bomb"},
        {&AudioManager::BombExplodeAudio, &AudioManager::playingBombExplode, "Sounds/bombExplode"},
        {&AudioManager::ColRowBreakerAudio, &AudioManager::playingColRowBreaker, "Sounds/colRowBreaker"},
        {&AudioManager::ColRowBreakerExplodeAudio, &AudioManager::playingColRowBreakerExplode,
         "Sounds/colRowBreakerExplode"},
        {&AudioManager::RainbowAudio, &AudioManager::playingRainbow, "Sounds/rainbow"},
        {&AudioManager::RainbowExplodeAudio, &AudioManager::playingRainbowExplode, "Sounds/rainbowExplode"},
        {&AudioManager::DropAudio, &AudioManager::playingDrop, "Sounds/drop"},
        {&AudioManager::WaffleExplodeAudio, &AudioManager::playingWaffleExplode, "Sounds/waffleExplode"},
        {&AudioManager::CageExplodeAudio, &AudioManager::playingCageExplode, "Sounds/cageExplode"},
        {&AudioManager::MarshmallowExplodeAudio, &AudioManager::playingMarshmallowExplode, "Sounds/marshmallowExplode"},
        {&AudioManager::ChocolateExplodeAudio, &AudioManager::playingChocolateExplode, "Sounds/chocolateExplode"},
        {&AudioManager::RockCandyExplodeAudio, &AudioManager::playingRockCandyExplode, "Sounds/rockCandyExplode"},
        {&AudioManager::SwapAudio, nullptr, "Sounds/swap"},
        {&AudioManager::GingerbreadExplodeAudio, nullptr, "Sounds/gingerbreadExplode"},
        {&AudioManager::CollectTargetAudio, nullptr, "Sounds/collectTarget"},
        {&AudioManager::PlaySoundFish_4, nullptr, "Sounds/SoundFish_4"},
        {&AudioManager::PopupWinAudio, nullptr, "Sounds/UIPopupWin"},
        {&AudioManager::PopupLevelSkippedAudio, nullptr, "Sounds/UIPopupLevelSkipped"},
        {&AudioManager::OvenBoosterAudio, nullptr, "Sounds/ovenBooster"},
        {&AudioManager::SpinWheelOnPlay, nullptr, "Sounds/SpinWheel"},
    };
    Engine::Tick(kFrame);
    for (const Case& c : cases) {
        // No frame passes between these 20 calls, so a guarded event gets one play and an
        // unguarded one gets 20.
        for (int i = 0; i < 20; ++i) (m->*c.play)();
        if (c.flag) {
            EXPECT_TRUE(m->*c.flag) << c.clip;
        }
    }
    // Counted only after all the events have run, so an event that plays another one's clip shows
    // up as a wrong total.
    for (const Case& c : cases) EXPECT_EQ(Audio::PlayCount(c.clip), c.flag ? 1 : 20) << c.clip;

    // Still inside the window 17 frames (0.283 s) later: dropped, not queued.
    for (int i = 0; i < 17; ++i) Engine::Tick(kFrame);
    // These calls must not restart the window either: if they did, the flags would still be set
    // two frames later.
    for (const Case& c : cases)
        if (c.flag) (m->*c.play)();
    for (const Case& c : cases)
        if (c.flag) {
            EXPECT_EQ(Audio::PlayCount(c.clip), 1) << c.clip;
        }

    // Two frames on (0.317 s after the first call) the clip plays again.
    for (int i = 0; i < 2; ++i) Engine::Tick(kFrame);
    for (const Case& c : cases) {
        if (!c.flag) continue;
        // The flag has to be clear before the call, since the call sets it again. By then a
        // guarded event has had 22 calls and two plays.
        EXPECT_FALSE(m->*c.flag) << c.clip;
        (m->*c.play)();
        EXPECT_EQ(Audio::PlayCount(c.clip), 2) << c.clip;
    }
    // A full second gives any postponed play time to come out.
    Engine::Advance(1.0);
    EXPECT_EQ(Audio::PlayCount("Sounds/cookieCrush"), 2) << "nothing was queued";
}

// Effects are stopped by the sound_on key at the moment of the call, while music is kept apart
// from them by ignoring the listener volume.
TEST_F(SoundTest, WithEffectsOffNothingPlaysButTheWindowStillRunsAndMusicGoesOn) {
    PlayerPrefs::SetInt("sound_on", 0);
    PlayerPrefs::SetInt("music_on", 1);
    AudioListener::volume = 0.f;  // as the effects switch leaves it
    AudioManager* m = MakeManager();
    AudioSource* music = MakeMusic();
    Engine::Tick(kFrame);

    m->CookieCrushAudio();
    m->SwapAudio();
    m->PlaySingleSound(m->buttonClick);
    EXPECT_TRUE(m->playingCookieCrush) << "the flag is set even with sound off";
    EXPECT_EQ(Audio::PlayCount("Sounds/cookieCrush"), 0);
    EXPECT_EQ(Audio::PlayCount("Sounds/swap"), 0);
    EXPECT_EQ(Audio::PlayCount("Sounds/buttonClick"), 0);

    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->ignoreListenerVolume);
    // The listener is at 0, so a full effective volume shows that the source really bypasses it.
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 1.f);
    EXPECT_EQ(Audio::PlayCount("Sounds/music_loop"), 1);

    // The key is read at every call: switched on, the next call plays.
    PlayerPrefs::SetInt("sound_on", 1);
    // Still one play in total after the next call too, because that one finds 2 in the key.
    m->SwapAudio();
    EXPECT_EQ(Audio::PlayCount("Sounds/swap"), 1);
    // A value other than 1 counts as off.
    PlayerPrefs::SetInt("sound_on", 2);
    m->SwapAudio();
    EXPECT_EQ(Audio::PlayCount("Sounds/swap"), 1);
}

TEST_F(SoundTest, AFirstStartWithAnEmptyStorePlaysMusicAndEffects) {
    // Without this the test could pass on values left in the store and prove nothing about a first
    // start.
    ASSERT_FALSE(PlayerPrefs::HasKey("music_on"));
    // Created before the manager and the music, so that the defaults are in the store by the time
    // those two wake.
    GameObject::Create("Preferences")->AddComponent<InitialPreferences>();
    AudioManager* m = MakeManager();
    AudioSource* music = MakeMusic();
    Engine::Tick(kFrame);
    EXPECT_FLOAT_EQ(music->volume, 1.f);
    EXPECT_TRUE(music->isPlaying());
    m->SwapAudio();
    EXPECT_EQ(Audio::PlayCount("Sounds/swap"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("NumberTurnSpin"), 2) << "the wheel's first free turns";

    // An absent key reads as off.
    PlayerPrefs::DeleteKey("sound_on");
    // The count stays at 1: a missing key is not taken as the default of on.
    m->SwapAudio();
    EXPECT_EQ(Audio::PlayCount("Sounds/swap"), 1);
}

// The first manager outlives the scene that made it, and a later one gives way to it, so callers
// can go through the static instance in whichever scene they are.
TEST_F(SoundTest, TheSingletonKeepsTheFirstAndSurvivesSceneChanges) {
    SceneManager::Register("One", [this] { MakeManager("First"); });
    SceneManager::Register("Two", [this] { MakeManager("Second"); });
    SceneManager::LoadSceneNow("One");
    AudioManager* first = AudioManager::instance;
    ASSERT_NE(first, nullptr);
    // A Ref turns false once its object is destroyed, whereas the raw pointer would still compare
    // equal to a stale instance.
    Ref<AudioManager> firstRef(first);
    SceneManager::LoadScene("Two");
    Engine::Tick(kFrame);  // loads Two at the end of the frame
    Engine::Tick(kFrame);  // the duplicate removes itself
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(AudioManager::instance, first);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_NE(GameObject::Find("First"), nullptr);

    // Destroying the owner must also clear the static pointer, or later callers would reach a dead
    // manager.
    Object::Destroy(first->gameObject());
    Engine::Tick(kFrame);
    EXPECT_EQ(AudioManager::instance, nullptr) << "no dangling instance";
}

// The flag is normally cleared by a coroutine, and switching the object off kills it. Unless the
// flag is cleared some other way, it would stay set and the clip would never play again.
TEST_F(SoundTest, AWindowCutShortBySwitchingTheObjectOffDoesNotSilenceTheClipForGood) {
    PlayerPrefs::SetInt("sound_on", 1);
    AudioManager* m = MakeManager();
    m->DropAudio();
    m->gameObject()->SetActive(false);  // its reset routine dies here
    // Far longer than the window, so a flag still set after this is stuck and not just waiting.
    Engine::Advance(1.0);
    m->gameObject()->SetActive(true);
    m->DropAudio();
    EXPECT_EQ(Audio::PlayCount("Sounds/drop"), 2);
}

// Each switch keeps four things in step: its own state, the saved key, a volume and the picture.
// Music acts on its source's volume, effects on the listener's.
TEST_F(SoundTest, SwitchesAgreeWithTheStoreAndSurviveARestart) {
    PlayerPrefs::SetInt("music_on", 1);
    PlayerPrefs::SetInt("sound_on", 1);
    AudioSource* music = MakeMusic();
    auto* musicButton = MakeSwitch<MusicButton>("MusicButton");
    auto* soundButton = MakeSwitch<SoundButton>("SoundButton");
    Engine::Tick(kFrame);
    EXPECT_TRUE(musicButton->m_on);
    EXPECT_TRUE(musicButton->GetComponent<SpriteSwapper>()->IsEnabled());

    // Pressed through their buttons (the press acts 0.1 s after the touch).
    musicButton->GetComponent<AnimatedButton>()->Press();
    soundButton->GetComponent<AnimatedButton>()->Press();
    // Long enough for both delayed presses to act.
    Engine::Advance(0.2);
    EXPECT_FALSE(musicButton->m_on);
    EXPECT_FLOAT_EQ(music->volume, 0.f) << "music silent at once";
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("music_on", -1), 0);
    EXPECT_FALSE(musicButton->GetComponent<SpriteSwapper>()->IsEnabled());
    EXPECT_FALSE(soundButton->m_on);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.f);
    EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 0);
    EXPECT_FALSE(soundButton->GetComponent<SpriteSwapper>()->IsEnabled());

    // Presses keep state, key, volume and picture together, however many.
    for (int press = 1; press <= 3; ++press) {
        // Calls the switch directly, without the button's delay, so the results can be read at
        // once. From off, presses 1, 2 and 3 give on, off, on.
        musicButton->Press();
        bool on = press % 2 == 1;
        EXPECT_EQ(musicButton->m_on, on);
        EXPECT_EQ(PlayerPrefs::GetInt("music_on", -1), on ? 1 : 0);
        EXPECT_FLOAT_EQ(music->volume, on ? 1.f : 0.f);
        EXPECT_EQ(musicButton->GetComponent<SpriteSwapper>()->IsEnabled(), on);
    }
    // Three presses from off: on again. Leave it off for the restart.
    musicButton->Press();

    // Both switches are off in the store now: music after the fourth direct press, effects since
    // their single press through the button.
    Restart();
    AudioSource* musicAgain = MakeMusic();
    auto* musicButtonAgain = MakeSwitch<MusicButton>("MusicButton");
    auto* soundButtonAgain = MakeSwitch<SoundButton>("SoundButton");
    Engine::Tick(kFrame);
    EXPECT_FLOAT_EQ(musicAgain->volume, 0.f) << "the next start begins silent";
    EXPECT_TRUE(musicAgain->isPlaying()) << "playing, at volume 0, ready to be switched on";
    EXPECT_FALSE(musicButtonAgain->m_on);
    EXPECT_FALSE(musicButtonAgain->GetComponent<SpriteSwapper>()->IsEnabled()) << "shows its off picture";
    EXPECT_FALSE(soundButtonAgain->m_on);
    EXPECT_FALSE(soundButtonAgain->GetComponent<SpriteSwapper>()->IsEnabled());

    // Starting from the restored off state, one press must turn effects on. A switch that showed
    // off but held on would store 0 here.
    soundButtonAgain->Press();
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);
    EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 1);
}

TEST_F(SoundTest, FadesRunForTheirTimeAndEndExactlyOnTheirValue) {
    PlayerPrefs::SetInt("music_on", 1);
    AudioSource* music = MakeMusic();
    auto* bgm = music->GetComponent<BackgroundMusic>();
    // Set as soon as the object is switched on, before the first frame.
    EXPECT_EQ(BackgroundMusic::Instance, bgm);
    Engine::Tick(kFrame);

    bgm->FadeOut();
    // Entry i is the volume i frames after FadeOut was called, which the checks below rely on.
    std::vector<float> volumes{music->volume};
    // Runs well past the one-second fade, so the last entry also shows that the volume stays at
    // its end value.
    while (Time::time() < 2.f) {
        Engine::Tick(kFrame);
        volumes.push_back(music->volume);
    }
    EXPECT_FLOAT_EQ(volumes.back(), 0.f);
    // A fade out may pause between frames but must not rise.
    for (size_t i = 1; i < volumes.size(); ++i) EXPECT_LE(volumes[i], volumes[i - 1]) << "frame " << i;
    // About one second to get there.
    size_t reachedZero = 0;
    while (reachedZero < volumes.size() && volumes[reachedZero] > 0.f) ++reachedZero;
    // The index of the first zero is a number of frames: 60 gives 60 / 60 = 1.0 s, and the
    // tolerance allows three frames either way.
    EXPECT_NEAR(reachedZero * kFrame, 1.0, 3 * kFrame);
    // Frame 30 is half a second in, so the volume should be near one half. A jump at the start or
    // the end would miss this band.
    EXPECT_GT(volumes[30], 0.4f);
    EXPECT_LT(volumes[30], 0.6f);

    bgm->FadeIn();
    Engine::Advance(1.5);
    EXPECT_FLOAT_EQ(music->volume, 1.f);

    // With the music switched off, fades do nothing; a zero-length fade is a jump.
    PlayerPrefs::SetInt("music_on", 0);
    // Set by hand so that a fade in that ran by mistake would lift it from 0.
    music->volume = 0.f;
    bgm->FadeIn();
    Engine::Advance(1.5);
    EXPECT_FLOAT_EQ(music->volume, 0.f);
    // Runs with music_on still 0, so the check for the key sits in FadeIn and not in FadeAudio. No
    // frame is stepped either: a length of 0 must finish inside StartCoroutine.
    bgm->StartCoroutine(bgm->FadeAudio(0.f, BackgroundMusic::Fade::In));
    EXPECT_FLOAT_EQ(music->volume, 1.f);
}

TEST_F(SoundTest, TheWheelTurnsAreSeededOnlyWhenAbsent) {
    // A stored 0 means the turns are used up and must not be topped up at the next start as if the
    // key were missing.
    PlayerPrefs::SetInt("NumberTurnSpin", 0);
    MakeMusic();
    Engine::Tick(kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("NumberTurnSpin", -1), 0);
}

}  // namespace
}  // namespace pondara
