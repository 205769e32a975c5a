#pragma once
// A player's finger on the virtual clock: a tap, and a swap by dragging a piece.
#include <gtest/gtest.h>

#include <string>

#include "board/board_extensions.h"
#include "platform/input.h"
#include "support/virtual_clock.h"

namespace pondara::test {

// Down for a frame, up for a frame, at a screen point.
inline void FingerTap(Vec2 at) {
    Input::PointerDown(at);
    Tick();
    Input::PointerUp(at);
    Tick();
}

// A drag of the piece at (i, j) one cell toward `direction`, frame by frame.
inline void FingerSwap(int i, int j, SWAP_DIRECTION direction) {
    Vec2 from, to;
    std::string error;
    ASSERT_TRUE(SwapGesturePoints(i, j, direction, from, to, error)) << error;
    FingerDrag finger(from, to);
    while (finger.Step()) Tick();
}

}  // namespace pondara::test
