/*
 * Keeps the listeners as plain pointers in order of subscription, each at most once and never
 * null, so a listener must unsubscribe before it dies. Notify relies on IsSubscribed to skip those
 * dropped during a round.
 */
#include "services/ads_sdk.h"

#include <algorithm>

#include "services/house_ads.h"

namespace pondara {

namespace {
AdsSdk* installed = nullptr;
}

void AdsSdk::Subscribe(AdsListener* listener) {
    if (listener && !IsSubscribed(listener)) listeners_.push_back(listener);
}

void AdsSdk::Unsubscribe(AdsListener* listener) { std::erase(listeners_, listener); }

bool AdsSdk::IsSubscribed(AdsListener* l) const {
    return std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end();
}

AdsSdk& AdsSdk::Get() { return installed ? *installed : TheHouseAds(); }
void AdsSdk::Install(AdsSdk* sdk) { installed = sdk; }

}  // namespace pondara
