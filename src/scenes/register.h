#pragma once
// The game's start-up: every module's registration, from the engine up, then the scenes.
namespace pondara {

// RegisterPlatform, RegisterLevel, RegisterBoard, RegisterUi, RegisterAquarium, RegisterMap and
// RegisterServices in that order (each module after the ones below it), then the four scenes.
// Safe to call more than once.
void RegisterScenes();

}  // namespace pondara
