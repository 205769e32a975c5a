/*
 * Builds the coin shop opened over a level and keeps its purse label in step with the game data.
 * The label is built as "0", filled by Start and rewritten by each UpdateCoinAmountLabel call.
 * Closing the shop does not touch the board's state.
 */
#include "ui/ui_shop_popup_play.h"

#include "level/game_data.h"
#include "platform/templates.h"
#include "platform/widgets/text.h"
#include "ui/coin_pack_rows.h"
#include "ui/popup.h"
#include "ui/popup_kit.h"

namespace pondara {

using namespace PopupKit;

// Shows 0 while there is no game data.
void UIShopPopupPlay::UpdateCoinAmountLabel() {
    if (Text* t = coinAmount.get())
        t->SetText(std::to_string(GameData::instance ? GameData::instance->GetPlayerCoin() : 0));
}

void UIShopPopupPlay::ButtonClickAudio() { ClickSound(); }

namespace {

void BuildShopPopupPlay(GameObject& go) {
    const float height = 980;
    Transform* root = Frame(go, "Coin Shop", height);
    auto* shop = go.AddComponent<UIShopPopupPlay>();
    Picture("Coin", root, "Art/UI/coin", {70, 70}, {-70, 360});
    shop->coinAmount = InkLabel("CoinAmount", root, "0", 50, {200, 70}, {50, 360});
    InkLabel("Message", root, "Not enough coins? Buy a coin pack:", 30, {500, 44}, {0, 292});
    // The same rows as the map's shop; a purchase refreshes the purse here and on the lose popup.
    CoinPackRows::Add(go, root, 200, 126);
    // The close handler outlives this function, so it keeps a Ref and checks it on each press.
    Ref<GameObject> self = go.ref();
    RoundButton("CloseButton", root, "Art/UI/button_close", {0, -420}, [self] {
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
