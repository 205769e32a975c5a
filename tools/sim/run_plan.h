#pragma once
// What the simulator plays: every level × bot × run, each with its own seed.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_options.h"

namespace pondara::sim {

struct RunTask {
    int index = 0;          // position in the plan; results are reported in this order
    int level = 0;          // shipped level number; 0 with a level file
    std::string levelFile;  // set instead of a level number
    std::string bot;
    int run = 0;  // 0-based run number within (level, bot)
    uint64_t seed = 0;
    ClockMode clock = ClockMode::Jump;
    double runLimitSeconds = 7200;
    bool traceHashes = false;
    // Taps the screen once the bonus auto-play begins, as an impatient player does (in-process
    // runs only; task lines do not carry it).
    bool tapInBonus = false;
};

// The seed of run `run` of level `level`. It does not depend on the bot, so every bot meets the
// same starting boards and the bots' numbers differ by their play, not by their luck.
uint64_t RunSeed(uint64_t baseSeed, int level, int run);

// Levels in the order given, then bots, then runs.
std::vector<RunTask> BuildPlan(const SimOptions& options);

}  // namespace pondara::sim
