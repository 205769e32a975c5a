// One headless frame (1/60 s, nothing to draw on) of each scene left alone by the player, and one
// layout pass of the level scene's interface: what the engine costs when nothing is asked of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "allocation_count.h"
#include "level/level_select.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/widgets/canvas.h"
#include "scenes/register.h"
#include "scenes/scenes.h"

namespace pondara {
namespace {

const char* const kScenes[] = {kSplashScene, kMainMenuScene, kMapScene, kPlayScene};

int CountObjects(GameObject& go) {
    int n = 1;
    for (size_t i = 0; i < go.children().size(); ++i) n += CountObjects(*go.children()[i]);
    return n;
}

int CountSceneObjects() {
    int n = 0;
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()})
        if (scene)
            for (size_t i = 0; i < scene->roots.size(); ++i) n += CountObjects(*scene->roots[i]);
    return n;
}

// A new player's game opened at one scene (level 1 for the level scene), past its first seconds.
struct OpenScene {
    std::string dir;
    bool ok = false;
    explicit OpenScene(const char* scene) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Debug::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "pondara-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
        Graphics::DestroyTarget();
        Graphics::SetHeadlessSize(720, 1280);
        Engine::Reset();
        Input::Reset();
        Application::SetPersistentDataPath(dir);
        Random::InitState(5);
        RegisterScenes();
        if (std::string(scene) == kPlayScene && !SelectLevel(1, "")) return;
        if (!SceneManager::LoadSceneNow(scene)) return;
        for (int i = 0; i < 300; ++i) Engine::Tick(1.0 / 60);
        ok = SceneManager::activeSceneName() == scene;
    }
    ~OpenScene() {
        Engine::Reset();
        PlayerPrefs::Close();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// Argument: the scene (0 splash, 1 aquarium, 2 map, 3 level).
void BM_SceneFrameAtRest(benchmark::State& state) {
    const char* name = kScenes[state.range(0)];
    OpenScene open(name);
    if (!open.ok) {
        state.SkipWithError("the scene did not open or did not stay open");
        return;
    }
    uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) Engine::Tick(1.0 / 60);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - allocationsBefore), benchmark::Counter::kAvgIterations);
    if (SceneManager::activeSceneName() != name) state.SkipWithError("the scene moved on by itself");
    state.SetLabel(std::string(name) + ", " + std::to_string(CountSceneObjects()) + " objects");
}
BENCHMARK(BM_SceneFrameAtRest)->ArgName("scene")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Every root canvas of the level scene fitted to the screen and its tree laid out once.
void BM_LevelInterfaceLayoutPass(benchmark::State& state) {
    OpenScene open(kPlayScene);
    if (!open.ok) {
        state.SkipWithError("the level scene did not open");
        return;
    }
    size_t canvases = Canvas::RootCanvases().size();
    for (auto _ : state) Canvas::FitAll();
    state.SetLabel(std::to_string(canvases) + " root canvases");
}
BENCHMARK(BM_LevelInterfaceLayoutPass)->Unit(benchmark::kMicrosecond);

// The same with every root canvas marked first: each tree laid out in full (what a change of the
// screen's shape costs, and what every frame cost before canvases were laid out only on change).
void BM_LevelInterfaceFullLayout(benchmark::State& state) {
    OpenScene open(kPlayScene);
    if (!open.ok) {
        state.SkipWithError("the level scene did not open");
        return;
    }
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    for (auto _ : state) {
        for (Canvas* c : canvases) c->MarkLayoutDirty();
        Canvas::FitAll();
    }
    state.SetLabel(std::to_string(canvases.size()) + " root canvases");
}
BENCHMARK(BM_LevelInterfaceFullLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pondara
