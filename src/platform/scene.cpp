/*
 * Keeps an ordered registry of scene builders and switches the active scene by destroying its
 * objects, installing an empty Scene and running the builder. LoadScene only records a name;
 * ProcessPendingLoad carries it out later through LoadSceneNow. The persistent scene is untouched
 * by loads and is emptied only by Reset.
 */
#include "platform/scene.h"

#include <map>

#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/object.h"

namespace pondara {

namespace {
struct SceneState {
    std::vector<std::pair<std::string, SceneManager::Builder>> registry;
    std::unique_ptr<Scene> active = std::make_unique<Scene>();
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>();
    std::string pending;
    // Decides whether a load is waiting; the text left in `pending` is not consulted.
    bool hasPending = false;

    SceneState() {
        active->name = "Untitled";
        persistent->name = "DontDestroyOnLoad";
    }
};

SceneState& S() { return ContextState<SceneState>(); }

int IndexOf(const std::string& name) {
    auto& reg = S().registry;
    for (size_t i = 0; i < reg.size(); ++i)
        if (reg[i].first == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder build) {
    int index = IndexOf(name);
    // Registering a known name swaps its builder in place, so its build index stays the same.
    if (index >= 0)
        S().registry[static_cast<size_t>(index)].second = std::move(build);
    else
        S().registry.emplace_back(name, std::move(build));
}

bool SceneManager::IsRegistered(const std::string& name) { return IndexOf(name) >= 0; }

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (auto& [n, b] : S().registry) names.push_back(n);
    return names;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Debug::LogError(Format("Scene \"%s\" is not registered", name.c_str()));
        return;
    }
    // A second request before the pending one is processed replaces it, so the last call wins.
    S().pending = name;
    S().hasPending = true;
}

void SceneManager::LoadScene(int buildIndex) {
    auto& reg = S().registry;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(reg.size())) {
        Debug::LogError(Format("No scene with build index %d", buildIndex));
        return;
    }
    LoadScene(reg[static_cast<size_t>(buildIndex)].first);
}

bool SceneManager::LoadSceneNow(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Debug::LogError(Format("Scene \"%s\" is not registered", name.c_str()));
        return false;
    }
    Engine::DestroySceneObjects(*S().active);
    // Installed before the builder runs, so the builder sees the new scene as the active one.
    S().active = std::make_unique<Scene>();
    S().active->name = name;
    S().active->buildIndex = index;
    Engine::MarkChanged();
    // Copy: a builder may register scenes.
    auto build = S().registry[static_cast<size_t>(index)].second;
    // An empty builder is allowed: the scene stays empty and the load still succeeds.
    if (build) build();
    return true;
}

// The pointer holds until the next load or Reset, which replace the Scene object.
Scene* SceneManager::activeScene() { return S().active.get(); }
Scene* SceneManager::persistentScene() { return S().persistent.get(); }
std::string SceneManager::activeSceneName() { return S().active->name; }
bool SceneManager::loadPending() { return S().hasPending; }

void SceneManager::ProcessPendingLoad() {
    if (!S().hasPending) return;
    // Cleared before loading, so a LoadScene call made by the builder is kept for the next time
    // this runs.
    S().hasPending = false;
    std::string name = std::move(S().pending);
    LoadSceneNow(name);
}

// The persistent Scene object itself is kept and only its objects are destroyed, while the active
// one is replaced and has build index -1 again.
void SceneManager::Reset() {
    Engine::DestroySceneObjects(*S().active);
    Engine::DestroySceneObjects(*S().persistent);
    S().registry.clear();
    S().active = std::make_unique<Scene>();
    S().active->name = "Untitled";
    S().hasPending = false;
}

}  // namespace pondara
