#pragma once
// The sound-effects switch of the settings popups; see MusicButton for how a press is wired.
#include "ui/music_button.h"

namespace pondara {

class SoundButton : public Component {
public:
    Ref<SpriteSwapper> m_spriteSwapper;
    bool m_on = false;

    // Flips the switch: the global listener volume and the stored "sound_on".
    void Toggle();
    void ToggleSprite();
    void Press();

    void Start() override;

private:
    void SwapPicture();
};

}  // namespace pondara
