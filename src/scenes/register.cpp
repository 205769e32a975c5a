/*
 * Wires the game's modules together at start-up. Module registrations run first, then the scene
 * names used by the interface are pointed at this game's constants, and last each scene name is
 * paired with the function that builds it.
 */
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
#include "ui/scene_names.h"

namespace pondara {

void RegisterScenes() {
    RegisterPlatform();
    RegisterLevel();
    RegisterBoard();
    RegisterUi();
    RegisterAquarium();
    RegisterMap();
    RegisterServices();
    // The level's popups lead to these scenes.
    SceneNames::map = kMapScene;
    SceneNames::play = kPlayScene;
    SceneManager::Register(kSplashScene, BuildSplashScene);
    SceneManager::Register(kMainMenuScene, BuildMainMenuScene);
    SceneManager::Register(kMapScene, BuildMapScene);
    SceneManager::Register(kPlayScene, BuildPlayScene);
}

}  // namespace pondara
