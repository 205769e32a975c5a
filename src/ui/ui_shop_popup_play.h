#pragma once
// The coin shop as the level scene opens it (from the lose popup and the booster purchase popups
// when the coins do not reach): the purse, the coin packs of the store, and the way back to the
// level.
#include "platform/object.h"
#include "ui/coin_label.h"

namespace pondara {

class Text;

class UIShopPopupPlay : public Component, public CoinLabelOwner {
public:
    Ref<Text> coinAmount;

    void Start() override { UpdateCoinAmountLabel(); }
    // Called by the coin shop after a purchase.
    void UpdateCoinAmountLabel() override;
    void ButtonClickAudio();
};

// Registers "Prefabs/UI/ShopPopupPlay".
void RegisterShopPopupPlay();

}  // namespace pondara
