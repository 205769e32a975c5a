#pragma once
// Sound: clips loaded by resource path, audio sources on objects, one global listener volume.
//
// Two backends: an SDL_mixer device (falling back to SDL's "dummy" driver when the machine has
// no sound card), and a silent one with no device at all for headless runs. The device is opened
// (and the mixer library loaded) by the first sound played, so a game starts without it. Every
// backend keeps the same source state and records each play, so tests can check what was heard.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

struct Mix_Chunk;

namespace pondara {

// A sound. Clips are cached by path and live until the process ends, so plain pointers to them
// stay valid. Naming a clip only finds its file: it is read and decoded when first played (or
// its length first asked), so that a scene naming every sound of the game starts at once.
class AudioClip {
public:
    // "Sounds/swap" stands for data/Sounds/swap.wav (or .ogg). Null and one log line when missing.
    static AudioClip* Load(std::string_view path);

    const std::string& path() const { return path_; }
    // Seconds; 0 when the length is unknown (a compressed clip with no device open).
    float length() const;

    // The mixer's copy, decoded on first use while a device is open.
    Mix_Chunk* chunk();

private:
    friend struct AudioClipAccess;
    std::string path_;
    std::string file_;  // resource path with its extension
    mutable float length_ = 0.f;
    mutable bool lengthRead_ = false;
    Mix_Chunk* chunk_ = nullptr;
};

// The ear of the scene: its volume scales every source that does not ignore it.
class AudioListener {
public:
    static inline float volume = 1.f;  // 0..1
};

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1.f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    // The music source ignores the listener, so switching effects off leaves the music alone.
    bool ignoreListenerVolume = false;

    // Plays `clip` from its start on this source's own voice (restarting it if it plays).
    void Play();
    void Stop();  // also stops the one-shots started from this source
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Plays a clip on a free voice; several one-shots overlap and mix.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.f);
    // The volume this source is heard at now (its own times the listener's, unless ignored).
    float effectiveVolume() const;

    // {"clip": "Sounds/music_loop", "volume": 1, "loop": true, "playOnAwake": true,
    //  "ignoreListenerVolume": true}
    void Load(const nlohmann::json& params) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct AudioSourceAccess;
    int voice_ = -1;       // index into the voice table of the source's main voice
    uint64_t serial_ = 0;  // that voice's play serial, to tell a reused voice from ours
    bool paused_ = false;
    bool started_ = false;
};

// Pending: a device is wanted and opens at the first sound (until then nothing is loaded).
enum class AudioBackend { None, Silent, Pending, Device, DummyDevice };

// One entry per play (main voice or one-shot), in order.
struct AudioPlay {
    std::string clip;  // the clip's resource path ("Sounds/swap")
    double time = 0;   // game time of the play
    float volume = 0;  // the volume it started at, listener included
    bool oneShot = false;
    bool loop = false;
};

namespace Audio {
// Asks for the sound device (Pending: opened at the first sound played, falling back to the dummy
// driver), or none when `silent`. A mixer library that can not be loaded or a device that can not
// be opened at all leaves the silent backend, with one log line.
AudioBackend Init(bool silent);
// While held, a Pending device stays closed and sounds play as on the silent backend (the game
// holds it until its first picture is on screen). Let go, the device opens if a sound wants it,
// and the sounds still going on (the music) carry on there from their start.
void HoldDevice(bool hold);
void Shutdown();
// The backend in use; the silent one starts by itself if nothing called Init.
AudioBackend backend();
const char* BackendName();

// What was played since the last ClearPlayLog (the most recent kMaxLog entries).
const std::vector<AudioPlay>& PlayLog();
void ClearPlayLog();
// How many times a clip was played since the last ClearPlayLog.
int PlayCount(std::string_view clipPath);
inline constexpr size_t kMaxLog = 4096;

// Stops every voice (scene teardown in tests).
void StopAll();
// Voices sounding now (main voices and one-shots).
int ActiveVoices();
}  // namespace Audio

}  // namespace pondara
