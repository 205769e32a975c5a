/*
 * Expands the options into a flat list of tasks and derives a seed for each from the base seed,
 * the level and the run number, so the same options give the same plan.
 */
#include "sim/run_plan.h"

namespace pondara::sim {

namespace {
// Each step can be undone, so different inputs never give the same output. For one base seed and
// level, different runs therefore get different seeds.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

uint64_t RunSeed(uint64_t baseSeed, int level, int run) {
    uint64_t h = Mix(baseSeed);
    h = Mix(h ^ static_cast<uint64_t>(static_cast<uint32_t>(level)));
    h = Mix(h ^ (static_cast<uint64_t>(static_cast<uint32_t>(run)) << 20));
    return h;
}

std::vector<RunTask> BuildPlan(const SimOptions& o) {
    std::vector<RunTask> plan;
    // A level file replaces the level list; the single 0 makes the loop below run once.
    std::vector<int> levels = o.levelFile.empty() ? o.levels : std::vector<int>{0};
    for (int level : levels)
        for (const auto& bot : o.bots)
            for (int run = 0; run < (o.replaySeed ? 1 : o.runs); ++run) {
                RunTask t;
                t.index = static_cast<int>(plan.size());
                t.level = level;
                t.levelFile = o.levelFile;
                t.bot = bot;
                t.run = run;
                // A replay seed is used as it stands, without mixing, and the loop then plans one
                // run per level and bot.
                t.seed = o.replaySeed ? *o.replaySeed : RunSeed(o.seed, level, run);
                t.clock = o.clock;
                t.runLimitSeconds = o.runLimitSeconds;
                t.traceHashes = o.traceHashes;
                plan.push_back(std::move(t));
            }
    return plan;
}

}  // namespace pondara::sim
