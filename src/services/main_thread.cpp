/*
 * Collects functions in a queue that the engine's frame start empties; the first Post hooks
 * RunPosted into that phase.
 */
#include "services/main_thread.h"

#include <vector>

#include "platform/engine.h"

namespace pondara::MainThread {

namespace {
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}
}  // namespace

void Post(std::function<void()> work) {
    static bool installed = false;
    if (!installed) {
        Engine::AddSystem(EnginePhase::FrameStart, RunPosted);
        installed = true;
    }
    Queue().push_back(std::move(work));
}

void RunPosted() {
    if (Queue().empty()) return;
    // Work posted while running waits for the next frame.
    std::vector<std::function<void()>> now;
    // Swapping also keeps the loop's vector steady: a Post from inside the work could reallocate
    // the queue.
    now.swap(Queue());
    for (auto& work : now)
        if (work) work();
}

}  // namespace pondara::MainThread
