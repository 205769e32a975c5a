/*
 * Reads the store's JSON into fish, seaweed and shell entries, all or nothing. Load fetches the
 * text and logs problems; Parse checks that the three arrays exist, then fills the lists in order,
 * with Reader checking the fields the kinds share. The first problem stops the reading and leaves
 * the caller with an empty catalogue.
 */
#include "aquarium/catalogue.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"

namespace pondara {

namespace {
using nlohmann::json;

// One Reader serves the whole parse. Its names set spans all three kinds, so a shell can not reuse
// a fish's name, and its error keeps the first message, the later ones being dropped.
struct Reader {
    std::string error;
    std::set<std::string> names;

    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    // Checks the shared fields and copies them out. On false the outputs may be partly filled, and
    // error is set.
    bool Common(const json& j, const char* kind, size_t index, std::string& name, std::string& title, std::string& art,
                int& price) {
        // Messages count from 1, so the entry at index 0 is "fish 1".
        std::string where = Format("%s %zu", kind, index + 1);
        if (!j.is_object()) return Fail(where + ": not an object");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return Fail(where + ": needs a name");
        name = j["name"].get<std::string>();
        // The name is the identity in the saved positions text, whose separators it must avoid.
        if (name.find_first_of(":!|") != std::string::npos)
            return Fail(where + ": name \"" + name + "\" holds : ! or |");
        if (!names.insert(name).second) return Fail(where + ": name \"" + name + "\" is used twice");
        title = j.value("title", name);
        if (!j.contains("art") || !j["art"].is_string()) return Fail(where + ": needs art");
        art = j["art"].get<std::string>();
        if (!j.contains("price") || !j["price"].is_number_integer()) return Fail(where + ": needs an integer price");
        // Read wide first, so that a price such as 3000000000 is refused rather than cut down to
        // an int.
        long long p = j["price"].get<long long>();
        if (p < 0 || p > INT32_MAX) return Fail(where + ": price out of range");
        price = static_cast<int>(p);
        return true;
    }
};
}  // namespace

AquariumCatalogue AquariumCatalogue::Parse(const std::string& jsonText, std::string* error) {
    AquariumCatalogue out;
    Reader r;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the first error below.
    json root = json::parse(jsonText, nullptr, false);
    // Every way out goes through here, so entries read before an error are not handed out.
    auto finish = [&]() {
        if (error) *error = r.error;
        return r.error.empty() ? out : AquariumCatalogue{};
    };
    if (!root.is_object()) {
        r.Fail("not a JSON object");
        return finish();
    }
    for (const char* kind : {"fish", "seaweed", "shells"})
        if (!root.contains(kind) || !root[kind].is_array()) {
            r.Fail(std::string("needs an array \"") + kind + "\"");
            return finish();
        }
    const json& fish = root["fish"];
    for (size_t i = 0; i < fish.size() && r.error.empty(); ++i) {
        KoiEntry e;
        // Common has already recorded the error, so leaving the loop is enough.
        if (!r.Common(fish[i], "fish", i, e.name, e.title, e.art, e.price)) break;
        const json& f = fish[i];
        e.lockLevel = f.value("lockLevel", 0);
        if (i == 0 && e.lockLevel != 0) r.Fail("fish 1 has no lock");
        if (e.lockLevel < 0) r.Fail(Format("fish %zu: negative lock level", i + 1));
        e.length = f.value("length", 1.6f);
        e.start = JsonVec3(f.value("start", json()), {});
        if (f.contains("wayPoints") && f["wayPoints"].is_array())
            for (const json& p : f["wayPoints"]) e.wayPoints.push_back(JsonVec3(p, {}));
        // A faulty entry is still appended below, but the error ends the loop and finish drops the
        // whole list.
        if (e.wayPoints.empty()) r.Fail(Format("fish %zu: needs way points", i + 1));
        out.fish.push_back(std::move(e));
    }
    // Pairs each JSON key with the list it fills. After an error in the fish, the inner loop's
    // condition skips both kinds.
    for (auto [kind, list] : {std::pair{"seaweed", &out.seaweed}, std::pair{"shells", &out.shells}}) {
        const json& items = root[kind];
        for (size_t i = 0; i < items.size() && r.error.empty(); ++i) {
            DecorationEntry e;
            if (!r.Common(items[i], kind, i, e.name, e.title, e.art, e.price)) break;
            e.height = items[i].value("height", 1.f);
            e.position = JsonVec3(items[i].value("position", json()), {});
            list->push_back(std::move(e));
        }
    }
    return finish();
}

// A missing resource and a bad text both end in one logged line and an empty catalogue, so callers
// need no error path of their own.
AquariumCatalogue AquariumCatalogue::Load(std::string_view resourcePath) {
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        Debug::LogError(Format("Can not load the aquarium catalogue %.*s", static_cast<int>(resourcePath.size()),
                               resourcePath.data()));
        return {};
    }
    std::string error;
    AquariumCatalogue catalogue = Parse(*text, &error);
    if (!error.empty())
        Debug::LogError(Format("Aquarium catalogue %.*s: %s", static_cast<int>(resourcePath.size()),
                               resourcePath.data(), error.c_str()));
    return catalogue;
}

}  // namespace pondara
