#include "platform/main_loop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pondara {

#ifdef __EMSCRIPTEN__
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<int()> finished;
};

void BrowserFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    int status = loop->finished();
    delete loop;
    emscripten_force_exit(status);
}
}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finished) {
    auto* loop = new Loop{std::move(frame), std::move(finished)};
    // 0 frames per second: requestAnimationFrame paces the loop (the display's own rate). The
    // last argument unwinds the caller's stack at once, as an endless loop would never return.
    emscripten_set_main_loop_arg(BrowserFrame, loop, 0, 1);
    return 0;  // not reached
}
#else
int RunMainLoop(std::function<bool()> frame, std::function<int()> finished) {
    while (frame()) {
    }
    return finished();
}
#endif

}  // namespace pondara
