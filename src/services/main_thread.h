#pragma once
// The local service implementations answer the way the phone SDKs do: later, on the main thread,
// never from inside the call that asked. Posted work runs at the start of the next frame.
#include <functional>

namespace pondara::MainThread {

void Post(std::function<void()> work);
// Runs what was posted so far (the frame start does this; tests may call it directly).
void RunPosted();

}  // namespace pondara::MainThread
