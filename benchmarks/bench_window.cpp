// The window's drawing path: one 1/60 s frame of a level in a 540 x 960 window drawn by SDL's
// software renderer and shown (SDL's dummy video driver stands in for the desktop, so what is
// timed is the game's own work: collecting, sorting, choosing textures, blitting the changed
// regions, and copying them to the window surface). At rest, or played by the greedy bot with
// every frame of its moves and cascades timed, as a player's window runs them.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "board/board.h"
#include "board/board_extensions.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "sim/bots.h"
#include "sim/playthrough.h"
#include "sim/session.h"

namespace {

using namespace pondara;
using namespace pondara::sim;

// A window of the dummy video driver: SDL gives it a framebuffer surface like a desktop window's.
struct DummyWindow {
    SDL_Window* window = nullptr;
    DummyWindow(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    }
    ~DummyWindow() {
        Graphics::DestroyTarget();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// A frame, in seconds. Out of line, so that a profiler can collect only inside it
// (valgrind --collect-atstart=no --toggle-collect='*TimedFrame*').
[[gnu::noinline]] double TimedFrame() {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Tick(kFrameSeconds);
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Arguments: played (0: the level left alone, its board waiting for a move; 1: the greedy bot
// plays it). Counters: frames drawn (not skipped as unchanged) per timed frame, the share of the
// window drawn again, allocations, and the world poses that moved.
void BM_LevelFrameInWindow(benchmark::State& state) {
    std::string error;
    if (!PrepareProcess(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bool played = state.range(0) != 0;
    DummyWindow window(540, 960);
    if (!window.window) {
        state.SkipWithError("no window from SDL's dummy video driver");
        return;
    }
    GameSession game;
    GameSession::Setup setup;
    setup.level = 2;
    setup.seed = 7;
    auto bot = MakeBot("greedy", setup.seed);
    std::vector<Swap> history, refused;
    auto restart = [&] {
        Graphics::DestroyTarget();
        history.clear();
        refused.clear();
        if (!game.Start(setup, error)) return false;
        if (!Graphics::AttachWindow(window.window, &error)) return false;
        // Past the level's opening (its banner and the board's first fall).
        for (int i = 0; i < 300; ++i) Engine::Tick(kFrameSeconds);
        return true;
    };
    if (!restart()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Untimed: the bot's next move found (a restart when the level is over).
    std::vector<FingerDrag> pending;
    auto nextMove = [&]() -> bool {
        Board* b = game.board();
        if (!b) return false;
        if (b->levelEnded() || b->moveLeft <= 0) return restart();
        if (b->state != GAME_STATE::WAITING_USER_SWAP || b->lockSwap || !b->IsIdle()) return true;
        BotTurn turn{game, history, refused, 0};
        auto s = bot->Choose(turn);
        Vec2 from, to;
        if (!s || !SwapGesturePoints(s->i, s->j, s->direction, from, to, error)) return false;
        history.push_back(*s);
        pending.emplace_back(from, to);
        return true;
    };
    int64_t drawnBefore = Graphics::Stats().framesDrawn;
    uint64_t allocationsBefore = bench::AllocationCount();
    uint64_t untimedAllocations = 0;
    double posesComputed = 0, poseNodes = 0, dirtyPixels = 0;
    for (auto _ : state) {
        if (played && pending.empty()) {
            uint64_t a = bench::AllocationCount();
            if (!nextMove()) {
                state.SkipWithError(error.empty() ? "the bot found no move" : error.c_str());
                return;
            }
            untimedAllocations += bench::AllocationCount() - a;
        }
        if (!pending.empty() && !pending.back().Step()) pending.clear();
        int64_t drawn = Graphics::Stats().framesDrawn;
        state.SetIterationTime(TimedFrame());
        if (Graphics::Stats().framesDrawn != drawn) dirtyPixels += static_cast<double>(Graphics::Stats().lastDirtyArea);
        posesComputed += Graphics::Stats().posesComputed;
        poseNodes += Graphics::Stats().poseNodes;
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["drawn_share"] = static_cast<double>(Graphics::Stats().framesDrawn - drawnBefore) / frames;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore - untimedAllocations) / frames;
    // Pixels drawn again per timed frame, as a share of the window.
    state.counters["dirty_share"] = dirtyPixels / frames / (540.0 * 960.0);
    state.counters["commands"] = Graphics::Stats().lastCommandCount;
    // How much of the world moves in a frame: world poses computed again, of those kept.
    state.counters["poses_moved"] = posesComputed / frames;
    state.counters["poses_kept"] = poseNodes / frames;
}
BENCHMARK(BM_LevelFrameInWindow)
    ->ArgName("played")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
