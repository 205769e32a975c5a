#pragma once
// The music: the audio source on this object, which ignores the listener volume so that the
// effects switch leaves it alone; its volume follows the "music_on" switch and can fade.
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class BackgroundMusic : public Component {
public:
    enum class Fade { In = 0, Out = 1 };

    static inline BackgroundMusic* Instance = nullptr;
    Ref<AudioSource> m_audioSource;

    // Both only when the music is switched on; one second each.
    void FadeIn();
    void FadeOut();
    Routine FadeAudio(float time, Fade fadeType);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace pondara
