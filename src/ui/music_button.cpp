#include "ui/music_button.h"

#include "platform/audio.h"
#include "platform/player_prefs.h"
#include "platform/widgets/button.h"
#include "ui/animated_button.h"
#include "ui/sprite_swapper.h"

namespace pondara {

namespace {
// A press of the button on the same object calls `press`; scene code need not wire it.
template <class Switch>
void WirePress(Switch* self) {
    // The handler holds the only Ref here: with a second local copy beside it, g++ 12 warns of a
    // use after free when both are released, as it can not see that the count stays above one.
    auto press = [ref = Ref<Switch>(self)] {
        if (Switch* s = ref.get()) s->Press();
    };
    if (auto* animated = self->template GetComponent<AnimatedButton>())
        animated->AddListener(press);
    else if (auto* button = self->template GetComponent<Button>())
        button->AddListener(press);
}
}  // namespace

void MusicButton::Start() {
    if (!m_spriteSwapper) m_spriteSwapper = GetComponent<SpriteSwapper>();
    m_on = PlayerPrefs::GetInt("music_on") == 1;
    if (!m_on) SwapPicture();
    WirePress(this);
}

void MusicButton::Toggle() {
    m_on = !m_on;
    if (GameObject* music = GameObject::Find("BackgroundMusic"))
        if (auto* source = music->GetComponent<AudioSource>()) source->volume = m_on ? 1.f : 0.f;
    PlayerPrefs::SetInt("music_on", m_on ? 1 : 0);
}

void MusicButton::ToggleSprite() {
    m_on = !m_on;
    SwapPicture();
}

void MusicButton::Press() {
    Toggle();
    SwapPicture();
}

void MusicButton::SwapPicture() {
    if (SpriteSwapper* swapper = m_spriteSwapper.get()) swapper->SwapSprite();
}

}  // namespace pondara
