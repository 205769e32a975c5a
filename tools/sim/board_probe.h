#pragma once
// Read-only looks at the live board for the simulator: a hash of what a player can see, the
// invariants that must hold whenever the board rests, and the swaps a bot may try.
#include <cstdint>
#include <string>
#include <vector>

#include "board/board_grid.h"
#include "level/enums.h"

namespace pondara {
class Board;
}  // namespace pondara

namespace pondara::sim {

// Layers of every cell, every piece's kind and colour, moves, score and targets.
uint64_t BoardHash(const Board& board);

// The four counters must never go below zero, at any frame.
std::string CheckCounters(const Board& board);

// What must hold whenever the board rests (waiting for the player, or after the level ended and
// everything stopped): counters at 0, every resting piece's cell holds it and it names that
// cell, nothing rests in a cell without a floor, no piece is left mid-swap (the simulator has
// lifted its finger by then), targets and moves not negative. "" when all hold, else the first
// broken one.
std::string CheckRestingBoard(const Board& board);

// A swap as a player makes it: the piece at (i, j) dragged one cell toward `direction`.
struct Swap {
    int i = 0, j = 0;
    SWAP_DIRECTION direction = SWAP_DIRECTION::NONE;
    int toI() const;
    int toJ() const;
    bool operator==(const Swap& o) const { return i == o.i && j == o.j && direction == o.direction; }
};
std::string ToString(const Swap& swap);

// Every swap of two neighbouring movable pieces, each pair once (RIGHT and BOTTOM only).
std::vector<Swap> NeighbourSwaps(const BoardGrid& grid);
std::vector<Swap> NeighbourSwaps(const Board& board);

// What the first pass of a swap would do, found with the board's own match search on a copy of
// the grid with the two pieces exchanged. The refill is not looked at: it is not known before it
// happens.
struct SwapPreview {
    bool makesRun = false;          // a run of three or more through one of the two cells
    bool combination = false;       // two special pieces, or a rainbow with a cookie or special
    std::vector<GridCell> cleared;  // pieces of every run on the board after the exchange
    std::vector<int> clearedCells;  // the cells they stand in after the exchange (parallel)
    int longestRun = 0;
    bool accepted() const { return makesRun || combination; }
};
SwapPreview PreviewSwap(const BoardGrid& grid, const Swap& swap);
SwapPreview PreviewSwap(const Board& board, const Swap& swap);

// Previews of many swaps of one grid on one copy of it (each swap exchanged and put back), so a
// look at every swap of a board copies the board once.
class SwapLook {
public:
    explicit SwapLook(const BoardGrid& grid);
    SwapPreview Preview(const Swap& swap);
    // The same into `out`, whose lists keep their room from one swap to the next.
    void Preview(const Swap& swap, SwapPreview& out);
    // Preview(swap).accepted(), without listing what it would clear.
    bool Accepts(const Swap& swap);

private:
    // Whether the row or the column line of cell k's colour through it is three or more long.
    bool MakesRunAt(int k) const;
    // Appends the line of cell k's colour through it, along its row or its column.
    void AppendLine(int k, bool row, std::vector<int>& out) const;
    // Into runs_: the runs through a or c, where every run goes through one of them.
    void RunsAround(int a, int c);

    BoardGrid trial_;
    // Per cell of trial_ the colour it joins runs with, or kOut.
    std::vector<int> key_;
    bool calm_ = false;  // no run stands before a swap
    RunList runs_;
    std::vector<int> around_, run_;  // scratch of RunsAround
};

}  // namespace pondara::sim
