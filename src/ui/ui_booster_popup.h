#pragma once
// The purchase popup of one booster kind: two packages, each a number of boosters for coins. It
// is offered only when the stock is empty, so a purchase sets the stock; at most one purchase a
// second goes through.
#include "level/enums.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class Text;
class PopupOpener;

class UIBoosterPopup : public Component {
public:
    BOOSTER_TYPE booster = BOOSTER_TYPE::NONE;
    Ref<Text> cost1, cost2;
    bool clicking = false;
    Ref<PopupOpener> shopPopup;

    void Start() override;
    void BuyButtonClick(int package);
    // Purchase popups opened in a level give the board back.
    void CloseButtonClick();
    Routine ResetButtonClick();
    void ButtonClickAudio();

    // The two prices of a kind ({0, 0} for kinds nothing sells).
    static std::pair<int, int> Prices(BOOSTER_TYPE type);
    // The popup's template name: "SingleBoosterPopup", "BeginBooster1Popup" ...
    static const char* TemplateName(BOOSTER_TYPE type);
};

// Registers the eight purchase popups "Prefabs/UI/<TemplateName>".
void RegisterBoosterPopups();

}  // namespace pondara
