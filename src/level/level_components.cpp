/*
 * Ties four component types to the name strings that data uses for them; creating one by name
 * depends on RegisterLevelComponents having run first.
 */
#include "level/level_components.h"

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/object.h"

namespace pondara {

void RegisterLevelComponents() {
    ComponentRegistry::Register<LevelLoader>("LevelLoader");
    ComponentRegistry::Register<GameData>("GameData");
    ComponentRegistry::Register<Configure>("Configure");
    ComponentRegistry::Register<InitialPreferences>("InitialPreferences");
}

}  // namespace pondara
