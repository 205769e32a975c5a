#pragma once
// The board's sound and popup seams, bound to the interface: board sounds go to the sound
// manager, board popups open through the scene's PopupOpeners and close with their animation.
namespace pondara {

// Installs both bindings (again after a test replaced them).
void InstallBoardBindings();

}  // namespace pondara
