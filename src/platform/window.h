#pragma once
// The game's window and its frame loop: SDL events become the game's input, the engine ticks with
// real frame times, frames are capped at 60 per second with sleeps in between, and nothing is
// drawn again while the picture has not changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

struct SDL_Window;
union SDL_Event;

namespace pondara {

// How long an idle window may sleep before its next frame: after half a second without a new
// picture it ticks 10 times a second (input wakes it at once), or sooner when the engine has
// something due. `untilDue` is the time to the engine's next event, in seconds.
double IdleWait(int quietFrames, double untilDue, double period);

// The frame period of a window left alone: `sinceActivity` seconds after the last input (or
// scene change) it ticks at most 24 times a second, a film's rate. What still moves by itself then (koi
// wandering, bubbles, a glow) moves in steps the eye takes for the same motion, and each frame
// saved is one less picture shown to the display server. Input brings the full rate back at once.
double RestingPeriod(double sinceActivity, double period);

// Frame timing, apart from any clock so that it can be checked with made-up times.
class FramePacer {
public:
    explicit FramePacer(double fps = 60, double maxDelta = 0.1) : period_(1.0 / fps), maxDelta_(maxDelta) {}
    // Starts a frame at `now` (seconds); returns its game time step: the real time since the last
    // frame, at most maxDelta (a stall, a dragged window) and one period for the first frame.
    double BeginFrame(double now);
    // Seconds to sleep at `now` before the next frame is due (0 when late).
    double SleepBefore(double now) const;
    double period() const { return period_; }
    // When the current frame began (its `now`).
    double frameStart() const { return last_; }

private:
    double period_, maxDelta_;
    double last_ = -1;
    double next_ = 0;
};

struct WindowOptions {
    int width = 540, height = 960;  // portrait; the game view is letterboxed to 9:16 inside
    bool fullscreen = false;
    std::string title;  // empty: the application's product name
    double fps = 60;
};

class GameWindow {
public:
    // Opens the window and its renderer. Null, with a one-line reason in `error` that points to
    // --headless, when there is no display to open it on.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string* error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // One frame: waiting events, `beforeTick` (scripts), Engine::Tick with the real time since the
    // last frame (at most 0.1 s), then a sleep up to the frame cap. False once the game should end
    // (window closed, or Application::Quit()).
    bool RunFrame(const std::function<void()>& beforeTick = {});
    // Handles waiting events only. False when the window was closed.
    bool PumpEvents();
    // Feeds one SDL event to the game (input, resize, keys of the window itself).
    void HandleEvent(const SDL_Event& event);

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // F12: a PNG of the game view in the persistent data folder (or the working folder).
    std::string SaveScreenshotToDataFolder();
    SDL_Window* sdlWindow() const { return window_; }
    int64_t framesRun() const { return frames_; }

private:
    GameWindow() = default;
    Vec2 ToView(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    FramePacer pacer_;
    bool closed_ = false;
    bool fullscreen_ = false;
    bool mouseDown_ = false;
    int64_t finger_ = -1;  // the finger that is the game's pointer, -1 none
    bool firstFrameReported_ = false;
    int64_t frames_ = 0;
    int64_t lastDrawn_ = -1;
    int quietFrames_ = 0;              // frames in a row that drew nothing
    double wakeAt_ = 0;                // in a web page: an idle game ticks again at this time (seconds)
    double lastActivity_ = -1;         // input or a scene change (seconds); -1 before the first frame
    const void* lastScene_ = nullptr;  // the active scene at the last frame
    bool ownsVideo_ = false;
};

}  // namespace pondara
