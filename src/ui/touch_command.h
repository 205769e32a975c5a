#pragma once
// The script command "touch NAME": a finger put down on the named active object and lifted the
// next frame, through the input system like a player's (where "press" calls a button directly).
// It reaches what only listens to touches, such as a tutorial picture's next and skip buttons.
namespace pondara {

void RegisterTouchCommand();

}  // namespace pondara
