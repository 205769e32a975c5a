#pragma once
namespace pondara {
// Every scene carries the game's process-wide singletons, so that the game can start in any scene
// (--scene, --level). The first of each survives scene changes; later copies remove themselves.
void AddGameSingletons();
}  // namespace pondara
