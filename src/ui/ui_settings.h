#pragma once
// The pause button of the level and its popup: resume, replay, the map, and the music and sound
// switches. While the popup is open the board takes no swaps.
#include "platform/object.h"

namespace pondara {

class Board;
class PopupOpener;
class SceneTransition;

class UISettings : public Component {
public:
    Ref<Board> board;
    Ref<PopupOpener> settingsPopup;

    // Opens the popup, only while the board waits for the player.
    void SettingsClick();
};

class UISettingsPopup : public Component {
public:
    Ref<SceneTransition> toMap;

    void GoToMap();
    void Replay();
    // Back to the level (the popup itself is closed by the button's Popup.Close).
    void CloseButtonClick();
    void ButtonClickAudio();

private:
    bool Leave();
    bool leaving_ = false;
};

// The back key in a level: closes the topmost popup that has a close button, or opens the
// pause popup when none is open.
class LevelBackKey : public Component {
public:
    Ref<UISettings> settings;
    void Update() override;
};

// Registers "Prefabs/UI/SettingsPopup".
void RegisterSettingsPopup();

}  // namespace pondara
