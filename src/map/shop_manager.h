#pragma once
// The coin shop's guard against repeated taps (a pack pressed twice within a second buys once),
// and the map shop popup's click sound.
#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class ShopManager : public Component {
public:
    static inline ShopManager* instance = nullptr;
    bool clicking = false;

    void Awake() override;
    void OnDestroy() override;
    // True when the tap may go on to the purchase (and the guard closes for a second).
    bool BuyButtonClick(const std::string& product);
    bool WatchVideoForCoinButtonClick();
    void UpdateCoinAmountLabel();

private:
    bool Guard();
    Routine Reopen();
};

class UIShopPopupMap : public Component {
public:
    void ButtonClickAudio();
};

}  // namespace pondara
