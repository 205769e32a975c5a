// CPU per frame of the aquarium with everything bought (6 koi, 6 seaweeds, 6 shells), headless:
// the game logic and physics alone, and with the software renderer drawing every frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "aquarium/constant_data.h"
#include "aquarium/fish_koi.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "scenes/register.h"
#include "scenes/scenes.h"

namespace pondara {
namespace {

struct FullTank {
    std::string dir;
    FullTank() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string pattern = (std::filesystem::temp_directory_path() / "pondara-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        Engine::Reset();
        SceneManager::Reset();
        Input::Reset();
        Application::SetPersistentDataPath(dir);
        Random::InitState(5);
        RegisterScenes();
        PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
        PlayerPrefs::SetString(ConstantData::SAVEBUYFISH_HOCA, "fish1|fish2|fish3|fish4|fish5|fish6");
        PlayerPrefs::SetString(ConstantData::SAVEBUYRONG_HOCA, "rong1|rong2|rong3|rong4|rong5|rong6");
        PlayerPrefs::SetString(ConstantData::SAVEBUYOC_HOCA, "oc1|oc2|oc3|oc4|oc5|oc6");
        SceneManager::LoadSceneNow(kMainMenuScene);
        // Past the first frames' picture loading and into steady swimming.
        for (int i = 0; i < 120; ++i) Engine::Tick(1.0 / 60);
    }
    ~FullTank() {
        Engine::Reset();
        SceneManager::Reset();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_AquariumFrameNoDrawing(benchmark::State& state) {
    Graphics::DestroyTarget();
    Graphics::SetHeadlessSize(720, 1280);
    FullTank tank;
    for (auto _ : state) Engine::Tick(1.0 / 60);
    state.SetLabel(std::to_string(GameObject::FindObjectsOfType<FishKoiPointMove>().size()) +
                   " koi, 6 seaweeds, 6 shells; logic, physics, particles, interface layout");
}
BENCHMARK(BM_AquariumFrameNoDrawing)->Unit(benchmark::kMicrosecond);

void BM_AquariumFrameSoftwareRenderer(benchmark::State& state) {
    if (!Graphics::CreateHeadless(720, 1280)) state.SkipWithError("no off-screen surface");
    {
        FullTank tank;
        for (auto _ : state) {
            Graphics::ForceRedraw();
            Engine::Tick(1.0 / 60);
        }
        state.SetLabel("the same, drawn every frame at 720x1280 in software");
    }
    Graphics::DestroyTarget();
}
BENCHMARK(BM_AquariumFrameSoftwareRenderer)->Unit(benchmark::kMicrosecond);

// A player tapping four times a second: six fish called each time and a fountain per tap, each
// living its 10 s, so about forty fountains stand in the tank once it has settled.
void BM_AquariumFrameTappedFourTimesASecond(benchmark::State& state) {
    Graphics::DestroyTarget();
    Graphics::SetHeadlessSize(720, 1280);
    FullTank tank;
    int frame = 0;
    auto step = [&] {
        int phase = frame++ % 15;
        Vec2 at{200.f + float(frame % 7) * 50, 500.f + float(frame % 5) * 60};
        if (phase == 0) Input::PointerDown(at);
        if (phase == 1) Input::PointerUp(at);
        Engine::Tick(1.0 / 60);
    };
    for (int i = 0; i < 60 * 11; ++i) step();  // settle: the first fountains have come and gone
    for (auto _ : state) step();
    state.SetLabel("about 40 fountains alive");
}
BENCHMARK(BM_AquariumFrameTappedFourTimesASecond)->Unit(benchmark::kMicrosecond);

// One turned copy of a koi-sized picture (96 × 58, half of it transparent) made: what a swimming
// koi pays each time it reaches an angle, width and mirror it has no copy of. Arg 0: the copies'
// own turning; arg 1: SDL's renderer turning it into a target, as copies were made before.
void BM_TurnedCopyOfAKoiSizedPicture(benchmark::State& state) {
    if (!Graphics::CreateHeadless(200, 200)) state.SkipWithError("no off-screen surface");
    SDL_Renderer* r = Graphics::Renderer();
    const int w = 96, h = 58;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                dx * dx + dy * dy < 1 ? 0xFF000000u | Uint32(x * 2) << 16 | Uint32(y * 4) << 8 | 0x80u : 0;
        }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    GraphicsInternal::TextureRef pic{t, w, h, GraphicsInternal::NextTextureSerial(), false};
    GraphicsInternal::SetTurnedTextureBudget(1);  // keeps only the newest: every angle is new
    bool sdl = state.range(0) == 1;
    SDL_Texture* box = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 116, 100);
    int angle = 0;
    for (auto _ : state) {
        angle = (angle + 7) % 360;
        if (!sdl) {
            benchmark::DoNotOptimize(GraphicsInternal::TurnedPicture(r, pic, w, h, float(angle), angle % 2 == 1));
            continue;
        }
        SDL_SetRenderTarget(r, box);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Rect dst{10, 21, w, h};
        SDL_RenderCopyEx(r, t, nullptr, &dst, angle, nullptr, angle % 2 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderFlush(r);
    }
    state.SetLabel(sdl ? "SDL's renderer turning it" : "turned by the copies' own code");
    SDL_DestroyTexture(box);
    GraphicsInternal::ReleaseTurnedTextures();
    GraphicsInternal::SetTurnedTextureBudget(24u << 20);
    SDL_DestroyTexture(t);
    Graphics::DestroyTarget();
}
BENCHMARK(BM_TurnedCopyOfAKoiSizedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pondara
