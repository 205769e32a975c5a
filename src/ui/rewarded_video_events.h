#pragma once
// Who besides the ads service's own reward handler wants to hear that a rewarded video paid out
// (the map's reward wheel spins for one). The services' reward handler calls NotifyRewarded();
// listeners subscribe for as long as they live.
#include <functional>

namespace pondara::RewardedVideoEvents {

// Returns a token for Unsubscribe.
int Subscribe(std::function<void()> onRewarded);
void Unsubscribe(int token);
// Runs every listener once, in the order they subscribed.
void NotifyRewarded();

}  // namespace pondara::RewardedVideoEvents
