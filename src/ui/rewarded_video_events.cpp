/*
 * Keeps a list of callbacks per engine context and runs them when a reward is reported. Subscribe
 * hands out a number, and that number is how Unsubscribe and NotifyRewarded find the entry again.
 */
#include "ui/rewarded_video_events.h"

#include <utility>
#include <vector>

#include "platform/engine_context.h"

namespace pondara::RewardedVideoEvents {

namespace {
struct Listener {
    int token;
    std::function<void()> call;
};
struct Subscribers {
    std::vector<Listener> listeners;
    int next = 1;
};
std::vector<Listener>& Listeners() { return ContextState<Subscribers>().listeners; }
int& NextToken() { return ContextState<Subscribers>().next; }
}  // namespace

int Subscribe(std::function<void()> onRewarded) {
    // Tokens count up from 1 and are not reused, so an old token cannot remove a newer listener.
    int token = NextToken()++;
    Listeners().push_back({token, std::move(onRewarded)});
    return token;
}

void Unsubscribe(int token) {
    auto& l = Listeners();
    std::erase_if(l, [token](const Listener& x) { return x.token == token; });
}

void NotifyRewarded() {
    // By token: a listener may unsubscribe itself or another one while it runs.
    std::vector<int> tokens;
    for (const Listener& l : Listeners()) tokens.push_back(l.token);
    for (int token : tokens) {
        std::function<void()> call;
        // Looked up afresh and copied: an entry removed earlier in this run is skipped, and a
        // listener that removes itself does not destroy the function being run.
        for (const Listener& l : Listeners())
            if (l.token == token) call = l.call;
        if (call) call();
    }
}

}  // namespace pondara::RewardedVideoEvents
