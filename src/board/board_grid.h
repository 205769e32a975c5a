#pragma once
// The board's cells as a plain value: per cell its floor, waffle and cage layers and the kind,
// colour and state of its piece, in one flat row-major array. Copies are cheap, so bots and
// benchmarks try swaps on copies; the live board asks the same functions for its runs and hints.
#include <cstdint>
#include <utility>
#include <vector>

#include "level/enums.h"

namespace pondara {

class Board;

struct GridCell {
    bool exists = false;  // the board has a cell here
    TILE_TYPE tile = TILE_TYPE::NONE;
    WAFFLE_TYPE waffle = WAFFLE_TYPE::NONE;
    CAGE_TYPE cage = CAGE_TYPE::NONE;
    bool piece = false;  // a piece stands here
    ITEM_TYPE type = ITEM_TYPE::NONE;
    ITEM_TYPE next = ITEM_TYPE::NONE;
    int32_t color = 0;
    // Being destroyed, or a piece that lost its cell: either way it joins no run.
    bool destroying = false;
};

class BoardGrid {
public:
    BoardGrid() = default;
    // An empty grid of cells that all exist with a light floor (for pictures in tests and tools).
    BoardGrid(int rows, int columns);
    // The live board as it stands now.
    static BoardGrid Of(const Board& board);
    // The same into this grid, keeping its storage.
    void Read(const Board& board);
    // Cell `k` of the live board again (after a change there), the rest kept.
    void ReadCell(const Board& board, int k);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int size() const { return rows_ * columns_; }
    int Index(int i, int j) const { return i * columns_ + j; }
    int Row(int index) const { return index / columns_; }
    int Column(int index) const { return index % columns_; }
    // The index of (i, j), or -1 outside the board or where it has no cell.
    int At(int i, int j) const {
        if (i < 0 || j < 0 || i >= rows_ || j >= columns_) return -1;
        int k = Index(i, j);
        return cells_[static_cast<size_t>(k)].exists ? k : -1;
    }
    const GridCell& operator[](int index) const { return cells_[static_cast<size_t>(index)]; }
    GridCell& operator[](int index) { return cells_[static_cast<size_t>(index)]; }

    // ---- what the board's rules ask of a cell (index from At, never -1)
    bool HasPiece(int k) const { return (*this)[k].piece; }
    // The piece could be part of a run by its kind (rainbows, obstacles and collectibles never are).
    bool Matchable(int k) const {
        const GridCell& c = (*this)[k];
        if (!c.piece) return false;
        ITEM_TYPE t = c.type;
        return !(t == ITEM_TYPE::COOKIE_RAINBOW || t == ITEM_TYPE::MARSHMALLOW || IsChocolateType(t) ||
                 IsRockCandyType(t) || IsCollectibleType(t));
    }
    // The piece can be swapped and can fall.
    bool Movable(int k) const {
        const GridCell& c = (*this)[k];
        if (!c.piece || IsChocolateType(c.type) || IsRockCandyType(c.type)) return false;
        return c.cage != CAGE_TYPE::CAGE_1;
    }
    // The piece is in runs now: matchable and not being destroyed.
    bool InRuns(int k) const { return Matchable(k) && !(*this)[k].destroying; }
    bool CanStoreItem(int k) const {
        TILE_TYPE t = (*this)[k].tile;
        return t == TILE_TYPE::LIGHT_TILE || t == TILE_TYPE::DARD_TILE;
    }
    bool CanGoThrough(int k) const { return (*this)[k].tile != TILE_TYPE::NONE; }

    // Exchanges the pieces of two cells; the layers stay where they are.
    void Exchange(int a, int b);

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<GridCell> cells_;
};

// Runs of three or more in board order, flat: run k is cells [begin(k), end(k)).
class RunList {
public:
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    const int* begin(size_t k) const { return cells_.data() + (k ? ends_[k - 1] : 0); }
    const int* end(size_t k) const { return cells_.data() + ends_[k]; }
    int length(size_t k) const { return static_cast<int>(end(k) - begin(k)); }
    std::vector<int> Run(size_t k) const { return {begin(k), end(k)}; }
    void Clear() {
        cells_.clear();
        ends_.clear();
    }
    void Add(const std::vector<int>& run) {
        cells_.insert(cells_.end(), run.begin(), run.end());
        ends_.push_back(static_cast<int>(cells_.size()));
    }

private:
    friend void FindRuns(const BoardGrid&, FIND_DIRECTION, int, RunList&);
    friend void FindRowRuns(const BoardGrid&, int, int, RunList&);
    std::vector<int> cells_;
    std::vector<int> ends_;
};

// ---------------------------------------------------------------- matching

// The run through cell `k`, in the order the board lists it: the cell itself, then going left
// (or up), then going right (or down). With NONE the row if it has `matches` or more, else the
// column if it has, else nothing. Clears `run` first.
void RunThrough(const BoardGrid& grid, int k, FIND_DIRECTION direction, int matches, std::vector<int>& run);
// For every cell in row-major order the run through it, when it has `matches` or more: a run is
// listed once for each of its cells.
void FindRuns(const BoardGrid& grid, FIND_DIRECTION direction, int matches, RunList& runs);
// Appends the runs of row `row` as FindRuns(grid, ROW, matches) lists them: that list is these,
// row after row. A caller that changed a few cells looks at their rows again, not the board.
void FindRowRuns(const BoardGrid& grid, int row, int matches, RunList& runs);
RunList FindRuns(const BoardGrid& grid, FIND_DIRECTION direction = FIND_DIRECTION::NONE, int matches = 3);
// FindRuns(grid) for a grid whose every run holds `a` or `b`, as after exchanging two
// neighbouring pieces of a grid without runs: only the lines through the two cells are searched.
void FindRunsAround(const BoardGrid& grid, int a, int b, RunList& runs);
// Whether some run of `matches` or more stands.
bool AnyRun(const BoardGrid& grid, int matches = 3);

// ---------------------------------------------------------------- the special a run earns

// The marks a pass gives the runs it resolves, written into `next` of the grid's cells. Each
// acts as the board does: a run with a marked piece gets no second mark.
// A run of four: a column breaker at its first cell when horizontal, a row breaker when vertical.
void MarkFourRun(BoardGrid& grid, const std::vector<int>& run);
// A run of five or more: a rainbow at its third cell when horizontal, at its first when vertical.
void MarkFiveRun(BoardGrid& grid, const std::vector<int>& run);
// Rows crossed by columns (`rowRuns` = FindRuns(ROW, 3)): an X breaker where a plus or a T meets
// (at most one), a bomb breaker at every other crossing.
void MarkCrossings(BoardGrid& grid, const RunList& rowRuns);
// What the pass over `runs` would mark, with nothing destroyed in between (the live board also
// destroys each run before it looks at the next, which can set off more).
void MarkRuns(BoardGrid& grid, const RunList& runs);

// ---------------------------------------------------------------- swaps

// A swap between two neighbouring cells, as the board takes it from a player.
struct GridSwap {
    int from = -1;
    int to = -1;
    bool operator==(const GridSwap& o) const { return from == o.from && to == o.to; }
};
// Two special pieces, or a rainbow with a cookie or special: the board takes it without a run.
bool IsCombination(const BoardGrid& grid, int a, int b);
// Whether exchanging the pieces of `a` and `b` makes a run through one of the two cells.
bool SwapMakesRun(const BoardGrid& grid, int a, int b);
// Every swap of two neighbouring movable pieces, each pair once (to the right and downwards).
std::vector<GridSwap> NeighbourPairs(const BoardGrid& grid);
// The swaps among those that the board would take (a run or a combination).
std::vector<GridSwap> ValidSwaps(const BoardGrid& grid);

// ---------------------------------------------------------------- hints

// The hints the board shows, in the order it looks for them; each fills `cells` with the cells
// of the pieces to shake and returns true, or returns false with `cells` empty.
// A movable rainbow next to a movable piece.
bool HintByRainbow(const BoardGrid& grid, std::vector<int>& cells);
// Two movable special pieces side by side (the neighbour first).
bool HintByBreaker(const BoardGrid& grid, std::vector<int>& cells);
// Three cookies of one colour that one move lines up; colours tried in the order given, cells
// column by column.
bool HintByColor(const BoardGrid& grid, const std::vector<int>& colors, std::vector<int>& cells);

// ---------------------------------------------------------------- falling

// What one fall-and-refill does to the grid: where every piece ends and which cells get new
// pieces, found the way the board moves them (straight falls first, then slides past fixed
// pieces and holes, each followed by new straight falls and new pieces from the top).
struct DropPlan {
    static constexpr int kEmpty = -1;
    static constexpr int kNewPiece = -2;
    // Per cell: the cell whose piece ends here, kNewPiece for a new piece, kEmpty for nothing.
    std::vector<int> origin;
    // Per column: how many new pieces it takes.
    std::vector<int> newPieces;
    // Every piece that moved, as (from, to), in the order of the cells it ends in.
    std::vector<std::pair<int, int>> falls;
};
DropPlan PlanDrop(const BoardGrid& grid);
// The straight falls alone, made on `grid` and listed in `moves` as (from, to) in the order the
// board makes them (column by column, each from the bottom up): every movable piece drops to
// the lowest free cell it can reach in its own column.
void StraightFalls(BoardGrid& grid, std::vector<std::pair<int, int>>& moves);

}  // namespace pondara
