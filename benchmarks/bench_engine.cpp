// The engine's cost per frame: a busy scene of sprites, tweens and routines, drawn off-screen with
// SDL's software renderer at the game's reference size (720 × 1280).
#include <benchmark/benchmark.h>

#include <string>

#include "level/draw_layers.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/register.h"
#include "platform/routine.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"

namespace pondara {
namespace {

constexpr int kSprites = 2000;
constexpr int kTweens = 500;
constexpr int kRoutines = 200;
constexpr double kFrame = 1.0 / 60;

const char* kPictures[] = {"Art/Fish/blue",   "Art/Fish/green", "Art/Fish/orange",
                           "Art/Fish/purple", "Art/Fish/red",   "Art/Fish/yellow"};

struct Ticker : Component {
    long counter = 0;
};

Routine EveryFrame(Ticker* t) {
    for (;;) {
        t->counter++;
        co_await NextFrame();
    }
}

Routine EveryTenth(Ticker* t) {
    for (;;) {
        t->counter++;
        co_await Wait(0.1);
    }
}

// 2,000 sprites of `sizeUnits` world units (100 px per unit) in a grid over the screen, 500 of
// them moving back and forth for ever, 200 routines waking every frame or every 0.1 s.
void BuildScene(float sizeUnits, bool moving) {
    Engine::Reset();
    RegisterPlatform();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    GameObject* root = GameObject::Create("Sprites");
    const int columns = 40;
    for (int i = 0; i < kSprites; ++i) {
        GameObject* go = GameObject::Create("S" + std::to_string(i), &root->transform());
        float x = -3.4f + (i % columns) * (6.8f / columns);
        float y = 6.2f - (i / columns) * (12.4f / (kSprites / columns));
        go->transform().localPosition = {x, y, 0};
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprites::Load(kPictures[i % 6]);
        sr->size = {sizeUnits, sizeUnits};
        sr->sortingLayer = Layers::Item;
        sr->sortingOrder = i % 3;
        if (moving && i < kTweens)
            Tweens::Move(go, {x + 0.3f, y - 0.2f, 0}, 1.f + (i % 7) * 0.1f)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
    }
    auto* ticker = root->AddComponent<Ticker>();
    for (int i = 0; i < kRoutines; ++i) ticker->StartCoroutine(i % 2 ? EveryFrame(ticker) : EveryTenth(ticker));
    // Warm up: pictures rasterised, caches filled.
    for (int i = 0; i < 10; ++i) Engine::Tick(kFrame);
}

// Argument: sprite size in pixels (30 ≈ a particle or an icon, 86 ≈ a board piece).
void BM_EngineFrameSoftwareRenderer(benchmark::State& state) {
    if (!Graphics::CreateHeadless(720, 1280)) state.SkipWithError("no off-screen surface");
    BuildScene(static_cast<float>(state.range(0)) / 100.f, true);
    auto drawnBefore = Graphics::Stats().framesDrawn;
    for (auto _ : state) Engine::Tick(kFrame);
    state.counters["drawn_share"] = double(Graphics::Stats().framesDrawn - drawnBefore) / double(state.iterations());
    state.counters["commands"] = Graphics::Stats().lastCommandCount;
    Engine::Reset();
    Graphics::DestroyTarget();
}
BENCHMARK(BM_EngineFrameSoftwareRenderer)->Arg(30)->Arg(86)->Unit(benchmark::kMillisecond);

// The same scene with nothing drawn (bots, the simulator).
void BM_EngineFrameNoDrawing(benchmark::State& state) {
    Graphics::DestroyTarget();
    BuildScene(0.3f, true);
    for (auto _ : state) Engine::Tick(kFrame);
    Engine::Reset();
}
BENCHMARK(BM_EngineFrameNoDrawing)->Unit(benchmark::kMillisecond);

// A still scene: the draw list is built and hashed, but nothing is drawn again.
void BM_EngineFrameIdle(benchmark::State& state) {
    if (!Graphics::CreateHeadless(720, 1280)) state.SkipWithError("no off-screen surface");
    BuildScene(0.3f, false);
    for (auto _ : state) Engine::Tick(kFrame);
    Engine::Reset();
    Graphics::DestroyTarget();
}
BENCHMARK(BM_EngineFrameIdle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pondara
