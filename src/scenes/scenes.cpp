#include "scenes/scenes.h"

#include "platform/builtin_components.h"
#include "platform/scene.h"

namespace pondara {

void RegisterGame() {
    RegisterBuiltinComponents();
    SceneManager::Register(kSplashScene, BuildSplashScene);
    SceneManager::Register(kMainMenuScene, BuildMainMenuScene);
    SceneManager::Register(kMapScene, BuildMapScene);
    SceneManager::Register(kPlayScene, BuildPlayScene);
    RegisterBoardExtensions();
    RegisterAquariumExtensions();
}

}  // namespace pondara
