/*
 * Polls one configurable key each frame and, when it goes down, loads the active scene again by
 * its build index.
 */
#include "ui/reload_scene_on_key_down.h"

#include <nlohmann/json.hpp>

#include "platform/input.h"
#include "platform/scene.h"

namespace pondara {

void ReloadSceneOnKeyDown::Update() {
    if (!Input::GetKeyDown(reloadKey)) return;
    if (Scene* scene = SceneManager::activeScene()) SceneManager::LoadScene(scene->buildIndex);
}

// Without a "key" entry the present value stays, 114 by default.
void ReloadSceneOnKeyDown::Load(const nlohmann::json& params) { reloadKey = params.value("key", reloadKey); }

}  // namespace pondara
