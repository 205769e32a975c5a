/*
 * Loads integer settings on first use and answers lookups from a map in memory. Every public call
 * passes through EnsureLoaded, which hands the shipped text and then the local text to Merge.
 * Merge keeps the entries AsInt can turn into an int and logs the rest. The map and its loaded
 * flag live together in the context's state.
 */
#include "platform/remote_settings.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>
#include <map>
#include <optional>

#include "platform/application.h"
#include "platform/engine_context.h"
#include "platform/json_limits.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace pondara {

namespace {
struct Settings {
    bool loaded = false;
    std::map<std::string, int> values;
};
Settings& S() { return ContextState<Settings>(); }

// No value means the file could not be opened, which the caller passes over in silence. An empty
// file gives an empty text instead, which Merge logs as not being an object.
std::optional<std::string> ReadDataFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) text.append(buffer, got);
    SDL_RWclose(rw);
    return text;
}

std::optional<int> AsInt(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // Checked as unsigned first, since a value above the int64_t range would wrap if read as
        // signed. 3000000000 is refused here, not cut down to an int.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
            return static_cast<int>(u);
        }
        auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        int out = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole string must be the number: "12" gives 12, while "12px", " 12" and "" are
        // refused.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
    }
    return std::nullopt;
}

void Merge(const std::string& text, const std::string& origin, std::map<std::string, int>& into) {
    std::string why;
    auto doc = ParseJsonBounded<nlohmann::json>(text, why);
    if (doc.is_discarded() || !doc.is_object()) {
        Debug::LogError(Format("Remote settings %s: not a JSON object; ignored", origin.c_str()));
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // A refused entry leaves the map untouched, so a bad local value keeps the shipped one.
        if (auto v = AsInt(it.value()))
            into[it.key()] = *v;
        else
            Debug::LogError(
                Format("Remote settings %s: \"%s\" is not an integer; ignored", origin.c_str(), it.key().c_str()));
    }
}

void EnsureLoaded() {
    auto& s = S();
    if (s.loaded) return;
    // Set before reading, so that missing or broken files are not tried again on every lookup.
    s.loaded = true;
    s.values.clear();
    if (auto text = Resources::LoadText("Config/remote_settings.json"))
        Merge(*text, "Config/remote_settings.json", s.values);
    std::string local = Application::persistentDataPath() + "/remote_settings.json";
    // Merged last so that it wins: shipped a=1, b=2 and local b=5 give a=1, b=5.
    if (auto text = ReadDataFile(local)) Merge(*text, local, s.values);
}
}  // namespace

int RemoteSettings::GetInt(const std::string& key, int def) {
    EnsureLoaded();
    auto& values = S().values;
    auto it = values.find(key);
    return it == values.end() ? def : it->second;
}

void RemoteSettings::Reload() {
    S().loaded = false;
    EnsureLoaded();
}

void RemoteSettings::SetForTest(const std::string& key, int value) {
    // Loading first matters: a later first load would clear the map and lose this value.
    EnsureLoaded();
    S().values[key] = value;
}

}  // namespace pondara
