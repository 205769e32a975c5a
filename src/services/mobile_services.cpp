/*
 * Holds the remote configuration client, with the dependency answer, the value conversions and the
 * analytics log line beside it. FetchAsync first settles what needs no network: a fetch under way,
 * a throttle, values still fresh, no address. Otherwise it sends one request, whose answer fills
 * `fetched`. ActivateFetched copies that to `active`, and GetValue reads `active` before
 * `defaults`, so a fetch alone changes no value the game reads. The RemoteConfig functions share
 * one RemoteState, reached through R().
 */
#include "services/mobile_services.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine_context.h"
#include "platform/http_client.h"
#include "platform/log.h"
#include "services/main_thread.h"
#include "services/service_settings.h"

namespace pondara {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a number outside the enum.
    return "UnavailableOther";
}

void MobileServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    // Nothing to install here: the local services are always there.
    MainThread::Post([continuation = std::move(continuation)] {
        if (continuation) continuation(DependencyStatus::Available);
    });
}

// The whole text must be one integer: "42" gives 42, while "42x" and "4.5" stop the parser early
// and give 0. errno is cleared first because strtoll sets it on overflow but does not reset it on
// success.
int64_t ConfigValue::LongValue() const {
    if (text.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0 ? v : 0;
}

double ConfigValue::DoubleValue() const {
    if (text.empty()) return 0;
    // The JSON reader parses numbers the same way whatever the locale.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // "1.5" gives 1.5; text that does not parse, or parses to something else such as "true", gives
    // 0.
    return j.is_number() ? j.get<double>() : 0.0;
}

bool ConfigValue::BooleanValue() const {
    std::string t = text;
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1";
}

namespace {

constexpr int kMaxNesting = 16;
constexpr int64_t kDefaultThrottleSeconds = 60;

// `fetched` waits for ActivateFetched, and `active` is what the game reads. An empty `clock` means
// the system clock.
struct RemoteState {
    std::map<std::string, ConfigValue> defaults, fetched, active;
    bool haveFetched = false;
    ConfigInfo info;
    bool pending = false;
    std::function<int64_t()> clock;
};

RemoteState& R() { return ContextState<RemoteState>(); }

int64_t Now() {
    if (R().clock) return R().clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Brackets deeper than a configuration needs mark a hostile answer; it is refused unparsed.
bool NestingWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count, so {"a":"[["} has depth 1. A backslash shields the
        // next character, so an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            // With a limit of 16, sixteen open brackets pass and the seventeenth is refused.
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']')
            --depth;
    }
    return true;
}

// Used for the log, so that nothing after "?" or "#" is written there. Without either mark the
// whole address is kept.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// The values of a configuration document, or an empty optional when it is not one.
std::optional<std::map<std::string, ConfigValue>> ParseDocument(const std::string& body, std::string& why) {
    if (!NestingWithin(body, kMaxNesting)) {
        why = "the answer is nested too deeply";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        why = "the answer is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, ConfigValue> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        // Values are kept as text that ConfigValue can read back: true becomes "true" and 3
        // becomes "3".
        if (v.is_string())
            values[it.key()] = {v.get<std::string>()};
        else if (v.is_boolean())
            values[it.key()] = {v.get<bool>() ? "true" : "false"};
        else if (v.is_number())
            values[it.key()] = {v.dump()};
        // Lists, objects and nulls are no configuration values; they are left out.
    }
    return values;
}

void Finish(std::function<void(TaskStatus)>& continuation, TaskStatus status) {
    if (continuation) continuation(status);
}

}  // namespace

void RemoteConfig::SetDefaults(const std::map<std::string, ConfigValue>& defaults) { R().defaults = defaults; }

void RemoteConfig::FetchAsync(int64_t cacheExpirationSeconds, std::function<void(TaskStatus)> continuation) {
    RemoteState& r = R();
    // For outcomes known without a request: the continuation runs from the main-thread queue, not
    // inside this call. It is moved out here, so `post` may be used once, and each branch returns
    // right after it.
    auto post = [&continuation](TaskStatus status) {
        MainThread::Post([continuation = std::move(continuation), status]() mutable { Finish(continuation, status); });
    };
    // Only the second caller faults; the running fetch still reports to its own continuation.
    if (r.pending) {
        r.info.lastFetchStatus = LastFetchStatus::Pending;
        post(TaskStatus::Faulted);
        return;
    }
    int64_t now = Now();
    // Checked before the cache, so even fresh values are not reported as a success during a
    // throttle. With an end time of 1060, a call at 1059 is refused and one at 1060 goes on.
    if (r.info.throttledEndTime > now) {
        r.info.lastFetchStatus = LastFetchStatus::Failure;
        r.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        post(TaskStatus::Faulted);
        return;
    }
    // An expiry of 0 always passes on to a request. With 3600, values 3599 seconds old are still
    // used and values 3600 seconds old are fetched again.
    if (cacheExpirationSeconds > 0 && r.haveFetched && now - r.info.fetchTime < cacheExpirationSeconds) {
        r.info.lastFetchStatus = LastFetchStatus::Success;
        post(TaskStatus::Completed);
        return;
    }
    std::string url = ServiceSettings::Text("remote_config_url");
    if (url.empty()) {
        r.info.lastFetchStatus = LastFetchStatus::Failure;
        r.info.lastFetchFailureReason = FetchFailureReason::Error;
        Debug::LogError("Remote configuration: no address is set (remote_config_url)");
        post(TaskStatus::Faulted);
        return;
    }
    HttpRequestOptions options;
    // The lower bounds hold whatever the settings say: a timeout of 0 or less becomes 1 second,
    // and a size below 1024 becomes 1024 bytes.
    options.timeoutSeconds = std::max(1, ServiceSettings::Int("remote_config_timeout_seconds", 5));
    options.maxBytes = static_cast<size_t>(std::max(1024, ServiceSettings::Int("remote_config_max_bytes", 65536)));
    // Set before the request goes out, since the callback clears it; set afterwards, it could stay
    // true if the answer came first.
    r.pending = true;
    r.info.lastFetchStatus = LastFetchStatus::Pending;
    HttpClient::Get(url, options, [url, continuation = std::move(continuation)](const HttpResponse& answer) mutable {
        RemoteState& r = R();
        r.pending = false;
        int64_t now = Now();
        // Info() shows this as an ordinary error; only the task status tells a cancelled request
        // apart.
        if (answer.failure == HttpResponse::Failure::Cancelled) {
            r.info.lastFetchStatus = LastFetchStatus::Failure;
            r.info.lastFetchFailureReason = FetchFailureReason::Error;
            Finish(continuation, TaskStatus::Canceled);
            return;
        }
        if (answer.failure == HttpResponse::Failure::None && answer.status == 429) {
            int64_t wait = kDefaultThrottleSeconds;
            if (auto it = answer.headers.find("retry-after"); it != answer.headers.end()) {
                // A header that is not a plain number of seconds, such as a date, reads as 0 and
                // leaves the default of 60. The cap is a day: 120 is taken as it is, 100000
                // becomes 86400.
                int64_t asked = ConfigValue{it->second}.LongValue();
                if (asked > 0) wait = std::min<int64_t>(asked, 24 * 3600);
            }
            r.info.lastFetchStatus = LastFetchStatus::Failure;
            r.info.lastFetchFailureReason = FetchFailureReason::Throttled;
            r.info.throttledEndTime = now + wait;
            Finish(continuation, TaskStatus::Faulted);
            return;
        }
        // Starts as the request's own error; ParseDocument replaces it when the answer arrived but
        // was refused.
        std::string why = answer.error;
        std::optional<std::map<std::string, ConfigValue>> values;
        if (answer.ok()) values = ParseDocument(answer.body, why);
        // Values from an earlier fetch stay in place, and no throttle is set, so the next call may
        // ask again at once.
        if (!values) {
            r.info.lastFetchStatus = LastFetchStatus::Failure;
            r.info.lastFetchFailureReason = FetchFailureReason::Error;
            Debug::LogError("Remote configuration: " + WithoutQuery(url) + ": " + why + "; the defaults stay");
            Finish(continuation, TaskStatus::Faulted);
            return;
        }
        // The new set replaces the old one whole: a key missing from this answer is gone from
        // `fetched`, and after activation GetValue falls back to its default.
        r.fetched = std::move(*values);
        r.haveFetched = true;
        r.info.lastFetchStatus = LastFetchStatus::Success;
        r.info.fetchTime = now;
        r.info.throttledEndTime = 0;
        Finish(continuation, TaskStatus::Completed);
    });
}

bool RemoteConfig::ActivateFetched() {
    RemoteState& r = R();
    if (!r.haveFetched) return false;
    // A copy, so `fetched` remains for later calls that FetchAsync settles from the cache.
    r.active = r.fetched;
    return true;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    RemoteState& r = R();
    if (auto it = r.active.find(key); it != r.active.end()) return it->second;
    if (auto it = r.defaults.find(key); it != r.defaults.end()) return it->second;
    // An unknown key gives empty text, which converts to 0, 0.0 or false.
    return {};
}

const ConfigInfo& RemoteConfig::Info() { return R().info; }

void RemoteConfig::Reset() {
    // The clock is taken out before the state is overwritten, so a replaced clock survives the
    // reset.
    auto clock = std::move(R().clock);
    R() = RemoteState{};
    R().clock = std::move(clock);
}

void RemoteConfig::SetClock(std::function<int64_t()> now) { R().clock = std::move(now); }

void Analytics::LogEvent(const std::string& name) { Debug::Log("Analytics event: " + name); }

}  // namespace pondara
