// CPU per frame of the aquarium with everything bought (6 koi, 6 seaweeds, 6 shells), headless:
// the game logic and physics alone, and with the software renderer drawing every frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "aquarium/constant_data.h"
#include "aquarium/fish_koi.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/graphics.h"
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

}  // namespace
}  // namespace pondara
