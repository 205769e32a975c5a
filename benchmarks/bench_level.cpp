// Level data and progress: what a level load, a checker pass and a progress save cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/game_data.h"
#include "level/level_check.h"
#include "level/level_loader.h"
#include "level/progress_file.h"
#include "platform/application.h"
#include "platform/log.h"

namespace {

using namespace pondara;

std::string ShippedLevel(int n) {
    std::ifstream in(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels/" + std::to_string(n) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A level loaded again (a retry, the simulator's next run): its document was read before.
void BM_LoadLevel(benchmark::State& state) {
    std::string text = ShippedLevel(20);
    LevelLoader loader;
    for (auto _ : state) benchmark::DoNotOptimize(loader.LoadLevelFromText(text, "Levels/20"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadLevel);

// Reading a level document from its text: what a level's first load in a process costs.
void BM_ReadLevelDocument(benchmark::State& state) {
    std::string text = ShippedLevel(20);
    for (auto _ : state) {
        LevelDefinition out;
        TileNames names;
        std::string error;
        benchmark::DoNotOptimize(ParseLevelDocument(text, names, out, error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLevelDocument);

void BM_CheckLevel(benchmark::State& state) {
    std::string text = ShippedLevel(3);  // the longest tutorial simulation
    for (auto _ : state) benchmark::DoNotOptimize(CheckLevelDocument(text, 3));
}
BENCHMARK(BM_CheckLevel);

void BM_RandomCookie(benchmark::State& state) {
    LevelLoader loader;
    if (!loader.LoadLevelFromText(ShippedLevel(20), "Levels/20")) state.SkipWithError("level 20 does not load");
    for (auto _ : state) benchmark::DoNotOptimize(loader.RandomCookie());
}
BENCHMARK(BM_RandomCookie);

// One save: the whole record, written to a temporary file, flushed to disk and renamed.
void BM_SaveProgress(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "pondara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Application::SetPersistentDataPath(dir);
    Debug::SetEcho(false);
    GameData store;
    for (int level = 1; level <= state.range(0); ++level) store.SaveLevelStatistics(level, level * 1000, 3);
    for (auto _ : state) {
        store.playerCoin++;
        store.SaveGameData(store.PrepareGameData());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveProgress)->Arg(0)->Arg(83)->Unit(benchmark::kMicrosecond);

void BM_ReadProgress(benchmark::State& state) {
    GameData store;  // filled in memory only: nothing is written here
    for (int level = 1; level <= 83; ++level)
        store.levelStatistics.push_back({{"level_number", level}, {"level_score", level * 1000}, {"level_star", 3}});
    std::string bytes = ProgressFile::Wrap(store.PrepareGameData());
    for (auto _ : state) {
        GameData reader;
        std::string error;
        benchmark::DoNotOptimize(reader.ReadRecord(bytes, error));
    }
}
BENCHMARK(BM_ReadProgress);

}  // namespace
