#include "ui/ui_shop_popup_play.h"

#include "level/game_data.h"
#include "platform/templates.h"
#include "platform/widgets/text.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"

namespace pondara {

using namespace PopupKit;

void UIShopPopupPlay::UpdateCoinAmountLabel() {
    if (Text* t = coinAmount.get())
        t->SetText(std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0));
}

void UIShopPopupPlay::ButtonClickAudio() { ClickSound(); }

namespace {

void BuildShopPopupPlay(GameObject& go) {
    const float height = 520;
    Transform* root = Frame(go, "Coins", height);
    auto* shop = go.AddComponent<UIShopPopupPlay>();
    Picture("Coin", root, "Art/UI/coin", {90, 90}, {-90, 110});
    shop->coinAmount = InkLabel("CoinAmount", root, "0", 56, {220, 80}, {50, 110});
    Text* words = InkLabel("Message", root, "Not enough coins. Coin packs are sold in the shop on the map.", 30,
                           {480, 120}, {0, -10});
    words->wrap = true;
    Ref<GameObject> self = go.ref();
    RoundButton("CloseButton", root, "Art/UI/button_close", {0, -170}, [self] {
        ClickSound();
        if (GameObject* g = self.get())
            if (Popup* p = g->GetComponent<Popup>()) p->Close();
    });
}

}  // namespace

void RegisterShopPopupPlay() {
    ComponentRegistry::Register<UIShopPopupPlay>("UIShopPopupPlay");
    Templates::Register("Prefabs/UI/ShopPopupPlay", BuildShopPopupPlay);
}

}  // namespace pondara
