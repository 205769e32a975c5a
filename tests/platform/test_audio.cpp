/*
 * Drives the sound system through AudioSource and AudioListener and checks the outcome in the play
 * log, the count of active voices and the current backend. The fixture writes two short WAV files,
 * points Resources at them and calls Init(true); tests about the device call Init(false), which
 * leaves the backend pending until an audible sound needs it. Engine time is moved on by hand, in
 * steps that land clearly before or after a clip's end. Engine, Audio, Resources and the listener
 * volume are shared static state, so the fixture sets them up and puts them back around every
 * test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mixer_library.h"
#include "platform/object.h"
#include "platform/register.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

constexpr double kFrame = 1 / 60.0;

// A mono 16-bit PCM WAV of `seconds` at 22050 Hz.
void WriteWav(const std::string& file, double seconds) {
    const uint32_t rate = 22050;
    // Adding 0.5 rounds to the nearest sample instead of cutting down: 0.5 s gives 11025 samples
    // and 22050 data bytes, 0.1 s gives 2205 samples and 4410 bytes.
    const uint32_t samples = static_cast<uint32_t>(seconds * rate + 0.5);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // The value's bytes go out in memory order, which matches WAV's little-endian fields on a
    // little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, so the half-second file says 22086.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A sawtooth that climbs from 0 to 14700 and starts again every 50 samples, well inside the
    // positive range of a signed 16-bit sample.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 300));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first so that engine time starts over; the overlap test relies on it when it
        // expects a play after one tick to be logged at kFrame.
        Engine::Reset();
        savedRoot = Resources::Root();
        std::filesystem::create_directories(dir.file("Sounds"));
        WriteWav(dir.file("Sounds/audio_test_half.wav"), 0.5);
        WriteWav(dir.file("Sounds/audio_test_tenth.wav"), 0.1);
        // The root has to be set before the clips are loaded below, since their names are relative
        // to it.
        Resources::SetRoot(dir.path());
        Audio::Init(true);
        Audio::ClearPlayLog();
        AudioListener::volume = 1.f;
        half = AudioClip::Load("Sounds/audio_test_half");
        tenth = AudioClip::Load("Sounds/audio_test_tenth");
        // A fatal failure in SetUp keeps the test body from running, so tests can use both clips
        // without checking for null.
        ASSERT_TRUE(half && tenth);
    }
    void TearDown() override {
        Engine::Reset();
        Audio::Shutdown();
        AudioListener::volume = 1.f;
        // The root outlives this test while the temporary directory belongs to the fixture, so it
        // must not be left pointing there.
        Resources::SetRoot(savedRoot);
    }
    // The caller does not own the returned pointer: the component goes with its GameObject, and a
    // test that ends a source early destroys that object.
    AudioSource* MakeSource(const char* name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }

    test::TempDir dir;
    std::string savedRoot;
    AudioClip* half = nullptr;
    AudioClip* tenth = nullptr;
};

TEST_F(AudioTest, ClipsLoadByPathOnceAndMissingOnesLogOnce) {
    EXPECT_EQ(AudioClip::Load("Sounds/audio_test_half"), half) << "cached";
    // The path is kept as it was asked for: a name with its extension keeps it, and a name without
    // one does not gain it, although both lead to the same file.
    EXPECT_EQ(AudioClip::Load("Sounds/audio_test_half.wav")->path(), "Sounds/audio_test_half.wav");
    EXPECT_EQ(half->path(), "Sounds/audio_test_half");
    EXPECT_NEAR(half->length(), 0.5f, 1e-3f);

    // Older lines are dropped first, so the count below covers just the two lookups of the missing
    // name.
    Debug::ClearLines();
    EXPECT_EQ(AudioClip::Load("Sounds/audio_test_missing"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/audio_test_missing"), nullptr);
    int lines = 0;
    for (const auto& line : Debug::Lines())
        if (line.find("audio_test_missing") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);

    // A source with no clip, or a one-shot of nothing, is quiet and harmless.
    AudioSource* s = MakeSource();
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Audio::PlayLog().empty());
}

TEST_F(AudioTest, NamingAClipReadsNothingUntilItIsFirstUsed) {
    // A scene names every sound of the game as it starts; only the file's presence is checked
    // then, so what is on disk at the first use is what plays.
    WriteWav(dir.file("Sounds/audio_test_late.wav"), 0.1);
    AudioClip* late = AudioClip::Load("Sounds/audio_test_late");
    ASSERT_NE(late, nullptr);
    WriteWav(dir.file("Sounds/audio_test_late.wav"), 0.5);
    EXPECT_NEAR(late->length(), 0.5f, 1e-3f) << "read at its first use";
    WriteWav(dir.file("Sounds/audio_test_late.wav"), 0.1);
    EXPECT_NEAR(late->length(), 0.5f, 1e-3f) << "and only once";

    AudioSource* s = MakeSource();
    s->PlayOneShot(late);
    // 0.3 s lies past the file's first length of 0.1 s and short of the 0.5 s read at first use,
    // so a voice still active shows which length is timing it. The next 0.3 s passes 0.5 s as
    // well.
    Engine::Advance(0.3);
    EXPECT_EQ(Audio::ActiveVoices(), 1) << "it plays for the length read at first use";
    Engine::Advance(0.3);
    EXPECT_EQ(Audio::ActiveVoices(), 0);

    // A clip whose file went away after it was named plays nothing and breaks nothing.
    WriteWav(dir.file("Sounds/audio_test_gone.wav"), 0.2);
    AudioClip* gone = AudioClip::Load("Sounds/audio_test_gone");
    ASSERT_NE(gone, nullptr);
    std::filesystem::remove(dir.file("Sounds/audio_test_gone.wav"));
    // Naming the clip succeeded because the file was there at that moment; the failed read shows
    // up only here, as a length of zero.
    EXPECT_EQ(gone->length(), 0.f);
    s->PlayOneShot(gone);
    Engine::Advance(0.05);
    EXPECT_EQ(Audio::ActiveVoices(), 0);
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheirClip) {
    AudioSource* s = MakeSource();
    s->volume = 0.8f;
    s->PlayOneShot(half, 0.5f);
    // One frame between the two plays of the same clip gives them different start times, so they
    // must be kept as separate voices with their own ends.
    Engine::Tick(kFrame);
    s->PlayOneShot(half);
    s->PlayOneShot(tenth);
    EXPECT_EQ(Audio::ActiveVoices(), 3);
    EXPECT_FALSE(s->isPlaying()) << "one-shots do not make the source itself play";

    ASSERT_EQ(Audio::PlayLog().size(), 3u);
    const AudioPlay& first = Audio::PlayLog()[0];
    EXPECT_EQ(first.clip, "Sounds/audio_test_half");
    EXPECT_TRUE(first.oneShot);
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_NEAR(Audio::PlayLog()[1].time, kFrame, 1e-6);
    EXPECT_EQ(Audio::PlayCount("Sounds/audio_test_half"), 2);
    EXPECT_EQ(Audio::PlayCount("Sounds/audio_test_tenth"), 1);

    // Time is now 1/60 + 0.2, about 0.217 s, while the short clip, started at 1/60, ended near
    // 0.117 s.
    Engine::Advance(0.2);  // the tenth is over
    EXPECT_EQ(Audio::ActiveVoices(), 2);
    Engine::Advance(0.35);  // the first half ended at 0.5 s, the second ends at 0.517 s
    EXPECT_EQ(Audio::ActiveVoices(), 0);
}

TEST_F(AudioTest, ListenerVolumeScalesEverySourceButTheOneThatIgnoresIt) {
    AudioSource* effects = MakeSource("Effects");
    AudioSource* music = MakeSource("Music");
    music->ignoreListenerVolume = true;
    music->volume = 0.6f;
    effects->volume = 0.5f;

    struct Case {
        float listener;
        float effects;
        float music;
    };
    // The last case shows that the listener's volume is capped at 1 before it multiplies: 3 leaves
    // the effects at 0.5, where capping only the product would give 1. At 0.5 they fall to 0.25,
    // and the music stays at 0.6 throughout.
    for (Case c : {Case{1.f, 0.5f, 0.6f}, Case{0.f, 0.f, 0.6f}, Case{0.5f, 0.25f, 0.6f}, Case{3.f, 0.5f, 0.6f}}) {
        AudioListener::volume = c.listener;
        Audio::ClearPlayLog();
        effects->PlayOneShot(tenth);
        music->PlayOneShot(tenth);
        ASSERT_EQ(Audio::PlayLog().size(), 2u);
        EXPECT_FLOAT_EQ(effects->effectiveVolume(), c.effects) << "listener " << c.listener;
        EXPECT_FLOAT_EQ(Audio::PlayLog()[0].volume, c.effects) << "listener " << c.listener;
        EXPECT_FLOAT_EQ(Audio::PlayLog()[1].volume, c.music) << "listener " << c.listener;
    }
}

TEST_F(AudioTest, PlayStopPauseAndLoopKeepTheirState) {
    AudioSource* s = MakeSource();
    s->clip = half;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Engine::Advance(0.3);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Engine::Advance(1.0);  // paused time does not count
    // Playing goes on from 0.3 s: 0.15 s more makes 0.45 s, still inside the clip, and another 0.1
    // s makes 0.55 s, past its end.
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Engine::Advance(0.15);
    EXPECT_TRUE(s->isPlaying());
    Engine::Advance(0.1);
    EXPECT_FALSE(s->isPlaying()) << "0.5 s of clip played";

    // Play restarts; Stop also silences the source's one-shots.
    s->Play();
    s->PlayOneShot(half);
    EXPECT_EQ(Audio::ActiveVoices(), 2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::ActiveVoices(), 0);

    s->loop = true;
    s->Play();
    // Three seconds is six times the clip's length, so only looping can keep it playing.
    Engine::Advance(3.0);
    EXPECT_TRUE(s->isPlaying()) << "a looping clip goes on";
    EXPECT_TRUE(Audio::PlayLog().back().loop);

    // Disabling, deactivating or destroying the source stops it.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    // The source is started anew before each way of stopping it, or the check after it would pass
    // with nothing to stop.
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_EQ(Audio::ActiveVoices(), 0);
    s->gameObject()->SetActive(true);
    s->Play();
    Object::Destroy(s->gameObject());
    // Destroy gets a frame to take effect before the check, unlike DestroyImmediate in the device
    // test, which is used without one.
    Engine::Tick(kFrame);
    EXPECT_EQ(Audio::ActiveVoices(), 0);
}

TEST_F(AudioTest, PlayOnAwakeFromATemplatePlaysOnceWithItsSettings) {
    RegisterPlatform();
    Templates::Register("Test/AudioMusic", [](GameObject& go) {
        Templates::BuildFromData(go, nlohmann::json::parse(R"({"components": [
            {"type": "AudioSource", "clip": "Sounds/audio_test_tenth", "volume": 0.25, "loop": true,
             "playOnAwake": true, "ignoreListenerVolume": true}]})"));
    });
    // The listener is silenced before the template is built, so a logged volume of 0.25 instead of
    // 0 proves that ignoreListenerVolume was read from the data.
    AudioListener::volume = 0.f;
    GameObject* go = Templates::Instantiate("Test/AudioMusic");
    ASSERT_NE(go, nullptr);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, tenth);
    EXPECT_TRUE(s->loop);
    // One second is ten times the clip's length: still playing shows the loop, and a single log
    // entry shows that its repeats are not counted as new plays.
    Engine::Advance(1.0);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(Audio::PlayLog().size(), 1u) << "played once, at its first frame";
    EXPECT_FLOAT_EQ(Audio::PlayLog()[0].volume, 0.25f) << "ignores the silenced listener";

    // Enabled again later, it plays again at once.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::PlayLog().size(), 2u);
}

TEST_F(AudioTest, TheDeviceOpensOnTheDummyDriverAndFallsBackToItFromABrokenOne) {
    struct Case {
        const char* driver;
    };
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // The text is copied at once because setenv may invalidate the pointer that getenv returned.
    std::string savedValue = saved ? saved : "";
    // Both names must end on the dummy driver, the first by asking for it and the second by
    // falling back, so the expectations below are the same for both.
    for (Case c : {Case{"dummy"}, Case{"no_such_sound_driver"}}) {
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        AudioBackend b = Audio::Init(false);
        EXPECT_EQ(b, AudioBackend::Pending) << "nothing opened before the first sound";
        EXPECT_STREQ(Audio::BackendName(), "pending");
        EXPECT_NEAR(tenth->length(), 0.1f, 1e-3f) << "length from the file's header, with no device";

        // The first sound opens the device and is heard; those after it play on it too.
        AudioSource* s = MakeSource();
        s->clip = half;
        s->Play();
        EXPECT_EQ(Audio::backend(), AudioBackend::DummyDevice) << c.driver;
        EXPECT_STREQ(Audio::BackendName(), "dummy");
        EXPECT_TRUE(MixerLibrary::Loaded());
        EXPECT_TRUE(s->isPlaying()) << c.driver;
        s->PlayOneShot(tenth);
        EXPECT_EQ(Audio::ActiveVoices(), 2) << c.driver;
        ASSERT_EQ(Audio::PlayLog().size(), 2u);
        EXPECT_EQ(Audio::PlayLog()[0].clip, "Sounds/audio_test_half");
        EXPECT_EQ(Audio::PlayLog()[1].clip, "Sounds/audio_test_tenth");
        EXPECT_NEAR(half->length(), 0.5f, 0.01f) << "length from the decoded chunk";
        // The log is emptied so that the next driver's pass again finds exactly its own two plays.
        Audio::ClearPlayLog();
        Engine::Tick(kFrame);
        s->Stop();
        EXPECT_EQ(Audio::ActiveVoices(), 0);
        Object::DestroyImmediate(s->gameObject());
        Audio::Shutdown();
        EXPECT_EQ(Audio::backend(), AudioBackend::Silent) << "silent again once closed";
    }
    // The variable is process-wide, so it is put back, or removed if it was not set, for the tests
    // that follow.
    if (saved)
        setenv("SDL_AUDIODRIVER", savedValue.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

// This test expects the dummy device without choosing a driver itself, so the environment it runs
// in has to lead there.
TEST_F(AudioTest, SoundsStartedWhileTheDeviceIsHeldCarryOnOnceItOpens) {
    Audio::Init(false);
    Audio::HoldDevice(true);
    AudioSource* music = MakeSource("Music");
    music->clip = half;
    music->loop = true;
    music->Play();
    AudioSource* click = MakeSource("Click");
    click->PlayOneShot(tenth);
    EXPECT_EQ(Audio::backend(), AudioBackend::Pending) << "held: nothing opened yet";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Audio::ActiveVoices(), 2);
    Engine::Advance(0.3);
    EXPECT_EQ(Audio::ActiveVoices(), 1) << "the click ended as on the silent backend";

    // Releasing the hold opens the device at once, with no new play or frame, because the looping
    // music is still waiting to be heard.
    Audio::HoldDevice(false);
    EXPECT_EQ(Audio::backend(), AudioBackend::DummyDevice);
    EXPECT_TRUE(music->isPlaying()) << "the music carries on on the device";
    EXPECT_EQ(Audio::ActiveVoices(), 1);
    Engine::Advance(1.0);
    EXPECT_TRUE(music->isPlaying()) << "still looping";
    // Its voice is the source's own on the device: pausing and stopping reach it.
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    music->UnPause();
    EXPECT_TRUE(music->isPlaying());
    click->PlayOneShot(tenth);
    EXPECT_EQ(Audio::ActiveVoices(), 2) << "a sound after the device opened plays on it";
    music->Stop();
    EXPECT_EQ(Audio::ActiveVoices(), 1);
    // The three entries are the music, the click played during the hold and the click played after
    // it.
    EXPECT_EQ(Audio::PlayLog().size(), 3u) << "each play logged once, the carried-on music not again";
    Audio::Shutdown();

    // Let go with no sound asked for, the device stays closed until the first one.
    Audio::Init(false);
    Audio::HoldDevice(true);
    Audio::HoldDevice(false);
    EXPECT_EQ(Audio::backend(), AudioBackend::Pending);
    click->PlayOneShot(tenth);
    EXPECT_EQ(Audio::backend(), AudioBackend::DummyDevice);
}

// Music and sounds switched off: no device and no mixing thread until something can be heard.
TEST_F(AudioTest, SilentSoundsOpenNoDeviceUntilOneIsTurnedUp) {
    Audio::Init(false);
    AudioSource* music = MakeSource("Music");
    music->clip = half;
    music->loop = true;
    music->ignoreListenerVolume = true;
    // The music ignores the listener, so only its own volume can silence it; the click is silenced
    // by the listener instead. Both routes to zero must keep the device closed.
    music->volume = 0.f;
    music->Play();
    AudioListener::volume = 0.f;
    AudioSource* click = MakeSource("Click");
    click->PlayOneShot(tenth);
    Engine::Advance(0.2);
    EXPECT_EQ(Audio::backend(), AudioBackend::Pending) << "nothing to hear: nothing opened";
    EXPECT_TRUE(music->isPlaying()) << "the muted music still runs, as on the silent backend";
    EXPECT_EQ(Audio::PlayLog().size(), 2u) << "both plays logged";
    Audio::HoldDevice(true);
    Audio::HoldDevice(false);
    EXPECT_EQ(Audio::backend(), AudioBackend::Pending) << "let go with only silent sounds";

    // The music switched on: the next frame opens the device, and the music goes on there.
    music->volume = 1.f;
    Engine::Tick(kFrame);
    EXPECT_EQ(Audio::backend(), AudioBackend::DummyDevice);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Audio::ActiveVoices(), 1) << "the click had ended";
    Audio::Shutdown();

    // An audible sound opens it at once, as before.
    Audio::Init(false);
    AudioListener::volume = 1.f;
    click->PlayOneShot(tenth);
    EXPECT_EQ(Audio::backend(), AudioBackend::DummyDevice);
}

TEST_F(AudioTest, WithoutTheMixerLibraryTheGamePlaysOnSilently) {
    // The destructor lifts the override on every way out, including the early return of a failed
    // ASSERT, so later tests get the mixer library back.
    struct Restore {
        ~Restore() { MixerLibrary::UseFileForTests(""); }
    } restore;
    MixerLibrary::UseFileForTests("libpondara-no-such-mixer.so.0");
    Debug::ClearLines();
    // Init still answers pending with the library missing, because loading it is put off until the
    // first sound.
    EXPECT_EQ(Audio::Init(false), AudioBackend::Pending);

    AudioSource* s = MakeSource();
    s->clip = half;
    s->Play();
    EXPECT_EQ(Audio::backend(), AudioBackend::Silent);
    s->PlayOneShot(tenth);
    s->PlayOneShot(tenth);
    int complaints = 0;
    for (const auto& line : Debug::Lines())
        if (line.find("sound mixer could not be loaded") != std::string::npos) ++complaints;
    EXPECT_EQ(complaints, 1) << "said once, not at every sound";

    // Every sound is still kept as the silent backend keeps it: logged, and timed by its length.
    ASSERT_EQ(Audio::PlayLog().size(), 3u);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Audio::ActiveVoices(), 3);
    // At 0.3 s both 0.1 s one-shots are over and the 0.5 s clip is not; at 0.6 s that has ended
    // too.
    Engine::Advance(0.3);
    EXPECT_EQ(Audio::ActiveVoices(), 1) << "the one-shots ended";
    Engine::Advance(0.3);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace pondara
