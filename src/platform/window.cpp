#include "platform/window.h"

#include <SDL.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace pondara {

// ---------------------------------------------------------------- FramePacer

double FramePacer::BeginFrame(double now) {
    double dt = last_ < 0 ? period_ : std::clamp(now - last_, 0.0, maxDelta_);
    last_ = now;
    // Keep to the frame grid when a sleep overslept a little; start a new grid after a stall.
    if (next_ > 0 && now - next_ < period_ && now >= next_ - period_)
        next_ += period_;
    else
        next_ = now + period_;
    return dt;
}

double FramePacer::SleepBefore(double now) const { return std::max(0.0, next_ - now); }

double IdleWait(int quietFrames, double untilDue, double period) {
    constexpr int kQuietFramesBeforeIdle = 30;
    constexpr double kIdleStep = 0.1;
    if (quietFrames < kQuietFramesBeforeIdle) return period;
    return std::clamp(untilDue, period, kIdleStep);
}

double RestingPeriod(double sinceActivity, double period) {
    constexpr double kRestAfterSeconds = 3;  // longer than a cascade after a swap
    constexpr double kRestingPeriod = 1.0 / 24;
    return sinceActivity >= kRestAfterSeconds ? std::max(period, kRestingPeriod) : period;
}

// ---------------------------------------------------------------- GameWindow

namespace {
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

const char* kHeadlessHint = "run with --headless to play without a window";
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<GameWindow>();
    };
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool driverAsked = asked && *asked;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!FramesComeFromBrowser() && !driverAsked && !(display && *display) && !(wayland && *wayland))
        return fail(Format("no display to open a window on (DISPLAY is not set); %s", kHeadlessHint));

    // One gesture must never arrive twice: no mouse events made from touches we also get, and
    // no touch events made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->pacer_ = FramePacer(options.fps > 0 ? options.fps : 60);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(Format("can not open a window (%s); %s", SDL_GetError(), kHeadlessHint));
        w->ownsVideo_ = true;
    }
    auto quitVideo = [&] {
        if (w->ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        w->ownsVideo_ = false;
    };
    // Without a display SDL may quietly fall back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (!driverAsked && (name == "offscreen" || name == "dummy")) {
        quitVideo();
        return fail(Format("no display to open a window on (SDL found only \"%s\"); %s", name.c_str(), kHeadlessHint));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // A web page's canvas has as many pixels as the screen under it (a phone's are 2-3 per CSS
    // pixel); the page's style sets its size, and the window follows it.
    if (FramesComeFromBrowser()) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    w->window_ = SDL_CreateWindow(
        options.title.empty() ? Application::identity().product.c_str() : options.title.c_str(), SDL_WINDOWPOS_CENTERED,
        SDL_WINDOWPOS_CENTERED, std::max(1, options.width), std::max(1, options.height), flags);
    if (!w->window_) {
        std::string why = SDL_GetError();
        quitVideo();
        return fail(Format("can not open a window (%s); %s", why.c_str(), kHeadlessHint));
    }
    w->fullscreen_ = options.fullscreen;
    SDL_SetWindowMinimumSize(w->window_, 135, 240);
    std::string why;
    if (!Graphics::AttachWindow(w->window_, &why)) {
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
        quitVideo();
        return fail(Format("%s; %s", why.c_str(), kHeadlessHint));
    }
    return w;
}

GameWindow::~GameWindow() {
    if (window_) {
        Graphics::DestroyTarget();
        SDL_DestroyWindow(window_);
    }
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GameWindow::ToView(float x, float y) const { return Graphics::WindowToView({x, y}); }

void GameWindow::HandleEvent(const SDL_Event& e) {
    // Anything but a mouse merely passing over the window wakes the full frame rate.
    if (!(e.type == SDL_MOUSEMOTION && e.motion.state == 0)) lastActivity_ = Seconds();
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Graphics::WindowResized();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                Graphics::ForceRedraw();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
            mouseDown_ = true;
            Input::PointerDown(ToView(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Input::PointerMove(ToView(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Input::PointerUp(ToView(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer; others are ignored until it lifts.
            auto id = static_cast<int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ >= 0 || mouseDown_) break;
                finger_ = id;
            } else if (id != finger_) {
                break;
            }
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            Vec2 at = ToView(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
            if (e.type == SDL_FINGERDOWN) Input::PointerDown(at);
            if (e.type == SDL_FINGERMOTION) Input::PointerMove(at);
            if (e.type == SDL_FINGERUP) {
                Input::PointerUp(at);
                finger_ = -1;
            }
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
            if (key == SDLK_F11 || altEnter) {
                if (!e.key.repeat) ToggleFullscreen();
                break;
            }
            if (key == SDLK_F12) {
                if (!e.key.repeat) SaveScreenshotToDataFolder();
                break;
            }
            if (key == SDLK_AC_BACK) key = SDLK_ESCAPE;  // the phone's back key
            if (!e.key.repeat) Input::KeyDown(key);
            break;
        }
        case SDL_KEYUP: {
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_F11 || key == SDLK_F12) break;
            if (key == SDLK_AC_BACK) key = SDLK_ESCAPE;
            Input::KeyUp(key);
            break;
        }
        default: break;
    }
}

bool GameWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !closed_;
}

namespace {
// Whether input waits (a mouse merely passing over the window is not input).
bool InputWaiting() {
    SDL_Event e;
    return SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           !(e.type == SDL_MOUSEMOTION && e.motion.state == 0);
}
}  // namespace

bool GameWindow::RunFrame(const std::function<void()>& beforeTick) {
    if (FramesComeFromBrowser()) {
        // The browser calls at the display's rate and a frame must not sleep: a call before the
        // next frame is due (a 120 Hz screen, or an idle game) does nothing, unless input came.
        double now = Seconds();
        bool early = pacer_.SleepBefore(now) > 0.004 || now < wakeAt_;
        if (early && !InputWaiting()) return !closed_;
        if (now < wakeAt_) quietFrames_ = 0;
        wakeAt_ = 0;
    }
    double dt = pacer_.BeginFrame(Seconds());
    if (lastActivity_ < 0) lastActivity_ = Seconds();
    if (!PumpEvents()) return false;
    if (beforeTick) beforeTick();
    Engine::Tick(dt);
    ++frames_;
    // A script's or a held pointer's input, and a new scene, count as activity too.
    const void* scene = SceneManager::activeScene();
    if (Input::touchCount() > 0 || scene != lastScene_) lastActivity_ = Seconds();
    lastScene_ = scene;
    if (!firstFrameReported_ && Graphics::Stats().framesDrawn > 0) {
        firstFrameReported_ = true;
        // For the start-up measurement: the wall clock when the first picture was shown.
        if (Application::Environment("REPORT_FIRST_FRAME")) {
            timespec ts{};
            clock_gettime(CLOCK_REALTIME, &ts);
            std::fprintf(stderr, "%s: first frame at %lld ms\n", Application::identity().product.c_str(),
                         static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
        }
    }
    if (closed_ || Application::quitRequested()) return false;
    int64_t drawn = Graphics::Stats().framesDrawn;
    quietFrames_ = drawn == lastDrawn_ ? quietFrames_ + 1 : 0;
    lastDrawn_ = drawn;
    double sleep = pacer_.SleepBefore(Seconds());
    // Nothing has moved for a while: tick less often until something is due or input comes.
    int64_t due = Engine::NextEventTime();
    double untilDue = due == INT64_MAX ? 1e9 : static_cast<double>(due - Time::microseconds()) / 1e6;
    double period = RestingPeriod(Seconds() - lastActivity_, pacer_.period());
    double wait = IdleWait(quietFrames_, untilDue, period);
    if (wait > pacer_.period()) {
        // Counted from this frame's start, so that the frames come `wait` apart.
        double extra = std::max(0.0, pacer_.frameStart() + wait - Seconds());
        if (FramesComeFromBrowser()) {
            wakeAt_ = Seconds() + extra;
            return true;
        }
        // Input is answered at full rate.
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(extra * 1000.0)) == 1 && InputWaiting()) quietFrames_ = 0;
        return true;
    }
    if (sleep > 0.0005 && !FramesComeFromBrowser()) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));
    return true;
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogError(Format("Fullscreen switch failed: %s", SDL_GetError()));
        fullscreen_ = !fullscreen_;
    }
    Graphics::WindowResized();
}

std::string GameWindow::SaveScreenshotToDataFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = Application::persistentDataPath();
    if (folder.empty() || !fs::is_directory(folder, ec)) folder = fs::current_path(ec);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path path = folder / (std::string("screenshot-") + stamp + ".png");
    for (int n = 2; fs::exists(path, ec) && n < 100; ++n) path = folder / Format("screenshot-%s-%d.png", stamp, n);
    if (!Graphics::SaveScreenshot(path.string())) return {};
    Debug::Log(Format("Screenshot saved to %s", path.string().c_str()));
    return path.string();
}

}  // namespace pondara
