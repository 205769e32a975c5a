#include "scenes/singletons.h"

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/object.h"

namespace pondara {

void AddGameSingletons() {
    // Configure first: the others read its tuning values as they wake.
    GameObject::Create("Configure")->AddComponent<Configure>();
    GameObject* data = GameObject::Create("GameData");
    data->AddComponent<InitialPreferences>();
    data->AddComponent<GameData>();
    GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
}

}  // namespace pondara
