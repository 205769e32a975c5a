// The board's grid functions on copies: the match search, a bot's look at every swap, the hint
// and the drop plan, on a 9 x 9 board of five colours with no run standing (as the board rests).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/board_grid.h"

namespace {

using namespace pondara;

BoardGrid RestingNine(uint32_t seed) {
    BoardGrid g(9, 9);
    std::mt19937 pick(seed);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            GridCell& c = g[g.Index(i, j)];
            for (;;) {
                c.color = static_cast<int>(pick() % 5) + 1;
                bool row = j >= 2 && g[g.Index(i, j - 1)].color == c.color && g[g.Index(i, j - 2)].color == c.color;
                bool column = i >= 2 && g[g.Index(i - 1, j)].color == c.color && g[g.Index(i - 2, j)].color == c.color;
                if (!row && !column) break;
            }
            c.piece = true;
            c.type = PlainCookieOfColor(c.color);
        }
    return g;
}

// The search the turn cycle makes after every fall, on a board where nothing matches.
void BM_GridMatchSearch(benchmark::State& state) {
    BoardGrid g = RestingNine(1);
    RunList runs;
    for (auto _ : state) {
        FindRuns(g, FIND_DIRECTION::NONE, 3, runs);
        benchmark::DoNotOptimize(runs.size());
    }
}
BENCHMARK(BM_GridMatchSearch)->Unit(benchmark::kNanosecond);

// What a bot does for one move: every neighbour swap tried on a copy, and the runs of those
// that make one.
void BM_GridEverySwap(benchmark::State& state) {
    BoardGrid g = RestingNine(2);
    BoardGrid copy;
    RunList runs;
    long long swaps = 0, valid = 0;
    for (auto _ : state) {
        for (const GridSwap& s : NeighbourPairs(g)) {
            ++swaps;
            if (!SwapMakesRun(g, s.from, s.to)) continue;
            ++valid;
            copy = g;
            copy.Exchange(s.from, s.to);
            FindRuns(copy, FIND_DIRECTION::NONE, 3, runs);
            benchmark::DoNotOptimize(runs.size());
        }
    }
    state.counters["swaps"] = benchmark::Counter(static_cast<double>(swaps), benchmark::Counter::kAvgIterations);
    state.counters["valid"] = benchmark::Counter(static_cast<double>(valid), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GridEverySwap)->Unit(benchmark::kMicrosecond);

// The hint the board shows while it waits (five colours in a fixed order).
void BM_GridHint(benchmark::State& state) {
    BoardGrid g = RestingNine(3);
    const std::vector<int> colors = {4, 2, 5, 1, 3};
    std::vector<int> cells;
    for (auto _ : state) {
        bool found = HintByRainbow(g, cells) || HintByBreaker(g, cells) || HintByColor(g, colors, cells);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GridHint)->Unit(benchmark::kNanosecond);

// The fall after the bottom three rows were cleared.
void BM_GridDropPlan(benchmark::State& state) {
    BoardGrid g = RestingNine(4);
    for (int k = g.Index(6, 0); k < g.size(); ++k) g[k] = GridCell{true, TILE_TYPE::LIGHT_TILE};
    for (auto _ : state) {
        DropPlan plan = PlanDrop(g);
        benchmark::DoNotOptimize(plan.falls.size());
    }
}
BENCHMARK(BM_GridDropPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
