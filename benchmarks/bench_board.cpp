// The board: CPU time to resolve one turn on a full 9 x 9 board, from the finger's swap until the
// board waits for the player again, headless at 60 frames a second (no drawing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/board.h"
#include "board/board_extensions.h"
#include "level/level_select.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "scenes/register.h"
#include "scenes/scenes.h"

namespace {

using namespace pondara;

constexpr double kFrame = 1.0 / 60.0;

std::string BenchLevel() { return std::string(PONDARA_DEFAULT_DATA_DIR) + "/../tests/fixtures/board/bench_nine.json"; }

// Ticks until the board waits for the player; the number of frames it took (-1: it never did).
long long TickUntilSettled(Board& board, double limitSeconds) {
    long long frames = 0;
    for (double t = 0; t < limitSeconds; t += kFrame) {
        if (BoardSettled(board)) return frames;
        Engine::Tick(kFrame);
        ++frames;
    }
    return -1;
}

void BM_BoardTurn(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "pondara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Debug::SetEcho(false);
    Application::SetPersistentDataPath(dir);
    long long frames = 0, turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        Input::Reset();
        Debug::ClearLines();
        RegisterScenes();
        Random::InitState(static_cast<uint64_t>(state.range(0)));
        bool selected = SelectLevel(0, BenchLevel());
        SceneManager::LoadSceneNow(kPlayScene);
        Board* board = Board::Find();
        if (!selected || !board || TickUntilSettled(*board, 10) < 0) {
            state.SkipWithError("the bench level did not start");
            break;
        }
        Vec2 from, to;
        std::string error;
        if (!SwapGesturePoints(3, 2, SWAP_DIRECTION::TOP, from, to, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();

        FingerDrag finger(from, to);
        long long turnFrames = 0;
        while (finger.Step()) {
            Engine::Tick(kFrame);
            ++turnFrames;
        }
        long long rest = TickUntilSettled(*board, 60);
        if (rest < 0 || board->moveLeft != 19) {
            state.SkipWithError("the turn did not resolve");
            break;
        }
        frames += turnFrames + rest;
        ++turns;
    }
    if (turns > 0) {
        state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(turns);
        state.counters["game_s"] = static_cast<double>(frames) / static_cast<double>(turns) * kFrame;
    }
    Engine::Reset();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
// The argument is the seed: it fixes the refill and so the cascades of the turn.
BENCHMARK(BM_BoardTurn)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
