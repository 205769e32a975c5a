#include "ui/sound_button.h"

#include "platform/audio.h"
#include "platform/player_prefs.h"
#include "platform/widgets/button.h"
#include "ui/animated_button.h"
#include "ui/sprite_swapper.h"

namespace pondara {

void SoundButton::Start() {
    if (!m_spriteSwapper) m_spriteSwapper = GetComponent<SpriteSwapper>();
    m_on = PlayerPrefs::GetInt("sound_on") == 1;
    if (!m_on) SwapPicture();
    // A press of the button on the same object is one flip of the switch.
    // The handler holds the only Ref (see MusicButton: a second local copy makes g++ 12 warn).
    auto press = [self = Ref<SoundButton>(this)] {
        if (SoundButton* s = self.get()) s->Press();
    };
    if (auto* animated = GetComponent<AnimatedButton>())
        animated->AddListener(press);
    else if (auto* button = GetComponent<Button>())
        button->AddListener(press);
}

void SoundButton::Toggle() {
    m_on = !m_on;
    AudioListener::volume = m_on ? 1.f : 0.f;
    PlayerPrefs::SetInt("sound_on", m_on ? 1 : 0);
}

void SoundButton::ToggleSprite() {
    m_on = !m_on;
    SwapPicture();
}

void SoundButton::Press() {
    Toggle();
    SwapPicture();
}

void SoundButton::SwapPicture() {
    if (SpriteSwapper* swapper = m_spriteSwapper.get()) swapper->SwapSprite();
}

}  // namespace pondara
