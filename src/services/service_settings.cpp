/*
 * Looks a named setting up in three layers: the run's overrides, then the player's key-value
 * store, then the shipped JSON. Text does the lookup and returns an empty string when no layer has
 * the key; Int parses that text, and Flag builds on Int. The overrides and the parsed JSON share
 * one State, and the file is read at the first lookup that gets as far as the third layer.
 */
#include "services/service_settings.h"

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"

namespace pondara::ServiceSettings {

namespace {

struct State {
    bool loaded = false;
    nlohmann::json shipped = nlohmann::json::object();
    std::map<std::string, std::string> overrides;
};

State& S() { return ContextState<State>(); }

const nlohmann::json& Shipped() {
    State& s = S();
    if (!s.loaded) {
        // Set before the read, so a missing or broken file is reported once and not tried again
        // until Reload.
        s.loaded = true;
        std::optional<std::string> text = Resources::LoadText("Config/services.json");
        // With exceptions off, broken JSON gives a discarded value, which fails the is_object test
        // below just as a missing file does.
        nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (j.is_object())
            s.shipped = std::move(j);
        else
            Debug::LogError(
                "Config/services.json is missing or not a JSON object; services use empty "
                "settings");
    }
    return s.shipped;
}

std::optional<std::string> ShippedText(const std::string& key) {
    const nlohmann::json& j = Shipped();
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    // Booleans become "1" or "0" so that Int and Flag can read them. Fractions, nulls, arrays and
    // objects count as absent.
    if (it->is_boolean()) return it->get<bool>() ? "1" : "0";
    return std::nullopt;
}

}  // namespace

std::string Text(const std::string& key) {
    State& s = S();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    if (PlayerPrefs::HasKey(key)) {
        std::string text = PlayerPrefs::GetString(key, "");
        if (!text.empty()) return text;
        // An empty text is taken to mean that the entry holds an integer, returned here in
        // decimal.
        return std::to_string(PlayerPrefs::GetInt(key, 0));
    }
    return ShippedText(key).value_or("");
}

int Int(const std::string& key, int fallback) {
    std::string text = Text(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12s" and "1.5" give the fallback.
    return *end == '\0' ? static_cast<int>(v) : fallback;
}

bool Flag(const std::string& key) { return Int(key, 0) != 0; }

void OverrideForRun(const std::string& key, const std::string& value) {
    if (value.empty())
        S().overrides.erase(key);
    else
        S().overrides[key] = value;
}

void Reload() { S() = State{}; }

}  // namespace pondara::ServiceSettings
