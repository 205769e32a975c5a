#include "map/shop_manager.h"

#include "platform/engine_context.h"
#include "ui/audio_manager.h"
#include "ui/coin_label.h"

namespace pondara {

// The newest shop's guard is the instance: a shop opened while the last one is still closing
// must not remove itself.
void ShopManager::Awake() { instance = this; }

void ShopManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool ShopManager::Guard() {
    if (clicking) return false;
    clicking = true;
    StartCoroutine(Reopen());
    return true;
}

Routine ShopManager::Reopen() {
    co_await Wait(1.f);
    clicking = false;
}

bool ShopManager::BuyButtonClick(const std::string&) { return Guard(); }

bool ShopManager::WatchVideoForCoinButtonClick() { return Guard(); }

void ShopManager::UpdateCoinAmountLabel() { RefreshCoinLabels(); }

void UIShopPopupMap::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance) audio->ButtonClickAudio();
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(ShopManager::instance);
}  // namespace

}  // namespace pondara
