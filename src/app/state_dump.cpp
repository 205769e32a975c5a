/*
 * Collects the game's current state into one JSON object and writes it to a file on request.
 * BuildStateDump reads the scene manager, clock and preferences, walks the object trees of the
 * active and persistent scenes, and then merges in the registered sections. WriteStateDump logs a
 * failure and returns false.
 */
#include "app/state_dump.h"

#include <map>

#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/script_commands.h"
#include "platform/time.h"

namespace pondara {

nlohmann::json BuildStateDump() {
    nlohmann::json out;
    out["scene"] = SceneManager::activeSceneName();
    out["time"] = Time::timeAsDouble();
    out["frame"] = Time::frameCount();
    out["prefs"] = PlayerPrefs::All();
    nlohmann::json objects = nlohmann::json::array();
    std::map<std::string, int> tags;
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i)
            scene->roots[i]->Visit(
                [&](GameObject& go) {
                    objects.push_back(go.path());
                    // Objects without a tag are left out, so out["tags"] maps each tag in use to
                    // its number of objects.
                    if (go.tag != "Untagged" && !go.tag.empty()) ++tags[go.tag];
                },
                false);
    }
    out["objects"] = std::move(objects);
    out["tags"] = tags;
    nlohmann::json sections = StateDump::Build();
    // Sections land at the top level and come last, so one named "scene" or "time" would replace
    // the value set above.
    for (auto& [key, value] : sections.items()) out[key] = value;
    return out;
}

bool WriteStateDump(const std::string& path) {
    // Whole or not at all: a reader never finds an empty or half-written record.
    std::string error;
    if (!WriteWholeFileAtomically(path, BuildStateDump().dump(2) + "\n", error)) {
        Debug::LogError(Format("Can not write the state to \"%s\": %s", path.c_str(), error.c_str()));
        return false;
    }
    return true;
}

}  // namespace pondara
