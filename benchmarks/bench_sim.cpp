// The simulator as a performance harness: whole playthroughs per second with the bots, on the
// jumping clock and on the 60 fps clock, and the cost of one drawn frame of the level scene
// during a cascade (software renderer, headless). Peak memory is reported as a counter.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <chrono>
#include <cstdlib>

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

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

bool Prepared() {
    static bool ok = [] {
        std::string error;
        bool prepared = PrepareProcess(error);
        std::atexit(CleanUpProcess);
        return prepared;
    }();
    return ok;
}

// Arguments: bot (0 random, 1 greedy, 2 lookahead), clock (0 jump, 1 frames). Each iteration is
// one whole playthrough; levels 1 to 20 take turns, each with its own seed.
void BM_Playthrough(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("can not prepare the process");
        return;
    }
    static const char* kBots[] = {"random", "greedy", "lookahead"};
    RunTask task;
    task.bot = kBots[state.range(0)];
    task.clock = state.range(1) == 0 ? ClockMode::Jump : ClockMode::Frames;
    ClockStats before = Clock();
    uint64_t allocationsBefore = bench::AllocationCount();
    int64_t n = 0, wins = 0, failures = 0;
    double gameSeconds = 0, frames = 0;
    for (auto _ : state) {
        task.level = static_cast<int>(n % 20) + 1;
        task.seed = static_cast<uint64_t>(1000 + n);
        RunResult r = PlayRun(task);
        wins += r.won();
        failures += r.failed();
        gameSeconds += r.gameSeconds;
        frames += static_cast<double>(r.frames);
        ++n;
    }
    state.SetItemsProcessed(n);
    state.counters["win_rate"] = n ? static_cast<double>(wins) / static_cast<double>(n) : 0;
    state.counters["failed"] = static_cast<double>(failures);
    state.counters["game_s_per_run"] = n ? gameSeconds / static_cast<double>(n) : 0;
    state.counters["ticks_per_run"] = n ? frames / static_cast<double>(n) : 0;
    double ticks = static_cast<double>((Clock().frameTicks - before.frameTicks) + (Clock().jumps - before.jumps) +
                                       (Clock().idleJumps - before.idleJumps));
    if (frames > 0)
        state.counters["allocs_per_tick"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames;
    if (ticks > 0) state.counters["reshaped_share"] = static_cast<double>(Clock().reshaped - before.reshaped) / ticks;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_Playthrough)->ArgNames({"bot", "frames"})->Args({1, 0})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Playthrough)->ArgNames({"bot", "frames"})->Args({0, 0})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Playthrough)->ArgNames({"bot", "frames"})->Args({1, 1})->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Playthrough)->ArgNames({"bot", "frames"})->Args({2, 0})->Iterations(20)->Unit(benchmark::kMillisecond);

// One 1/60 s frame of the level scene drawn by the software renderer into an off-screen surface,
// timed only while pieces are being destroyed or falling (the frame draws what changed, as the
// game does). Between cascades the greedy bot's move is made untimed.
void BM_CascadeFrameDrawn(benchmark::State& state) {
    if (!Prepared()) {
        state.SkipWithError("can not prepare the process");
        return;
    }
    GameSession game;
    GameSession::Setup setup;
    setup.level = static_cast<int>(state.range(0));
    setup.seed = 77;
    std::string error;
    auto bot = MakeBot("greedy", setup.seed);
    std::vector<Swap> history, refused;
    auto restart = [&] {
        Graphics::DestroyTarget();
        history.clear();
        refused.clear();
        if (!game.Start(setup, error)) return false;
        return Graphics::CreateHeadless(720, 1280);
    };
    if (!restart()) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto inCascade = [&] {
        Board* b = game.board();
        return b && (b->destroyingItems > 0 || b->droppingItems > 0);
    };
    for (auto _ : state) {
        // Untimed: bring the board to a frame inside a cascade.
        int guard = 0;
        while (!inCascade()) {
            if (++guard > 100000 || !game.board()) {
                state.SkipWithError("no cascade reached");
                return;
            }
            Board* b = game.board();
            if (b->levelEnded() || b->moveLeft <= 0) {
                if (!restart()) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                continue;
            }
            if (b->state == GAME_STATE::WAITING_USER_SWAP && !b->lockSwap && b->IsIdle()) {
                BotTurn turn{game, history, refused, 0};
                auto s = bot->Choose(turn);
                if (!s) {
                    state.SkipWithError("the bot found no move");
                    return;
                }
                // The drag itself, frame by frame, then on until the pieces start to go.
                Vec2 from, to;
                if (!SwapGesturePoints(s->i, s->j, s->direction, from, to, error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                FingerDrag finger(from, to);
                while (finger.Step()) Engine::Tick(kFrameSeconds);
                history.push_back(*s);
            } else {
                Engine::Tick(kFrameSeconds);
            }
        }
        if (state.range(1)) Graphics::ForceRedraw();
        auto t0 = std::chrono::steady_clock::now();
        Engine::Tick(kFrameSeconds);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    Graphics::DestroyTarget();
    state.counters["peak_MB"] = PeakMegabytes();
}
// Arguments: level, and 1 to redraw the whole screen every frame instead of what changed.
BENCHMARK(BM_CascadeFrameDrawn)
    ->ArgNames({"level", "full"})
    ->Args({1, 0})
    ->Args({12, 0})
    ->Args({12, 1})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
