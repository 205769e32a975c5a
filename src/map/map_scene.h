#pragma once
// The level map's controller, on the scene object "MapScene": the purse and the stars earned,
// the coin shop, daily gift and wheel buttons, the back key, and the level start popup that the
// map opens by itself after a win or a replay request.
#include "platform/object.h"
#include "platform/routine.h"
#include "ui/coin_label.h"

namespace pondara {

class PopupOpener;
class SceneTransition;
class Text;

class MapScene : public Component, public CoinLabelOwner {
public:
    static inline const char* kObjectName = "MapScene";

    Ref<PopupOpener> levelPopup, shopPopup, spinPopup, dailyPopup;
    Ref<Text> coinText, starText;
    float canvasHeight = 1280;
    float currentPosition = 0;
    // Used while the game has no level start popup: the level starts at once.
    Ref<SceneTransition> playTransition;
    // The home button's way back to the aquarium.
    Ref<SceneTransition> homeTransition;

    void Start() override;
    void Update() override;

    void CoinButtonClick();
    void DailyGiftButtonClick();
    void SpinWheelButtonClick();
    void HomeButtonClick();
    void UpdateCoinAmountLabel() override;
    void ButtonClickAudio();
    Routine OpenLevelPopup();

    // "7/12": the stars of levels 1 to `opened` over three per level.
    static std::string StarTotalText(int opened);
};

}  // namespace pondara
