#pragma once
// One simulated playthrough: a level, a seed and a bot, start to finish.
#include "sim/run_result.h"

namespace pondara::sim {

// Plays the task's level with its bot on the real board until it is won or lost, checking the
// board's invariants after every move. Never throws; a failure is an outcome with its reason.
RunResult PlayRun(const RunTask& task);

}  // namespace pondara::sim
