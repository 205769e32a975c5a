#pragma once
// The level module's start-up: the game's sorting layers, and its components by name.
namespace pondara {

// Registers the sorting layers (level/draw_layers.h) and "LevelLoader", "GameData", "Configure",
// "InitialPreferences" and the "progress" dump section. Safe to call more than once.
void RegisterLevel();

}  // namespace pondara
