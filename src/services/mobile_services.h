#pragma once
// The mobile-services client as the game uses it: a dependency check, remote configuration with
// local defaults, push messaging and analytics events. This build's implementation fetches the
// remote values over HTTP from a configured address (a JSON object of key → value) and takes
// push messages from an inbox folder in the data folder. Results arrive on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace pondara {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

namespace MobileServices {
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
}  // namespace MobileServices

// One remote value, kept as the text the server or the defaults gave.
struct ConfigValue {
    std::string text;
    std::string StringValue() const { return text; }
    int64_t LongValue() const;   // 0 when the text is not an integer
    double DoubleValue() const;  // 0 when not a number
    bool BooleanValue() const;   // "true" / "1" (any case) are true
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
enum class TaskStatus { Completed, Faulted, Canceled };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;  // no fetch yet
    int64_t fetchTime = 0;         // seconds since the epoch of the last successful fetch
    int64_t throttledEndTime = 0;  // seconds since the epoch; 0 when not throttled
};

namespace RemoteConfig {
void SetDefaults(const std::map<std::string, ConfigValue>& defaults);
// Asks the configured address (setting "remote_config_url") unless fetched values younger than
// the expiry exist. The continuation gets the task's end; the outcome is in Info().
void FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskStatus)> continuation);
// Makes the last fetched values the ones GetValue reads; false when nothing new was fetched.
bool ActivateFetched();
ConfigValue GetValue(const std::string& key);
const ConfigInfo& Info();
// Forgets defaults, fetched values and the fetch history (tests).
void Reset();
// Wall clock in seconds since the epoch; tests replace it.
void SetClock(std::function<int64_t()> now);
}  // namespace RemoteConfig

// A push message: its sender and its data.
struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

namespace Messaging {
// Subscriptions return an id for Unsubscribe. The token is delivered once per subscription.
int SubscribeTokenReceived(std::function<void(const std::string& sender, const std::string& token)> handler);
int SubscribeMessageReceived(std::function<void(const std::string& sender, const PushMessage&)> handler);
void Unsubscribe(int id);
// Reads the inbox folder "<data folder>/push_inbox" now (the frame start does so once a second
// while anyone listens): each "*.json" file {"from": "...", "data": {...}} is one message,
// delivered to the listeners and then removed; a file that is not such a message is moved to
// "push_inbox/rejected" with one log line.
void CheckInbox();
void Reset();
}  // namespace Messaging

namespace Analytics {
void LogEvent(const std::string& name);
}  // namespace Analytics

}  // namespace pondara
