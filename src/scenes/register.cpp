#include "scenes/register.h"

#include "aquarium/register.h"
#include "board/register.h"
#include "level/register.h"
#include "map/register.h"
#include "platform/register.h"
#include "platform/scene.h"
#include "scenes/scenes.h"
#include "services/register.h"
#include "ui/register.h"
#include "ui/simple_popups.h"

namespace pondara {

void RegisterScenes() {
    RegisterPlatform();
    RegisterLevel();
    RegisterBoard();
    RegisterUi();
    RegisterAquarium();
    RegisterMap();
    RegisterServices();
    // The end popups' buttons lead to these scenes.
    LevelEndButtons::mapScene = kMapScene;
    LevelEndButtons::playScene = kPlayScene;
    SceneManager::Register(kSplashScene, BuildSplashScene);
    SceneManager::Register(kMainMenuScene, BuildMainMenuScene);
    SceneManager::Register(kMapScene, BuildMapScene);
    SceneManager::Register(kPlayScene, BuildPlayScene);
}

}  // namespace pondara
