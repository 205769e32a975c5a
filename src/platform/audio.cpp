#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mixer_library.h"
#include "platform/resources.h"
#include "platform/time.h"

namespace pondara {

struct AudioClipAccess {
    static AudioClip& Make(std::unique_ptr<AudioClip>& slot) {
        slot.reset(new AudioClip());
        return *slot;
    }
    static std::string& path(AudioClip& c) { return c.path_; }
    static std::string& file(AudioClip& c) { return c.file_; }
    static Mix_Chunk*& chunk(AudioClip& c) { return c.chunk_; }
};

struct AudioSourceAccess {
    // The source's main voice moved from one slot of the voice table to another.
    static void Moved(AudioSource& s, int from, int to, uint64_t serial) {
        if (s.voice_ == from && s.serial_ == serial) s.voice_ = to;
    }
};

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

struct Voice {
    bool active = false;
    uint64_t serial = 0;
    Ref<AudioSource> owner;
    AudioClip* clip = nullptr;
    float scale = 1.f;
    bool loop = false;
    bool paused = false;
    double startedAt = 0;  // silent backend: game time the clip (re)started
    double pausedAt = 0;
    int appliedVolume = -1;  // mixer volume last set (0..128)
};

struct AudioState {
    AudioBackend backend = AudioBackend::None;
    bool subsystemOpen = false;
    std::vector<Voice> voices;  // device: one per mixer channel
    uint64_t nextSerial = 1;
    std::vector<AudioPlay> log;
    int systemId = 0;
    bool holdDevice = false;
    // Clips never die before the process does: components keep plain pointers to them.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};

AudioState& A() {
    static AudioState* state = new AudioState();
    return *state;
}

bool DeviceOpen() { return A().backend == AudioBackend::Device || A().backend == AudioBackend::DummyDevice; }

// The mixer's functions; only called while a device is open (so the library is loaded).
const MixerLibrary::Api& Mix() { return *MixerLibrary::Get(); }

AudioBackend OpenDevice();

void UpdateVoices();

void EnsureBackend() {
    if (A().backend == AudioBackend::None) Audio::Init(true);
}

// The first sound of a game that wants one opens the device: one that can be heard. A player who
// switched music and sounds off gets no device, so no mixing thread that mixes silence.
void EnsureDevice(float volume) {
    EnsureBackend();
    if (A().backend == AudioBackend::Pending && !A().holdDevice && volume > 0.f) OpenDevice();
}

bool AnyAudibleVoice();

void EnsureSystem() {
    if (A().systemId == 0) A().systemId = Engine::AddSystem(EnginePhase::AfterUpdate, [] { UpdateVoices(); });
}

bool HasExtension(std::string_view path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// Seconds of a WAV file, read without a device; 0 when it is not a WAV SDL can read.
float WavLength(const std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return 0.f;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    float seconds = 0.f;
    if (SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes > 0 && spec.freq > 0) seconds = static_cast<float>(length) / frameBytes / spec.freq;
        SDL_FreeWAV(buffer);
    }
    return seconds;
}

Mix_Chunk* Decode(const std::vector<uint8_t>& bytes, const std::string& file) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix().loadWavRw(rw, 1) : nullptr;
    if (!chunk) Debug::LogError(Format("Can not decode sound \"%s\": %s", file.c_str(), SDL_GetError()));
    return chunk;
}

float ChunkLength(const Mix_Chunk* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix().querySpec(&freq, &format, &channels)) return 0.f;
    int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return frameBytes > 0 && freq > 0 ? static_cast<float>(chunk->alen) / frameBytes / freq : 0.f;
}

int ToMixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

float VoiceVolume(const Voice& v) {
    AudioSource* s = v.owner.get();
    return s ? std::clamp(s->effectiveVolume() * v.scale, 0.f, 1.f) : 0.f;
}

bool VoiceFinished(Voice& v, int index) {
    if (!v.active) return true;
    if (DeviceOpen()) return !Mix().playing(index);
    if (v.loop || v.paused) return false;
    float length = v.clip ? v.clip->length() : 0.f;
    return Time::timeAsDouble() >= v.startedAt + length;
}

void ReleaseVoice(int index) {
    Voice& v = A().voices[static_cast<size_t>(index)];
    if (v.active && DeviceOpen()) Mix().haltChannel(index);
    v = Voice{};
}

bool AnyAudibleVoice() {
    auto& voices = A().voices;
    for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i].active && !VoiceFinished(voices[i], static_cast<int>(i)) && VoiceVolume(voices[i]) > 0.f)
            return true;
    return false;
}

void UpdateVoices() {
    // A sound turned up while no device was open opens it (and carries on there).
    if (A().backend == AudioBackend::Pending && !A().holdDevice && AnyAudibleVoice()) OpenDevice();
    auto& voices = A().voices;
    for (size_t i = 0; i < voices.size(); ++i) {
        Voice& v = voices[i];
        if (!v.active) continue;
        if (!v.owner || VoiceFinished(v, static_cast<int>(i))) {
            ReleaseVoice(static_cast<int>(i));
            continue;
        }
        if (DeviceOpen()) {
            int volume = ToMixerVolume(VoiceVolume(v));
            if (volume != v.appliedVolume) {
                Mix().volume(static_cast<int>(i), volume);
                v.appliedVolume = volume;
            }
        }
    }
}

// A free voice index, or -1. On the device this is a free mixer channel.
int FreeVoice() {
    auto& voices = A().voices;
    if (DeviceOpen()) {
        int channel = Mix().groupAvailable(-1);
        if (channel < 0) {
            int count = Mix().allocateChannels(-1);
            if (count >= kMaxChannels) return -1;
            Mix().allocateChannels(std::min(kMaxChannels, count * 2));
            channel = Mix().groupAvailable(-1);
        }
        if (channel < 0) return -1;
        if (static_cast<size_t>(channel) >= voices.size())
            voices.resize(static_cast<size_t>(Mix().allocateChannels(-1)));
        return channel;
    }
    for (size_t i = 0; i < voices.size(); ++i)
        if (!voices[i].active || VoiceFinished(voices[i], static_cast<int>(i))) {
            voices[i] = Voice{};
            return static_cast<int>(i);
        }
    voices.emplace_back();
    return static_cast<int>(voices.size() - 1);
}

void Record(const AudioClip& clip, float volume, bool oneShot, bool loop) {
    auto& log = A().log;
    if (log.size() >= Audio::kMaxLog) log.erase(log.begin(), log.begin() + static_cast<long>(Audio::kMaxLog / 2));
    log.push_back({clip.path(), Time::timeAsDouble(), volume, oneShot, loop});
}

// Starts a clip for `owner`; the voice index, or -1 when nothing could play.
int StartVoice(AudioSource& owner, AudioClip& clip, float scale, bool loop, bool oneShot) {
    EnsureSystem();
    Voice v;
    v.active = true;
    v.serial = A().nextSerial++;
    v.owner = Ref<AudioSource>(&owner);
    v.clip = &clip;
    v.scale = scale;
    v.loop = loop;
    v.startedAt = Time::timeAsDouble();
    float volume = VoiceVolume(v);
    EnsureDevice(volume);
    // Logged even when no voice is free: the game asked for the sound.
    Record(clip, volume, oneShot, loop);

    int index = FreeVoice();
    if (index < 0) return -1;
    if (DeviceOpen()) {
        Mix_Chunk* chunk = clip.chunk();
        if (!chunk) return -1;
        v.appliedVolume = ToMixerVolume(volume);
        Mix().volume(index, v.appliedVolume);
        if (Mix().playChannelTimed(index, chunk, loop ? -1 : 0, -1) < 0) return -1;
    }
    A().voices[static_cast<size_t>(index)] = std::move(v);
    return index;
}

Voice* MainVoice(const AudioSource& s, int index, uint64_t serial) {
    auto& voices = A().voices;
    if (index < 0 || static_cast<size_t>(index) >= voices.size()) return nullptr;
    Voice& v = voices[static_cast<size_t>(index)];
    return v.active && v.serial == serial && v.owner == &s ? &v : nullptr;
}

// Loads the mixer and opens the sound device (falling back to SDL's dummy driver); the silent
// backend, with one log line, when either is not to be had.
AudioBackend OpenDevice() {
    auto& a = A();
    const MixerLibrary::Api* mix = MixerLibrary::Get();
    if (!mix) {
        a.backend = AudioBackend::Silent;
        return a.backend;
    }
    auto open = [&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        a.subsystemOpen = true;
        // The shipped clips are 22050 Hz mono: the mixer keeps them as they are (a quarter of
        // the memory of CD-format copies) and resamples anything else once, at load.
        if (mix->openAudio(22050, MIX_DEFAULT_FORMAT, 1, 512) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        a.subsystemOpen = false;
        return false;
    };
    bool opened = open();
    if (!opened) {
        // A machine without a sound card: SDL's dummy driver still runs the mixer. Override, or a
        // driver named in the environment would win over the hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        opened = open();
    }
    if (!opened) {
        Debug::LogError(Format("No sound device (%s); playing silently", SDL_GetError()));
        a.backend = AudioBackend::Silent;
        return a.backend;
    }
    mix->init(MIX_INIT_OGG);
    mix->allocateChannels(kFirstChannels);
    // Sounds started while the device was held carry on here, from their start.
    std::vector<std::pair<int, Voice>> going;
    for (size_t i = 0; i < a.voices.size(); ++i)
        if (a.voices[i].active && a.voices[i].owner && !VoiceFinished(a.voices[i], static_cast<int>(i)))
            going.emplace_back(static_cast<int>(i), a.voices[i]);
    a.voices.assign(kFirstChannels, Voice{});
    const char* driver = SDL_GetCurrentAudioDriver();
    bool dummy = driver && (std::string_view(driver) == "dummy" || std::string_view(driver) == "disk");
    a.backend = dummy ? AudioBackend::DummyDevice : AudioBackend::Device;
    for (auto& [from, v] : going) {
        Mix_Chunk* chunk = v.clip ? v.clip->chunk() : nullptr;
        int to = chunk ? FreeVoice() : -1;
        if (to < 0) continue;
        v.appliedVolume = ToMixerVolume(VoiceVolume(v));
        mix->volume(to, v.appliedVolume);
        if (mix->playChannelTimed(to, chunk, v.loop ? -1 : 0, -1) < 0) continue;
        if (v.paused) mix->pause(to);
        AudioSourceAccess::Moved(*v.owner, from, to, v.serial);
        a.voices[static_cast<size_t>(to)] = v;
    }
    return a.backend;
}

}  // namespace

// ---- AudioClip

AudioClip* AudioClip::Load(std::string_view path) {
    auto& clips = A().clips;
    auto found = clips.find(path);
    if (found != clips.end()) return found->second.get();

    std::vector<std::string> candidates;
    if (HasExtension(path)) {
        candidates.emplace_back(path);
    } else {
        candidates.push_back(std::string(path) + ".wav");
        candidates.push_back(std::string(path) + ".ogg");
    }
    std::unique_ptr<AudioClip>& slot = clips[std::string(path)];
    for (const auto& file : candidates) {
        if (!Resources::Exists(file)) continue;
        AudioClip& clip = AudioClipAccess::Make(slot);
        AudioClipAccess::path(clip) = std::string(path);
        AudioClipAccess::file(clip) = file;
        return &clip;
    }
    // Remembered as missing, so the log says it once.
    Debug::LogError(Format("Can not load sound \"%.*s\"", static_cast<int>(path.size()), path.data()));
    return nullptr;
}

float AudioClip::length() const {
    if (lengthRead_ || chunk_) return length_;
    lengthRead_ = true;
    // With no device nothing is decoded: a WAV's header tells its length.
    if (auto bytes = Resources::LoadBytes(file_)) length_ = WavLength(*bytes);
    return length_;
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || !DeviceOpen()) return chunk_;
    auto bytes = Resources::LoadBytes(file_);
    if (!bytes || bytes->empty()) return nullptr;
    chunk_ = Decode(*bytes, file_);
    if (chunk_) length_ = ChunkLength(chunk_);
    return chunk_;
}

// ---- AudioSource

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    paused_ = false;
    voice_ = StartVoice(*this, *clip, 1.f, loop, false);
    serial_ = voice_ >= 0 ? A().voices[static_cast<size_t>(voice_)].serial : 0;
}

void AudioSource::Stop() {
    auto& voices = A().voices;
    for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i].active && voices[i].owner == this) ReleaseVoice(static_cast<int>(i));
    voice_ = -1;
    serial_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    Voice* v = MainVoice(*this, voice_, serial_);
    if (!v || v->paused) return;
    v->paused = true;
    v->pausedAt = Time::timeAsDouble();
    paused_ = true;
    if (DeviceOpen()) Mix().pause(voice_);
}

void AudioSource::UnPause() {
    Voice* v = MainVoice(*this, voice_, serial_);
    if (!v || !v->paused) return;
    v->paused = false;
    v->startedAt += Time::timeAsDouble() - v->pausedAt;
    paused_ = false;
    if (DeviceOpen()) Mix().resume(voice_);
}

bool AudioSource::isPlaying() const {
    Voice* v = MainVoice(*this, voice_, serial_);
    return v && !v->paused && !VoiceFinished(*v, voice_);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    StartVoice(*this, *oneShot, std::max(0.f, volumeScale), false, true);
}

float AudioSource::effectiveVolume() const {
    float v = std::clamp(volume, 0.f, 1.f);
    return ignoreListenerVolume ? v : v * std::clamp(AudioListener::volume, 0.f, 1.f);
}

void AudioSource::Load(const nlohmann::json& params) {
    if (params.contains("clip") && params["clip"].is_string())
        clip = AudioClip::Load(params["clip"].get<std::string>());
    if (params.contains("volume") && params["volume"].is_number()) volume = params["volume"].get<float>();
    if (params.contains("loop") && params["loop"].is_boolean()) loop = params["loop"].get<bool>();
    if (params.contains("playOnAwake") && params["playOnAwake"].is_boolean())
        playOnAwake = params["playOnAwake"].get<bool>();
    if (params.contains("ignoreListenerVolume") && params["ignoreListenerVolume"].is_boolean())
        ignoreListenerVolume = params["ignoreListenerVolume"].get<bool>();
}

// The first play waits for Start, so a source built in code or from a template has its settings
// (and its neighbours' Awake changes, like the music switch) before it makes a sound.
void AudioSource::OnEnable() {
    if (started_ && playOnAwake) Play();
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// ---- Audio

namespace Audio {

AudioBackend Init(bool silent) {
    if (A().backend != AudioBackend::None) Shutdown();
    EnsureSystem();
    A().backend = silent ? AudioBackend::Silent : AudioBackend::Pending;
    return A().backend;
}

void HoldDevice(bool hold) {
    auto& a = A();
    a.holdDevice = hold;
    if (hold || a.backend != AudioBackend::Pending) return;
    if (AnyAudibleVoice()) OpenDevice();
}

void Shutdown() {
    StopAll();
    if (DeviceOpen()) {
        for (auto& [path, clip] : A().clips)
            if (clip) {
                Mix_Chunk*& chunk = AudioClipAccess::chunk(*clip);
                if (chunk) Mix().freeChunk(chunk);
                chunk = nullptr;
            }
        Mix().closeAudio();
        Mix().quit();
    }
    if (A().subsystemOpen) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    A().subsystemOpen = false;
    A().voices.clear();
    A().backend = AudioBackend::None;
    A().holdDevice = false;
}

AudioBackend backend() {
    EnsureBackend();
    return A().backend;
}

const char* BackendName() {
    switch (backend()) {
        case AudioBackend::Device: return "device";
        case AudioBackend::DummyDevice: return "dummy";
        case AudioBackend::Silent: return "silent";
        case AudioBackend::Pending: return "pending";
        case AudioBackend::None: break;
    }
    return "none";
}

const std::vector<AudioPlay>& PlayLog() { return A().log; }
void ClearPlayLog() { A().log.clear(); }

int PlayCount(std::string_view clipPath) {
    return static_cast<int>(
        std::count_if(A().log.begin(), A().log.end(), [&](const AudioPlay& p) { return p.clip == clipPath; }));
}

void StopAll() {
    for (size_t i = 0; i < A().voices.size(); ++i) ReleaseVoice(static_cast<int>(i));
}

int ActiveVoices() {
    int n = 0;
    auto& voices = A().voices;
    for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i].active && !VoiceFinished(voices[i], static_cast<int>(i))) ++n;
    return n;
}

}  // namespace Audio

}  // namespace pondara
