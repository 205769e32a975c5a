#pragma once
// A finger drag of the piece at (i, j) one cell toward `direction`, frame by frame on the
// virtual clock: the way a player swaps.
#include <gtest/gtest.h>

#include <string>

#include "board/board_extensions.h"
#include "support/virtual_clock.h"

namespace pondara::test {

inline void FingerSwap(int i, int j, SWAP_DIRECTION direction) {
    Vec2 from, to;
    std::string error;
    ASSERT_TRUE(SwapGesturePoints(i, j, direction, from, to, error)) << error;
    FingerDrag finger(from, to);
    while (finger.Step()) Tick();
}

}  // namespace pondara::test
