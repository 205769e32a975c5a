#pragma once
// The window's frame loop. On a desktop it is a plain loop; in a web page the browser calls each
// frame from its animation callback, and the call that starts the loop never returns: whatever
// the frames use must live on the heap, not on the caller's stack.
#include <functional>

namespace pondara {

// Runs `frame` until it returns false, then returns `finished()`.
int RunMainLoop(std::function<bool()> frame, std::function<int()> finished);

// Whether frames come from the browser's animation callback (then a frame must never sleep).
constexpr bool FramesComeFromBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

}  // namespace pondara
