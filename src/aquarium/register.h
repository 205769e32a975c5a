#pragma once
// The aquarium module's start-up.
namespace pondara {

// Registers the aquarium's components under their names, for templates, and its "aquarium" dump
// section. Safe to call more than once.
void RegisterAquarium();

}  // namespace pondara
