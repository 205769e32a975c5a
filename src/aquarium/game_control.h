#pragma once
// The aquarium's own buttons: the coin label, the store panel and its three tabs, the coin button
// (the coin shop popup) and the play button that leaves for the level map.
#include "platform/object.h"

namespace pondara {

class PopupOpener;

class GameControl : public Component {
public:
    Ref<GameObject> coinText;
    Ref<GameObject> PanelShopFish;     // tab 1: fish
    Ref<GameObject> PanelShopTranTri;  // tab 2: decorations
    Ref<GameObject> PanelShopOc;       // tab 3: shells
    Ref<GameObject> PanelShop;         // the store panel
    Ref<GameObject> tick_fish;
    Ref<GameObject> tick_cay;
    Ref<GameObject> tick_vooc;
    Ref<PopupOpener> shopPopup;  // the coin shop; nothing opens while it is unset
    Ref<GameObject> MuiTenPlay;
    Ref<GameObject> MuiTenCoin;
    Ref<GameObject> TextTutorial;

    static inline const char* kShopPopupName = "ShopPopupMap(Clone)";

    void Start() override;
    void CoinButtonClick();
    void ButtonClickAudio();
    void OpenPanelShop(int index);
    void PressShowPanelShop(int index);
    void ClosePanelShop();
    void PlayMatch3Game();
};

}  // namespace pondara
