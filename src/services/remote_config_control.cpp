/*
 * Brings up the mobile services and copies one fetched value into the player's key-value store.
 * Start asks for a dependency check; when the answer is Available, the defaults are set and, if
 * wanted and an address is configured, a fetch begins. Its completion reads the service's info
 * record, activates the values and stores "show_ads_gameover" under kCounterResetKey. The
 * callbacks hold a Ref and test it before use, so one that comes after the component is gone does
 * nothing. OnDestroy gives back the two messaging subscriptions taken in Start.
 */
#include "services/remote_config_control.h"

#include <ctime>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ref.h"
#include "services/service_settings.h"

namespace pondara {

namespace {

// Takes whole seconds and gives the device's local time. A four-digit year makes 19 characters,
// such as "2024-01-02 03:04:05", so the 32-byte buffer has room for the terminator too.
std::string LocalTime(int64_t secondsSinceEpoch) {
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void RemoteConfigControl::Start() {
    MobileServices::CheckAndFixDependenciesAsync([self = Ref<RemoteConfigControl>(this)](DependencyStatus status) {
        RemoteConfigControl* c = self.get();
        if (!c) return;
        c->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            c->InitializeServices();
            // Runs after InitializeServices so that the defaults are in place before a fetch
            // begins. An empty address skips the fetch.
            if (c->fetchAtStart && !ServiceSettings::Text("remote_config_url").empty()) c->FetchDataAsync();
        } else {
            Debug::LogError(std::string("Could not resolve all mobile-services dependencies: ") +
                            DependencyStatusName(status));
        }
    });
    Analytics::LogEvent("login");
    Ref<RemoteConfigControl> self(this);
    tokenSubscription_ = Messaging::SubscribeTokenReceived([self](const std::string& sender, const std::string& token) {
        if (RemoteConfigControl* c = self.get()) c->OnTokenReceived(sender, token);
    });
    messageSubscription_ = Messaging::SubscribeMessageReceived([self](const std::string& sender, const PushMessage& m) {
        if (RemoteConfigControl* c = self.get()) c->OnMessageReceived(sender, m);
    });
}

void RemoteConfigControl::Update() {
    if (Input::backKeyDown()) Application::Quit();
}

void RemoteConfigControl::OnDestroy() {
    Messaging::Unsubscribe(tokenSubscription_);
    Messaging::Unsubscribe(messageSubscription_);
}

void RemoteConfigControl::InitializeServices() {
    RemoteConfig::SetDefaults({{"config_test_string", {"default local string"}},
                               {"config_test_int", {"1"}},
                               {"config_test_float", {"1.0"}},
                               {"config_test_bool", {"false"}}});
    Debug::Log("RemoteConfig configured and ready!");
    isInitialized = true;
}

// Each call replaces the flag, so an empty token turns it off again.
void RemoteConfigControl::OnTokenReceived(const std::string& sender, const std::string& token) {
    // The registration token identifies the device; it stays out of the log.
    hasToken_ = !token.empty();
}

void RemoteConfigControl::OnMessageReceived(const std::string& sender, const PushMessage& message) {
    Debug::Log("Received a new message from: " + sender);
}

void RemoteConfigControl::FetchDataAsync() {
    Debug::Log("Fetching data...");
    RemoteConfig::FetchAsync(0, [self = Ref<RemoteConfigControl>(this)](TaskStatus status) {
        if (RemoteConfigControl* c = self.get()) c->FetchComplete(status);
    });
}

// The task's status only picks the first log line; what happens next depends on lastFetchStatus in
// the info record.
void RemoteConfigControl::FetchComplete(TaskStatus fetchTask) {
    if (fetchTask == TaskStatus::Canceled)
        Debug::Log("Fetch canceled.");
    else if (fetchTask == TaskStatus::Faulted)
        Debug::Log("Fetch encountered an error.");
    else
        Debug::Log("Fetch completed successfully!");

    const ConfigInfo& info = RemoteConfig::Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success: {
            // Must come before the GetValue below, so that the read sees the values just fetched.
            RemoteConfig::ActivateFetched();
            Debug::Log("Remote data loaded and ready (last fetch time " + LocalTime(info.fetchTime) + ").");
            // Only the low 32 bits, as the store keeps a 32-bit integer.
            int32_t counter = static_cast<int32_t>(
                static_cast<uint32_t>(RemoteConfig::GetValue("show_ads_gameover").LongValue() & 0xffffffffu));
            // A fetched 5 is stored as 5, 4294967297 (2^32 + 1) as 1, and 4294967295 as -1,
            // because the top bit kept becomes the sign.
            PlayerPrefs::SetInt(kCounterResetKey, counter);
            Debug::Log("-----------CounterReset = " + std::to_string(counter));
            break;
        }
        // Neither this case nor Pending writes to the store, so a counter saved by an earlier
        // successful fetch stays. A failure with another reason adds no line here.
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                Debug::Log("Fetch throttled until " + LocalTime(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                Debug::Log("Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Pending: Debug::Log("Latest Fetch call still pending."); break;
    }
}

void RemoteConfigControl::DisplayData() {
    Debug::Log("Current Data:");
    Debug::Log("config_test_string: " + RemoteConfig::GetValue("config_test_string").StringValue());
    Debug::Log("config_test_int: " + std::to_string(RemoteConfig::GetValue("config_test_int").LongValue()));
    // "%g" drops trailing zeros, so the default "1.0" is logged as 1.
    Debug::Log("config_test_float: " + Format("%g", RemoteConfig::GetValue("config_test_float").DoubleValue()));
    Debug::Log(std::string("config_test_bool: ") +
               (RemoteConfig::GetValue("config_test_bool").BooleanValue() ? "True" : "False"));
}

}  // namespace pondara
