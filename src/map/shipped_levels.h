#pragma once
// How many levels the game ships: the level files "Levels/1", "Levels/2", … up to the first
// number that has none, and never more than the configured last level.
namespace pondara {

int ShippedLevelCount();

}  // namespace pondara
