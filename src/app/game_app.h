#pragma once
#include "app/options.h"

namespace pondara {

// Sets everything up from the command line, runs the game until it ends, and returns the exit
// status (0 fine, 1 a failure at run time, 2 bad input such as a broken script).
int RunGame(const Options& options);

}  // namespace pondara
