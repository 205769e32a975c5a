#pragma once
// One level button on the map: opened (with its best stars), current (with the bobbing marker)
// or locked. A tap on an opened or current level loads it and opens its start popup.
#include <memory>

#include "level/enums.h"
#include "platform/object.h"

namespace pondara {

class Image;
class Text;
class Sprite;
class PopupOpener;
class SceneTransition;

class UILevel : public Component {
public:
    int32_t level = 1;
    MAP_LEVEL_STATUS status = MAP_LEVEL_STATUS::LOCKED;
    Ref<Image> background;
    Ref<Text> number;
    Ref<Image> star1, star2, star3;
    std::shared_ptr<Sprite> openedBackgroundSprite, currentBackgroundSprite, lockedBackgroundSprite;
    std::shared_ptr<Sprite> starGoldSprite, starGreySprite;
    Ref<GameObject> button;
    Ref<PopupOpener> levelPopup;
    Ref<GameObject> _PanelSplash;
    // Without a level start popup the level starts at once through this transition.
    Ref<SceneTransition> playTransition;

    void Start() override;
    void LevelClick();
};

// Loads the chosen level and opens its start popup, or starts the level at once (with one log
// line) while the game has no start popup. Used by a level tap and by the map's own reopening.
// False when the level can not be loaded.
bool OpenLevelStart(int level, PopupOpener* popup, SceneTransition* fallback);

}  // namespace pondara
