#pragma once
// The map module's start-up.
namespace pondara {

// Registers the map's popups, components, the "clock" script command and the "rewards" dump
// section. Safe to call more than once.
void RegisterMap();

}  // namespace pondara
