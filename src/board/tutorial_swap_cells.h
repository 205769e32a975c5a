#pragma once
// The one swap a tutorial step allows, as both of its cells: the piece in `cellA` dragged toward
// `dirA`, or its neighbour `cellB` dragged back toward `dirB`. The swap input refuses any other
// swap on those steps; the tutorial pictures leave exactly these two cells open.
#include <optional>

#include "level/enums.h"

namespace pondara {

struct TaughtSwap {
    int cellA;
    SWAP_DIRECTION dirA;
    int cellB;
    SWAP_DIRECTION dirB;
};

// The swap taught at this level and step on a board `columns` wide; none when any swap goes.
std::optional<TaughtSwap> FindTaughtSwap(int level, int step, int columns);

}  // namespace pondara
