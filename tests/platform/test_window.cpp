#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"
#include "platform/window.h"

namespace pondara {
namespace {

namespace fs = std::filesystem;

TEST(FramePacerTest, StepsFollowRealTimeWithinLimitsAndKeepTheGrid) {
    FramePacer p(60, 0.1);
    const double T = 1.0 / 60;
    struct Step {
        double start;    // frame start time
        double dt;       // expected game step
        double sleepAt;  // asked at this time after the frame's work...
        double sleep;    // ...expected sleep
    };
    const Step steps[] = {
        {10.0, T, 10.004, T - 0.004},                                        // first frame: one period
        {10.0 + T, T, 10.0 + T + 0.010, T - 0.010},                          // on time
        {10.0 + 2 * T + 0.002, T + 0.002, 10.0 + 2 * T + 0.003, T - 0.003},  // overslept 2 ms: grid kept
        {10.0 + 3 * T - 0.0005, T - 0.0025, 10.0 + 3 * T, T},                // woke a little early
        {11.0, 0.1, 11.001, T - 0.001},                                      // a stall: step clamped, new grid
        {11.0 + T, T, 11.0 + T + 0.05, 0.0},                                 // a slow frame: no sleep
    };
    for (const auto& s : steps) {
        EXPECT_NEAR(p.BeginFrame(s.start), s.dt, 1e-9) << s.start;
        EXPECT_NEAR(p.SleepBefore(s.sleepAt), s.sleep, 1e-9) << s.start;
    }
    // Time going backwards (a clock adjustment) never gives a negative step.
    EXPECT_GE(p.BeginFrame(5.0), 0.0);
}

TEST(NoDisplayTest, OpeningAWindowIsOneLinePointingToHeadless) {
    std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    Graphics::DestroyTarget();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    auto w = GameWindow::Open(WindowOptions{}, &error);
    if (!driver.empty()) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(w, nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(Graphics::HasTarget());
}

// The dummy video driver gives a real SDL window with a software framebuffer and no display.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
        Engine::Reset();
        std::string error;
        window_ = GameWindow::Open(WindowOptions{}, &error);
        ASSERT_NE(window_, nullptr) << error;
        dir_ = fs::temp_directory_path() / ("pondara-window-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        oldData_ = Application::persistentDataPath();
        Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        window_.reset();
        Engine::Reset();
        Application::SetPersistentDataPath(oldData_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        }
        window_->HandleEvent(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        window_->HandleEvent(e);
    }
    void Key(Uint32 type, SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        window_->HandleEvent(e);
    }
    std::unique_ptr<GameWindow> window_;
    fs::path dir_;
    std::string oldData_;
};

TEST_F(GameWindowTest, OpensPortraitAndLetterboxesOnResize) {
    EXPECT_TRUE(Graphics::HasTarget());
    EXPECT_FALSE(Graphics::IsHeadless());
    EXPECT_EQ(Graphics::ScreenSize().x, 540.f);
    EXPECT_EQ(Graphics::ScreenSize().y, 960.f);
    struct Case {
        int w, h;
        Vec2 view;
        Vec2 offset;  // where the game view's top-left sits in the window
    };
    const Case cases[] = {
        {1000, 960, {540, 960}, {230, 0}}, {540, 1200, {540, 960}, {0, 120}}, {360, 640, {360, 640}, {0, 0}}};
    for (const auto& c : cases) {
        SDL_SetWindowSize(window_->sdlWindow(), c.w, c.h);
        window_->PumpEvents();
        EXPECT_EQ(Graphics::ScreenSize().x, c.view.x) << c.w << "x" << c.h;
        EXPECT_EQ(Graphics::ScreenSize().y, c.view.y) << c.w << "x" << c.h;
        Vec2 v = Graphics::WindowToView({c.offset.x + 10, c.offset.y + 20});
        EXPECT_FLOAT_EQ(v.x, 10.f);
        EXPECT_FLOAT_EQ(v.y, 20.f);
    }
}

TEST_F(GameWindowTest, MouseAndFingerBecomeOnePointerInViewPixels) {
    SDL_SetWindowSize(window_->sdlWindow(), 1000, 960);  // view at x 230..770
    window_->PumpEvents();
    Mouse(SDL_MOUSEMOTION, 300, 300);  // hovering is not a touch
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    Mouse(SDL_MOUSEBUTTONDOWN, 500, 400);
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 400, SDL_TOUCH_MOUSEID);  // a touch's mouse twin: ignored
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 270.f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 400.f);
    Mouse(SDL_MOUSEMOTION, 530, 420);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 300.f);
    // A finger while the mouse is down is not a second pointer.
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    Mouse(SDL_MOUSEBUTTONUP, 530, 420);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A finger: normalised window coordinates, only the first finger counts.
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);  // window (500, 240) → view (270, 240)
    Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 270.f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 240.f);
    Finger(SDL_FINGERMOTION, 4, 0.2f, 0.2f);  // the ignored finger moving changes nothing
    Finger(SDL_FINGERUP, 4, 0.2f, 0.2f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 480.f);
}

TEST_F(GameWindowTest, KeysGoToTheGameExceptTheWindowsOwn) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Input::BeginFrame();
    EXPECT_TRUE(Input::backKeyDown());
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_AC_BACK);  // a phone's back key is the same back key
    Input::BeginFrame();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey(SDLK_ESCAPE));

    Key(SDL_KEYDOWN, SDLK_F11);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(SDLK_F11));
    EXPECT_TRUE(window_->fullscreen());
    Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(window_->fullscreen());
    Key(SDL_KEYDOWN, SDLK_RETURN);  // Enter alone is a key for the game
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(SDLK_RETURN));
    EXPECT_FALSE(window_->fullscreen());
}

TEST_F(GameWindowTest, F12SavesTheGameViewIntoTheDataFolder) {
    SDL_SetWindowSize(window_->sdlWindow(), 1000, 960);  // black bars left and right
    window_->PumpEvents();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Rgb(10, 200, 30);
    ASSERT_TRUE(window_->RunFrame());
    Key(SDL_KEYDOWN, SDLK_F12);
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().extension() == ".png" && entry.path().filename().string().rfind("screenshot-", 0) == 0)
            shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    // The picture is the game view only, without the bars.
    SDL_Surface* loaded = IMG_Load(shots[0].string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{539, 959}, std::pair{270, 480}}) {
        auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        EXPECT_EQ(p[0], 10);
        EXPECT_EQ(p[1], 200);
        EXPECT_EQ(p[2], 30);
    }
    SDL_FreeSurface(s);
    // A second one in the same second gets its own name.
    Key(SDL_KEYDOWN, SDLK_F12);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// A view exactly as big as the window is drawn into the window's own pixels; a resize that
// letterboxes it, or makes the window surface again, moves it to the right place.
TEST_F(GameWindowTest, AViewAsBigAsTheWindowIsDrawnInPlaceThroughResizes) {
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 8;  // 60 pixels a unit in 540 x 960
    camera->backgroundColor = Color::Rgb(0, 200, 0);
    camera->transform().localPosition = {0, 0, -10};
    GameObject* box = GameObject::Create("Box");
    auto* sprite = box->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Solid(Color::Rgb(220, 0, 0));
    sprite->size = {2, 2};
    SDL_Window* sdl = window_->sdlWindow();
    // What the window shows at (x, y), in window pixels.
    auto shown = [&](int x, int y) {
        SDL_Surface* ws = SDL_GetWindowSurface(sdl);
        Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(ws->pixels) + y * ws->pitch + x * 4);
        Uint8 r, g, b;
        SDL_GetRGB(p, ws->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    const std::array<int, 3> red{220, 0, 0}, green{0, 200, 0}, black{0, 0, 0};
    struct Step {
        int w, h;      // the window's size
        int left;      // where the view starts in it
        float move;    // the box moves by this many units before the frame
        bool inPlace;  // drawn into the window's own surface
    };
    const Step steps[] = {{540, 960, 0, 0, true},      {540, 960, 0, 1, true}, {1000, 960, 230, 0, false},
                          {1000, 960, 230, -1, false}, {540, 960, 0, 1, true}, {360, 640, 0, 1, true}};
    float x = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " box at " << x + s.move);
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl, &w, &h);
        if (w != s.w || h != s.h) {
            SDL_SetWindowSize(sdl, s.w, s.h);
            window_->PumpEvents();
        }
        x += s.move;
        box->transform().localPosition = {x, 0, 0};
        ASSERT_TRUE(window_->RunFrame());
        EXPECT_EQ(GraphicsInternal::ViewSurface() == SDL_GetWindowSurface(sdl), s.inPlace);
        float unit = float(s.h) / 16;
        int cx = s.left + int(float(s.w - 2 * s.left) / 2 + x * unit), cy = s.h / 2;
        EXPECT_EQ(shown(cx, cy), red);
        EXPECT_EQ(shown(cx - int(1.5f * unit), cy), green);  // where the box was, or beside it
        EXPECT_EQ(shown(cx + int(1.5f * unit), cy), green);
        if (s.left > 0) {
            EXPECT_EQ(shown(s.left / 2, cy), black);
        }
        // What a frame drew in part is what a whole one draws.
        SDL_Surface* ws = SDL_GetWindowSurface(sdl);
        std::vector<uint8_t> partial(static_cast<const uint8_t*>(ws->pixels),
                                     static_cast<const uint8_t*>(ws->pixels) + size_t(ws->pitch) * size_t(ws->h));
        Graphics::ForceRedraw();
        ASSERT_TRUE(window_->RunFrame());
        ws = SDL_GetWindowSurface(sdl);
        EXPECT_TRUE(std::equal(partial.begin(), partial.end(), static_cast<const uint8_t*>(ws->pixels)));
    }
}

TEST_F(GameWindowTest, FramesAreNotDrawnAgainWhileNothingChanges) {
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    auto before = Graphics::Stats();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(window_->RunFrame());
    EXPECT_EQ(Graphics::Stats().framesDrawn, before.framesDrawn + 1);
    EXPECT_EQ(Graphics::Stats().framesSkipped, before.framesSkipped + 3);
    // An exposed window draws again.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    window_->HandleEvent(e);
    ASSERT_TRUE(window_->RunFrame());
    EXPECT_EQ(Graphics::Stats().framesDrawn, before.framesDrawn + 2);
    // Quitting ends the loop.
    Application::Quit();
    EXPECT_FALSE(window_->RunFrame());
    Application::ResetQuitForTest();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window_->HandleEvent(quit);
    EXPECT_FALSE(window_->RunFrame());
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

TEST(FramePacerTest, AnIdleWindowTicksTenTimesASecondUnlessSomethingIsDue) {
    const double T = 1.0 / 60;
    struct Case {
        int quietFrames;
        double untilDue;
        double wait;
    };
    const Case cases[] = {
        {0, 1e9, T},       // just drew: full rate
        {29, 1e9, T},      // not quiet for long enough yet
        {30, 1e9, 0.1},    // idle, nothing pending
        {30, 0.04, 0.04},  // idle, a routine wakes in 40 ms
        {30, 0.0, T},      // idle but something is due now
        {500, -3.0, T},    // overdue
    };
    for (const auto& c : cases)
        EXPECT_NEAR(IdleWait(c.quietFrames, c.untilDue, T), c.wait, 1e-9) << c.quietFrames << " " << c.untilDue;
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

TEST(FramePacerTest, AWindowLeftAloneTicksTwentyFourTimesASecondAndInputBringsTheFullRateBack) {
    const double T60 = 1.0 / 60, T24 = 1.0 / 24, T20 = 1.0 / 20;
    struct Case {
        double sinceActivity, period, expected;
    };
    const Case cases[] = {
        {0.0, T60, T60},    // just touched
        {2.9, T60, T60},    // a cascade may still be running
        {3.0, T60, T24},    // left alone
        {600.0, T60, T24},  // long alone: still 24, never slower (the idle mode does that)
        {10.0, T20, T20},   // a window capped below 24 keeps its own rate
        {0.0, T20, T20},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(RestingPeriod(c.sinceActivity, c.period), c.expected, 1e-12)
            << c.sinceActivity << " s alone at " << 1 / c.period << " fps";
}

}  // namespace
}  // namespace pondara
