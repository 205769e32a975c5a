#pragma once

namespace pondara {

// Makes LevelLoader, GameData, Configure and InitialPreferences creatable by name from scene and
// template data.
void RegisterLevelComponents();

}  // namespace pondara
