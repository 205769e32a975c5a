#pragma once
// The music switch of the settings popups. A press is Press(): one flip of the switch that keeps
// the stored key, the music volume and the picture in agreement. (Toggle and ToggleSprite each
// flip the state too, so wiring both to one press would flip it twice.)
#include "platform/object.h"

namespace pondara {

class SpriteSwapper;

class MusicButton : public Component {
public:
    Ref<SpriteSwapper> m_spriteSwapper;  // the on and off pictures; the object's own when unset
    bool m_on = false;

    // Flips the switch: the "BackgroundMusic" object's volume and the stored "music_on".
    void Toggle();
    // Flips the switch's state and its picture.
    void ToggleSprite();
    // What a press does.
    void Press();

    void Start() override;

protected:
    void SwapPicture();
};

}  // namespace pondara
