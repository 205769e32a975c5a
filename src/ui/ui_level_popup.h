#pragma once
// The level start popup the map opens: the level, its best stars, the cake, what to collect, the
// three begin boosters the player may switch on, and the play button into the level.
#include "platform/object.h"

namespace pondara {

class Image;
class Text;
class SceneTransition;
class PopupOpener;

class UILevelPopup : public Component {
public:
    Ref<Text> levelText;
    Ref<Image> star1, star2, star3;
    Ref<Image> cake;
    Ref<Image> tick1, tick2, tick3;
    Ref<Image> add1, add2, add3;
    Ref<Text> number1, number2, number3;
    Ref<Text> targetText;
    Ref<SceneTransition> transition;
    Ref<PopupOpener> beginBooster1Popup, beginBooster2Popup, beginBooster3Popup;
    bool avaialbe1 = false, avaialbe2 = false, avaialbe3 = false;
    Ref<Image> booster1, booster2, booster3;
    Ref<GameObject> locked1, locked2, locked3;
    Ref<Text> lockedText1, lockedText2, lockedText3;

    void Start() override;
    void PlayButtonClick();
    // booster = slot 1 (five moves), 2 (rainbow) or 3 (bomb).
    void BeginBoosterClick(int booster);
    void ButtonClickAudio();
    // A purchase popup sold `amount` of slot `k`: shown, and switched on.
    void Bought(int k, int amount);

private:
    bool playing_ = false;
};

// Registers "Prefabs/UI/LevelPopup".
void RegisterLevelPopup();

}  // namespace pondara
