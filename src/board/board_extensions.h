#pragma once
// The board's hooks into the game binary: the script commands `swap I J DIR` and `settle`, and
// the "board" section of --dump-state.
#include <string>

#include <nlohmann/json.hpp>

#include "level/enums.h"
#include "platform/math.h"

namespace pondara {

class Board;

// The script commands and the "board" dump section.
void RegisterBoardExtensions();

// Whether the board is at rest and waiting for the player, or the level has ended.
bool BoardSettled(const Board& board);

// The "board" section of the state dump.
nlohmann::json DumpBoard(Board& board);

// A finger dragging from one screen point to another over a few frames: press, moves, release.
// Call Step() once per frame before the engine ticks; it returns false once the finger is up.
class FingerDrag {
public:
    FingerDrag(Vec2 from, Vec2 to, int moveFrames = 4) : from_(from), to_(to), moveFrames_(moveFrames) {}
    bool Step();
    bool done() const { return frame_ > moveFrames_ + 1; }

private:
    Vec2 from_, to_;
    int moveFrames_;
    int frame_ = 0;
};

// The screen points of a drag of the piece at (i, j) one cell toward `direction`. False with a
// message when there is no board, camera or such cell, or the direction is NONE.
bool SwapGesturePoints(int i, int j, SWAP_DIRECTION direction, Vec2& from, Vec2& to, std::string& error);

}  // namespace pondara
