/*
 * Announces the level module to the engine's registries: sorting layers, components by name and
 * one section of the state dump.
 */
#include "level/register.h"

#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "platform/object.h"
#include "platform/script_commands.h"

namespace pondara {

void RegisterLevel() {
    Layers::Register();
    ComponentRegistry::Register<LevelLoader>("LevelLoader");
    ComponentRegistry::Register<GameData>("GameData");
    ComponentRegistry::Register<Configure>("Configure");
    ComponentRegistry::Register<InitialPreferences>("InitialPreferences");
    // --dump-state gains "progress": the record as the next save would write it.
    StateDump::Register("progress", [] {
        // Printing and parsing again yields a plain nlohmann::json whatever JSON type DumpState
        // returns; a null record stays null.
        auto record = GameData::DumpState();
        return record.is_null() ? nlohmann::json() : nlohmann::json::parse(record.dump());
    });
}

}  // namespace pondara
