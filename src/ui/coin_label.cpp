/*
 * Finds each listed screen by object name at call time and has its coin label owners update;
 * absent screens are skipped.
 */
#include "ui/coin_label.h"

#include "platform/object.h"

namespace pondara {

void RefreshCoinLabels() {
    for (const char* name : {"MapScene", "Tutorial Controller", "LosePopup(Clone)", "ShopPopupPlay(Clone)"}) {
        GameObject* go = GameObject::Find(name);
        if (!go) continue;
        for (CoinLabelOwner* owner : go->GetComponents<CoinLabelOwner>()) owner->UpdateCoinAmountLabel();
    }
}

}  // namespace pondara
