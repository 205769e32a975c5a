/*
 * Registers the game in one call: draw layers, components, popups and services first, then the
 * four scenes, then the board, aquarium and map extensions, and the local store last. The scene
 * pairs are the same as in RegisterScenes, so a change to one list concerns both.
 */
#include "scenes/scenes.h"

#include "level/draw_layers.h"
#include "platform/builtin_components.h"
#include "map/map_popups.h"
#include "platform/scene.h"
#include "services/register.h"
#include "services/local_store.h"
#include "ui/audio_manager.h"
#include "ui/simple_popups.h"
#include "ui/ui_kit.h"

namespace pondara {

void RegisterGame() {
    Layers::Register();
    RegisterBuiltinComponents();
    RegisterSoundComponents();
    RegisterUiKitComponents();
    RegisterSimplePopups();
    RegisterServices();
    SceneManager::Register(kSplashScene, BuildSplashScene);
    SceneManager::Register(kMainMenuScene, BuildMainMenuScene);
    SceneManager::Register(kMapScene, BuildMapScene);
    SceneManager::Register(kPlayScene, BuildPlayScene);
    RegisterBoardExtensions();
    RegisterAquariumExtensions();
    RegisterMapExtensions();
    LocalStore::InstallLocalStore();
}

}  // namespace pondara
