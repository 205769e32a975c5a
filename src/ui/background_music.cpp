#include "ui/background_music.h"

#include <algorithm>

#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"

namespace pondara {

void BackgroundMusic::Awake() {
    Instance = this;
    m_audioSource = GetComponent<AudioSource>();
    AudioSource* source = m_audioSource.get();
    if (!source) {
        Debug::LogError("BackgroundMusic: no audio source on \"" + gameObject()->name + "\"");
        return;
    }
    source->ignoreListenerVolume = true;
    source->volume = static_cast<float>(std::clamp(PlayerPrefs::GetInt("music_on"), 0, 1));
}

void BackgroundMusic::Start() {
    // The lucky wheel's first free turns, given once.
    if (PlayerPrefs::GetInt("NumberTurnSpin", -1) == -1) PlayerPrefs::SetInt("NumberTurnSpin", 2);
}

void BackgroundMusic::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void BackgroundMusic::FadeIn() {
    if (PlayerPrefs::GetInt("music_on") == 1) StartCoroutine(FadeAudio(1.f, Fade::In));
}

void BackgroundMusic::FadeOut() {
    if (PlayerPrefs::GetInt("music_on") == 1) StartCoroutine(FadeAudio(1.f, Fade::Out));
}

Routine BackgroundMusic::FadeAudio(float time, Fade fadeType) {
    float start = fadeType == Fade::In ? 0.f : 1.f;
    float end = fadeType == Fade::In ? 1.f : 0.f;
    // A zero-length fade would divide by zero and never end: it is a jump.
    if (time <= 0.f) {
        if (AudioSource* source = m_audioSource.get()) source->volume = end;
        co_return;
    }
    float step = 1.f / time;
    float i = 0.f;
    while (true) {
        float frame = Time::deltaTime();
        i += step * frame;
        if (AudioSource* source = m_audioSource.get()) source->volume = Mathf::Lerp(start, end, Mathf::Clamp01(i));
        co_await Wait(step * frame);
        if (i > 1.f) break;
    }
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(BackgroundMusic::Instance);
}  // namespace

}  // namespace pondara
