// Cost of the interface layer per frame: layout of every canvas, collection and submission of
// its elements, and the hit test a press makes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/register.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"

namespace pondara {
namespace {

// A busy screen: `panels` panels of one image, one label and two buttons each (4 elements).
void BuildScreen(int panels) {
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, so each build starts by resetting the engine and input instead of adding to
    // the last screen.
    Engine::Reset();
    Input::Reset();
    RegisterPlatform();
    GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 6.4f;
    GameObject* canvas = Ui::CreateCanvas("Canvas");
    auto solid = Sprite::Solid(Color::Rgb(40, 120, 200));
    for (int i = 0; i < panels; ++i) {
        // Five columns and nine rows, 140 units apart and centred on the canvas: panel 7 is column
        // 2, row 1, at (0, -420). After 45 panels the grid starts over, so of 100 panels the last
        // ten lie third in their cells.
        float x = float(i % 5) * 140 - 280, y = float(i / 5 % 9) * 140 - 560;
        Image* panel = Ui::CreateImage("Panel" + std::to_string(i), &canvas->transform(), solid, {130, 130}, {x, y});
        Ui::CreateText("Label", &panel->transform(), std::to_string(i + 1), 32, {120, 40}, {0, 40});
        Ui::CreateButton("Buy", &panel->transform(), "", {50, 40}, {-30, -40});
        Ui::CreateButton("Info", &panel->transform(), "", {50, 40}, {30, -40});
    }
}

void BM_UiFrameNoTarget(benchmark::State& state) {
    // The final 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Graphics::DestroyTarget();
    // With no target to draw on, the canvas still needs a screen size to be fitted to.
    Graphics::SetHeadlessSize(720, 1280);
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) Engine::Tick(1.0 / 60);
    state.SetLabel(std::to_string(state.range(0) * 4) + " elements, layout + submission, nothing drawn");
    Engine::Reset();
}
BENCHMARK(BM_UiFrameNoTarget)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiFrameSoftwareRenderer(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SkipWithError does not leave the function: the timed loop then runs no iterations, and the
    // cleanup after it still happens.
    if (!Graphics::CreateHeadless(720, 1280)) state.SkipWithError("no off-screen surface");
    BuildScreen(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Nothing on this screen changes between frames, so without this the later ticks would not
        // repaint it in full.
        Graphics::ForceRedraw();
        Engine::Tick(1.0 / 60);
    }
    state.SetLabel(std::to_string(state.range(0) * 4) + " elements drawn every frame (720x1280 software)");
    Graphics::DestroyTarget();
    Engine::Reset();
}
BENCHMARK(BM_UiFrameSoftwareRenderer)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest(benchmark::State& state) {
    Graphics::DestroyTarget();
    Graphics::SetHeadlessSize(720, 1280);
    BuildScreen(static_cast<int>(state.range(0)));
    // One untimed frame, so that the new canvas is laid out before its elements are searched.
    Engine::Tick(1.0 / 60);
    // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping the work that
    // makes it.
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::RaycastUI({100, 700}));
    state.SetLabel(std::to_string(state.range(0) * 4) + " elements");
    Engine::Reset();
}
BENCHMARK(BM_UiHitTest)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pondara
