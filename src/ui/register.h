#pragma once
// The interface module's start-up.
namespace pondara {

// Registers the interface's components by name (sound, popups, buttons, transitions, scroll
// markers), the plain level popups, the "hud" dump section, and binds the board's sound and popup
// seams to them. Safe to call more than once.
void RegisterUi();

}  // namespace pondara
