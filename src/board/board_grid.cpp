/*
 * Works out the match rules on a grid of plain values copied from the board: runs of one colour,
 * the specials they earn, valid swaps, hints and the fall of pieces. Read fills the grid, the run
 * finders list cells in a RunList, and MarkRuns writes the earned specials and the destroying
 * flags back into the grid. Cells are numbered row by row, and a negative index stands for no
 * cell, so neighbour lookups are tested before use. PlanDrop and SwapMakesRun work on copies and
 * leave their input as it was. The Board itself is only read.
 */
#include "board/board_grid.h"

#include <algorithm>
#include <climits>

#include "board/board.h"
#include "board/item.h"
#include "board/node.h"
#include "board/tile.h"

namespace pondara {

// Negative sizes become 0. `cells_` is sized from the two clamped members, so they have to be
// declared before it.
BoardGrid::BoardGrid(int rows, int columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)), cells_(static_cast<size_t>(rows_ * columns_)) {
    for (GridCell& c : cells_) {
        c.exists = true;
        c.tile = TILE_TYPE::LIGHT_TILE;
    }
}

BoardGrid BoardGrid::Of(const Board& board) {
    BoardGrid g;
    g.Read(board);
    return g;
}

namespace {
void ReadNode(const Node* n, GridCell& c) {
    // Clearing first removes whatever an earlier read left behind; a null node then simply keeps
    // the defaults.
    c = GridCell{};
    if (!n) return;
    c.exists = true;
    if (const Tile* t = n->tile.get()) c.tile = t->type;
    if (const Waffle* w = n->waffle.get()) c.waffle = w->type;
    if (const Cage* cage = n->cage.get()) c.cage = cage->type;
    if (const Item* p = n->item.get()) {
        c.piece = true;
        c.type = p->type;
        c.next = p->next;
        c.color = p->color;
        // A piece that has lost its node is treated as already going, which keeps it out of the
        // runs.
        c.destroying = p->destroying || !p->node;
    }
}
}  // namespace

void BoardGrid::Read(const Board& board) {
    rows_ = board.rows();
    columns_ = board.columns();
    cells_.resize(static_cast<size_t>(rows_ * columns_));
    // The node list may be shorter than rows times columns, so only the part both have is read.
    const size_t count = std::min(cells_.size(), board.nodes.size());
    for (size_t k = 0; k < count; ++k) ReadNode(board.nodes[k], cells_[k]);
    // A reused grid keeps its old cells through resize, so those without a node must be cleared.
    for (size_t k = count; k < cells_.size(); ++k) cells_[k] = GridCell{};
}

void BoardGrid::ReadCell(const Board& board, int k) {
    // Refreshes one cell without resizing, so the grid must already have been read at the board's
    // present size. An index outside it is ignored.
    if (k < 0 || k >= size()) return;
    const size_t s = static_cast<size_t>(k);
    ReadNode(s < board.nodes.size() ? board.nodes[s] : nullptr, cells_[s]);
}

void BoardGrid::Exchange(int a, int b) {
    // Only what belongs to the piece changes places. Tile, waffle and cage stay with their cells,
    // so a piece comes under the cage of the cell it enters. Both indices must be valid.
    GridCell& x = (*this)[a];
    GridCell& y = (*this)[b];
    std::swap(x.piece, y.piece);
    std::swap(x.type, y.type);
    std::swap(x.next, y.next);
    std::swap(x.color, y.color);
    std::swap(x.destroying, y.destroying);
}

// ---------------------------------------------------------------- matching

namespace {
// Appends the cells from (i, j) + step onwards that carry on the run of `color`.
void Extend(const BoardGrid& g, int i, int j, int di, int dj, int color, std::vector<int>& run) {
    // Leaves out the starting cell itself, and stops at the edge, at a cell that takes no part in
    // runs or at another colour.
    for (int k = g.At(i + di, j + dj); k >= 0 && g.InRuns(k) && g[k].color == color; k = g.At(i + di, j + dj)) {
        run.push_back(k);
        i += di;
        j += dj;
    }
}

// Lists the cell itself, then those towards the start, then the rest: from column 4 of a line over
// columns 2 to 5 the order is 4, 3, 2, 5. MarkFiveRun picks a cell by its place in this order.
void Line(const BoardGrid& g, int k, bool row, std::vector<int>& run) {
    int i = g.Row(k), j = g.Column(k), color = g[k].color;
    run.push_back(k);
    Extend(g, i, j, row ? 0 : -1, row ? -1 : 0, color, run);
    Extend(g, i, j, row ? 0 : 1, row ? 1 : 0, color, run);
}
}  // namespace

void RunThrough(const BoardGrid& g, int k, FIND_DIRECTION direction, int matches, std::vector<int>& run) {
    run.clear();
    if (k < 0 || !g.InRuns(k)) return;
    // NONE looks both ways, but a row line that is long enough ends the search, so a cell on a
    // crossing reports its row line. An empty `run` means that no line was long enough.
    if (direction != FIND_DIRECTION::COLUMN) {
        Line(g, k, true, run);
        if (static_cast<int>(run.size()) >= matches) return;
        run.clear();
    }
    if (direction != FIND_DIRECTION::ROW) {
        Line(g, k, false, run);
        if (static_cast<int>(run.size()) < matches) run.clear();
    }
}

// Lists a line once for each of its cells, so a single line of four gives four runs. It reads each
// cell's colour once, marks where the long lines begin and end, then writes the runs out in cell
// order. As in RunThrough, a cell on both a row and a column line is listed with the row.
void FindRuns(const BoardGrid& g, FIND_DIRECTION direction, int matches, RunList& runs) {
    runs.Clear();
    const int rows = g.rows(), columns = g.columns(), size = g.size();
    const size_t n = static_cast<size_t>(size);
    // Per cell the colour it joins runs with (kOut when it joins none); then, only for the cells
    // of lines of `matches` or more, where the row and the column line through them begin and end.
    constexpr int kOut = INT32_MIN;
    struct Span {
        // -1 marks a cell outside any long line. The narrow type limits rows and columns to what
        // 16 bits can hold.
        int16_t first = -1, last = -1;
    };
    struct Scratch {
        std::vector<int> key;
        std::vector<Span> row, column;
    };
    // Kept between calls to save allocations, one set per thread so that searches on different
    // threads do not disturb each other.
    thread_local Scratch scratch;
    std::vector<int>& key = scratch.key;
    // Old values survive the resize, but the loop below overwrites every one of them.
    key.resize(n);
    for (int k = 0; k < size; ++k) {
        const GridCell& c = g[k];
        key[static_cast<size_t>(k)] = c.exists && !c.destroying && g.Matchable(k) ? c.color : kOut;
    }
    const bool rowsCount = direction != FIND_DIRECTION::COLUMN, columnsCount = direction != FIND_DIRECTION::ROW;
    // Marks the spans of the long lines among `count` cells from `start` by `step`.
    auto spans = [&](std::vector<Span>& out, int start, int step, int count) {
        bool found = false;
        for (int x = 0; x < count;) {
            // Steps from line to line. For colours 2 2 2 5 and three matches, `x` = 0 reaches
            // `last` = 2, cells 0 to 2 get the span {0, 2}, and the walk goes on at 3. A kOut cell
            // is passed alone, so two of them never form a line.
            const int colour = key[static_cast<size_t>(start + x * step)];
            int last = x;
            if (colour != kOut)
                while (last + 1 < count && key[static_cast<size_t>(start + (last + 1) * step)] == colour) ++last;
            if (colour != kOut && last - x + 1 >= matches) {
                for (int y = x; y <= last; ++y)
                    out[static_cast<size_t>(start + y * step)] = {static_cast<int16_t>(x), static_cast<int16_t>(last)};
                found = true;
            }
            x = last + 1;
        }
        return found;
    };
    bool any = false;
    std::vector<Span>& rowSpan = scratch.row;
    std::vector<Span>& columnSpan = scratch.column;
    if (rowsCount) {
        // Has to be refilled, since a span left from the previous grid would look like a line in
        // this one.
        rowSpan.assign(n, Span{});
        // The call stands on the left of || on purpose: with `any` first, the rows after the first
        // hit would be skipped and their lines lost.
        for (int i = 0; i < rows; ++i) any = spans(rowSpan, i * columns, 1, columns) || any;
    }
    if (columnsCount) {
        columnSpan.assign(n, Span{});
        for (int j = 0; j < columns; ++j) any = spans(columnSpan, j, columns, rows) || any;
    }
    if (!any) return;
    for (int k = 0; k < size; ++k) {
        const size_t s = static_cast<size_t>(k);
        // The direction flag is tested first because the span buffer of an unused direction is not
        // refilled and may hold old values or be too short.
        const bool inRow = rowsCount && rowSpan[s].first >= 0;
        if (!inRow && !(columnsCount && columnSpan[s].first >= 0)) continue;
        const int i = g.Row(k), j = g.Column(k);
        // The order the board lists a run in: this cell, then towards the start, then the rest.
        auto add = [&](Span span, bool row) {
            runs.cells_.push_back(k);
            int at = row ? j : i;
            for (int x = at - 1; x >= span.first; --x) runs.cells_.push_back(row ? g.Index(i, x) : g.Index(x, j));
            for (int x = at + 1; x <= span.last; ++x) runs.cells_.push_back(row ? g.Index(i, x) : g.Index(x, j));
            // Each entry is the running total of cells, so a run starts where the one before it
            // ends.
            runs.ends_.push_back(static_cast<int>(runs.cells_.size()));
        };
        if (inRow)
            add(rowSpan[s], true);
        else
            add(columnSpan[s], false);
    }
}

void FindRowRuns(const BoardGrid& g, int row, int matches, RunList& runs) {
    // Does not clear `runs`, so a caller can gather several rows in one list but must clear it
    // itself. A row outside the grid adds nothing.
    if (row < 0 || row >= g.rows()) return;
    const int columns = g.columns();
    constexpr int kOut = INT32_MIN;
    // The colour cell (row, j) joins runs with, as FindRuns keys it.
    auto key = [&](int j) {
        const int k = g.Index(row, j);
        const GridCell& c = g[k];
        return c.exists && !c.destroying && g.Matchable(k) ? c.color : kOut;
    };
    for (int x = 0; x < columns;) {
        const int colour = key(x);
        int last = x;
        if (colour != kOut)
            while (last + 1 < columns && key(last + 1) == colour) ++last;
        if (colour != kOut && last - x + 1 >= matches) {
            // Once for each of its cells: the cell, then towards the start, then the rest.
            for (int at = x; at <= last; ++at) {
                // A line over columns 2 to 4 adds three runs: 2 3 4, then 3 2 4, then 4 3 2.
                runs.cells_.push_back(g.Index(row, at));
                for (int y = at - 1; y >= x; --y) runs.cells_.push_back(g.Index(row, y));
                for (int y = at + 1; y <= last; ++y) runs.cells_.push_back(g.Index(row, y));
                runs.ends_.push_back(static_cast<int>(runs.cells_.size()));
            }
        }
        x = last + 1;
    }
}

void FindRunsAround(const BoardGrid& g, int a, int b, RunList& runs) {
    // Looks just at the lines through two given cells, such as the two of a swap, instead of
    // searching the whole grid. The length is fixed at three.
    runs.Clear();
    thread_local std::vector<int> cells, line, run;
    cells.clear();
    for (int k : {a, b}) {
        if (k < 0 || !g.InRuns(k)) continue;
        for (bool row : {true, false}) {
            line.clear();
            Line(g, k, row, line);
            // Row and column lines are both gathered, so on a crossing the cells of either arm get
            // a run of their own.
            if (line.size() >= 3) cells.insert(cells.end(), line.begin(), line.end());
        }
    }
    if (cells.empty()) return;
    // Sorting gives the cell order that FindRuns uses. Duplicates must go because the two cells
    // may share a line, and a cell with two long lines was added twice.
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (int k : cells) {
        RunThrough(g, k, FIND_DIRECTION::NONE, 3, run);
        if (!run.empty()) runs.Add(run);
    }
}

RunList FindRuns(const BoardGrid& g, FIND_DIRECTION direction, int matches) {
    RunList runs;
    FindRuns(g, direction, matches, runs);
    return runs;
}

bool AnyRun(const BoardGrid& g, int matches) {
    // Checks only the second cell, so `a` must already be known to take part in runs.
    auto joins = [&](int a, int b) { return b >= 0 && g.InRuns(b) && g[b].color == g[a].color; };
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.columns(); ++j) {
            int k = g.At(i, j);
            if (k < 0 || !g.InRuns(k)) continue;
            // Count from the start of each line only.
            if (!joins(k, g.At(i, j - 1))) {
                // Counting stops at `matches`, as the full length does not matter: for three, two
                // joining neighbours are enough to return.
                int n = 1;
                while (n < matches && joins(k, g.At(i, j + n))) ++n;
                if (n >= matches) return true;
            }
            if (!joins(k, g.At(i - 1, j))) {
                int n = 1;
                while (n < matches && joins(k, g.At(i + n, j))) ++n;
                if (n >= matches) return true;
            }
        }
    return false;
}

// ---------------------------------------------------------------- the special a run earns

namespace {
// Keeps a line to one special. The line is listed once per cell, so MarkFourRun sees a line of
// four up to four times, and the later calls stop here.
bool AnyMarked(const BoardGrid& g, const std::vector<int>& run) {
    for (int k : run)
        if (k >= 0 && g[k].piece && g[k].next != ITEM_TYPE::NONE) return true;
    return false;
}

bool In(const std::vector<int>& run, int k) { return k >= 0 && std::find(run.begin(), run.end(), k) != run.end(); }

// The cell of the run that comes first in row-major order, -1 when none.
int FirstOf(const std::vector<int>& run) {
    // For a straight line this is its left or top end, whichever cell the run was listed from.
    int first = -1;
    for (int k : run)
        if (k >= 0 && (first < 0 || k < first)) first = k;
    return first;
}

// A neighbour of `k` (by di, dj) that holds a piece of `run`.
bool RunPieceAt(const BoardGrid& g, const std::vector<int>& run, int k, int di, int dj) {
    // Asked about the first cell of a line, this tells its direction: a run piece to the right
    // means a row, one below means a column.
    int n = g.At(g.Row(k) + di, g.Column(k) + dj);
    return n >= 0 && g[n].piece && In(run, n);
}
}  // namespace

void MarkFourRun(BoardGrid& g, const std::vector<int>& run) {
    if (AnyMarked(g, run)) return;
    int first = FirstOf(run);
    if (first < 0) return;
    // The special works across the line that earned it: a row of four gives a column breaker, a
    // column of four gives a row breaker. It goes to the line's first cell.
    if (RunPieceAt(g, run, first, 0, 1))
        g[first].next = Item::GetColumnBreaker(g[first].type);
    else if (RunPieceAt(g, run, first, 1, 0))
        g[first].next = Item::GetRowBreaker(g[first].type);
}

void MarkFiveRun(BoardGrid& g, const std::vector<int>& run) {
    if (AnyMarked(g, run)) return;
    int first = FirstOf(run);
    if (first < 0) return;
    if (RunPieceAt(g, run, first, 0, 1)) {
        // For a row the third listed cell is used. Listed from its left end, a row over columns 0
        // to 4 has 0, 1, 2, 3, 4, so this is the middle. A column puts the rainbow on its top cell
        // instead.
        if (run.size() >= 3 && run[2] >= 0) g[run[2]].next = ITEM_TYPE::COOKIE_RAINBOW;
    } else {
        g[first].next = ITEM_TYPE::COOKIE_RAINBOW;
    }
}

// Looks for cells where a row line meets a column line of three or more and marks the special on
// the shared cell. An X breaker ends the whole pass, while a bomb breaker lets it go on to further
// crossings.
void MarkCrossings(BoardGrid& g, const RunList& rowRuns) {
    thread_local std::vector<int> row, column;
    for (size_t r = 0; r < rowRuns.size(); ++r) {
        row.assign(rowRuns.begin(r), rowRuns.end(r));
        for (int k : row) {
            if (k < 0 || !g[k].piece) continue;
            RunThrough(g, k, FIND_DIRECTION::COLUMN, 3, column);
            // Each row line comes up once per cell, so the same crossing is met again; one that is
            // already marked is left alone.
            if (column.size() < 3 || g[k].next != ITEM_TYPE::NONE) continue;
            const int i = g.Row(k), j = g.Column(k);
            int top = g.At(i - 1, j), bottom = g.At(i + 1, j);
            if (top >= 0 && bottom >= 0) {
                // The column passes through the cell with pieces above and below, which earns an X
                // breaker wherever the cell lies in its row.
                if (RunPieceAt(g, column, k, -1, 0) && RunPieceAt(g, column, k, 1, 0)) {
                    g[k].next = Item::GetXBreaker(g[k].type);
                    return;
                }
                // Otherwise the column hangs on one side only, and an X breaker needs the cell
                // inside its row, with two column pieces above it or two below: a T shape.
                bool insideRow = RunPieceAt(g, row, k, 0, -1) && RunPieceAt(g, row, k, 0, 1);
                if (g.At(i - 2, j) >= 0 && RunPieceAt(g, column, k, -1, 0) && RunPieceAt(g, column, k, -2, 0) &&
                    insideRow) {
                    g[k].next = Item::GetXBreaker(g[k].type);
                    return;
                }
                if (g.At(i + 2, j) >= 0 && RunPieceAt(g, column, k, 1, 0) && RunPieceAt(g, column, k, 2, 0) &&
                    insideRow) {
                    g[k].next = Item::GetXBreaker(g[k].type);
                    return;
                }
            }
            // The remaining crossings, such as the corner of an L, earn a bomb breaker. So does a
            // T on the top or bottom row, where one of the two vertical neighbours is missing.
            g[k].next = Item::GetBombBreaker(g[k].type);
        }
    }
}

// Goes through the runs in list order and changes the grid as it goes, so that order decides which
// special wins. Collectible pieces are not flagged as destroying.
void MarkRuns(BoardGrid& g, const RunList& runs) {
    std::vector<int> run;
    for (size_t r = 0; r < runs.size(); ++r) {
        run.assign(runs.begin(r), runs.end(r));
        // One line of three alone lists three runs, so four or more means there is another line
        // that might cross it. The rows are searched afresh each time because pieces already
        // flagged no longer take part.
        if (run.size() == 3 && runs.size() >= 4)
            MarkCrossings(g, FindRuns(g, FIND_DIRECTION::ROW, 3));
        else if (run.size() == 4)
            MarkFourRun(g, run);
        else if (run.size() >= 5)
            MarkFiveRun(g, run);
        // The run's pieces start going before the next run is looked at.
        for (int k : run)
            if (g[k].piece && !IsCollectibleType(g[k].type)) g[k].destroying = true;
    }
}

// ---------------------------------------------------------------- swaps

bool IsCombination(const BoardGrid& g, int a, int b) {
    if (a < 0 || b < 0 || !g[a].piece || !g[b].piece) return false;
    // What a rainbow may be swapped with: a plain cookie, a breaker or another rainbow. Other
    // kinds do not combine with it.
    auto partner = [](ITEM_TYPE t) {
        return IsPlainCookieType(t) || Item::IsBreaker(t) || t == ITEM_TYPE::COOKIE_RAINBOW;
    };
    // The order of the two cells does not matter. Two breakers combine as well, but a breaker and
    // a plain cookie need a run.
    ITEM_TYPE x = g[a].type, y = g[b].type;
    return (x == ITEM_TYPE::COOKIE_RAINBOW && partner(y)) || (y == ITEM_TYPE::COOKIE_RAINBOW && partner(x)) ||
           (Item::IsBreaker(x) && Item::IsBreaker(y));
}

bool SwapMakesRun(const BoardGrid& g, int a, int b) {
    if (a < 0 || b < 0) return false;
    // The swap is tried on a copy whose storage is reused from call to call, as this runs for many
    // pairs. Whether the pieces can move is not checked here; ValidSwaps gets its pairs from
    // NeighbourPairs, which does that.
    thread_local BoardGrid copy;
    copy = g;
    copy.Exchange(a, b);
    std::vector<int> run;
    // A run through either cell is enough, and lines elsewhere on the grid are not looked at.
    RunThrough(copy, b, FIND_DIRECTION::NONE, 3, run);
    if (!run.empty()) return true;
    RunThrough(copy, a, FIND_DIRECTION::NONE, 3, run);
    return !run.empty();
}

std::vector<GridSwap> NeighbourPairs(const BoardGrid& g) {
    std::vector<GridSwap> out;
    auto movable = [&](int i, int j) {
        int k = g.At(i, j);
        return k >= 0 && g.Movable(k);
    };
    for (int i = 0; i < g.rows(); ++i)
        for (int j = 0; j < g.columns(); ++j) {
            if (!movable(i, j)) continue;
            // Looking right and down lists each pair once, with `from` as the left or upper cell.
            if (movable(i, j + 1)) out.push_back({g.Index(i, j), g.Index(i, j + 1)});
            if (movable(i + 1, j)) out.push_back({g.Index(i, j), g.Index(i + 1, j)});
        }
    return out;
}

std::vector<GridSwap> ValidSwaps(const BoardGrid& g) {
    std::vector<GridSwap> out;
    // The combination test comes first because it reads two cells, while the run test copies the
    // whole grid.
    for (const GridSwap& s : NeighbourPairs(g))
        if (IsCombination(g, s.from, s.to) || SwapMakesRun(g, s.from, s.to)) out.push_back(s);
    return out;
}

// ---------------------------------------------------------------- hints

namespace {
// Left, right, top, bottom: the order the board looks around a cell.
constexpr int kSides[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

bool IsSpecial(ITEM_TYPE t) { return Item::IsBreaker(t); }
}  // namespace

bool HintByRainbow(const BoardGrid& g, std::vector<int>& cells) {
    cells.clear();
    for (int k = 0; k < g.size(); ++k) {
        // The At lookup filters out indices whose cell is missing from the board.
        if (g.At(g.Row(k), g.Column(k)) < 0 || g[k].type != ITEM_TYPE::COOKIE_RAINBOW || !g.Movable(k)) continue;
        for (const auto& d : kSides) {
            int side = g.At(g.Row(k) + d[0], g.Column(k) + d[1]);
            if (side >= 0 && g.Movable(side)) {
                // Only the rainbow itself is hinted; the movable neighbour just proves that it can
                // be swapped.
                cells = {k};
                return true;
            }
        }
    }
    return false;
}

bool HintByBreaker(const BoardGrid& g, std::vector<int>& cells) {
    cells.clear();
    for (int k = 0; k < g.size(); ++k) {
        if (g.At(g.Row(k), g.Column(k)) < 0 || !g[k].piece || !IsSpecial(g[k].type) || !g.Movable(k)) continue;
        for (const auto& d : kSides) {
            int side = g.At(g.Row(k) + d[0], g.Column(k) + d[1]);
            if (side >= 0 && g[side].piece && IsSpecial(g[side].type) && g.Movable(side)) {
                // The neighbour is listed before the scanned cell: breakers in cells 0 and 1 of a
                // row give {1, 0}.
                cells = {side, k};
                return true;
            }
        }
    }
    return false;
}

bool HintByColor(const BoardGrid& g, const std::vector<int>& colors, std::vector<int>& cells) {
    // (moved piece, two standing pieces) relative to the cell the moved piece comes to.
    struct Pattern {
        // Offsets as row, column: `m` for the piece that moves, `a` and `b` for the two that stay.
        int mi, mj, ai, aj, bi, bj;
    };
    // The first eight bring a piece in from the side of the line, the last four along it. With {1,
    // 0, 0, -1, 0, -2} and the cell (4, 3), the piece at (5, 3) moves up to join (4, 2) and (4,
    // 1).
    static const Pattern patterns[12] = {
        {1, 0, 0, -1, 0, -2}, {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},    {-1, 0, 0, 1, 0, 2},
        {0, 1, -1, 0, -2, 0}, {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
        {0, -1, 0, 1, 0, 2},  {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
    };
    cells.clear();
    auto of = [&](int k, int c) { return k >= 0 && g.Matchable(k) && g[k].color == c; };
    // The order of `colors` is a priority: the whole grid is searched for one colour before the
    // next is tried.
    for (int c : colors) {
        for (int j = 0; j < g.columns(); ++j) {
            for (int i = 0; i < g.rows(); ++i) {
                int k = g.At(i, j);
                // The piece in this cell has to make room for the incoming one, so it must be able
                // to move too.
                if (k < 0 || !g.Movable(k)) continue;
                for (const Pattern& p : patterns) {
                    int m = g.At(i + p.mi, j + p.mj), a = g.At(i + p.ai, j + p.aj), b = g.At(i + p.bi, j + p.bj);
                    if (of(m, c) && g.Movable(m) && of(a, c) && of(b, c)) {
                        cells = {m, a, b};
                        return true;
                    }
                }
                // The middle patterns: the moved piece completes a line through this cell.
                int found[4] = {-1, -1, -1, -1};
                int h = 0, v = 0;
                for (int s = 0; s < 4; ++s) {
                    int q = g.At(i + kSides[s][0], j + kSides[s][1]);
                    if (of(q, c)) {
                        found[s] = q;
                        cells.push_back(q);
                        (s < 2 ? h : v) += 1;
                    }
                }
                if (cells.size() == 3) {
                    // Of three neighbours, two face each other and the odd one moves in between.
                    // With left, top and bottom, h = 1 and v = 2, so the odd one is cells[0]; with
                    // left, right and top it is cells[2].
                    if (g.Movable(cells[h < v ? 0 : 2])) return true;
                } else if (cells.size() == 4) {
                    // With all four neighbours of the colour, the first one able to move is hinted
                    // together with the pair on the other axis.
                    int l = found[0], r = found[1], t = found[2], bo = found[3];
                    if (g.Movable(l)) return cells = {l, t, bo}, true;
                    if (g.Movable(r)) return cells = {r, t, bo}, true;
                    if (g.Movable(t)) return cells = {l, r, t}, true;
                    if (g.Movable(bo)) return cells = {l, r, bo}, true;
                }
                // Neighbours gathered for this cell must not count towards the next one's three or
                // four.
                cells.clear();
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- falling

namespace {
// A grid while it falls, moved in place; what is asked for is noted on the way.
struct Falling {
    // A reference, so the falls change the caller's grid. The pointers below may stay null, and
    // then that record is not kept.
    BoardGrid& g;
    std::vector<int>* origin = nullptr;                 // per cell, where its piece came from
    std::vector<int>* newPieces = nullptr;              // per column, the pieces made
    std::vector<std::pair<int, int>>* moves = nullptr;  // the moves, in order

    bool Has(int k) const { return g[k].piece; }
    // By kind and cage; a new piece is a cookie or another kind that moves.
    bool Movable(int k) const { return g.Movable(k); }
    // The target must be empty: the origin of the source is written over it, and the source is
    // then marked empty.
    void MoveTo(int from, int to) {
        if (moves) moves->emplace_back(from, to);
        if (origin) {
            (*origin)[static_cast<size_t>(to)] = (*origin)[static_cast<size_t>(from)];
            (*origin)[static_cast<size_t>(from)] = DropPlan::kEmpty;
        }
        g.Exchange(from, to);
    }

    void StraightFalls() {
        for (int j = 0; j < g.columns(); ++j)
            for (int r = g.rows() - 1; r >= 0; --r) {
                // Working from the bottom row up lets lower pieces fall first, so the ones above
                // find the cells they have left.
                int cell = g.At(r, j);
                if (cell < 0 || !Movable(cell)) continue;
                int below = g.At(r + 1, j);
                if (below < 0 || !g.CanGoThrough(below) || Has(below)) continue;
                int target = below;
                for (int k = r + 2; k < g.rows(); ++k) {
                    int c = g.At(k, j);
                    if (c < 0) break;
                    // Remembers the deepest empty cell that can hold a piece. If rows 1 to 3 are
                    // empty and passable but row 2 cannot store, a piece from row 0 takes row 1 as
                    // target, then row 3.
                    if (!Has(c) && g.CanStoreItem(c)) target = c;
                    if (!g.CanGoThrough(c)) break;
                    if (!Has(c)) continue;
                    if (Movable(c)) continue;
                    break;
                }
                // `target` began as the cell below without a storage test, so it is checked here;
                // if it cannot hold a piece, the piece stays where it is.
                if (!Has(target) && g.CanStoreItem(target)) MoveTo(cell, target);
            }
    }

    bool CanGenerateNewItem(int k) const {
        // A new piece needs an open way from the top of its column: each cell above must exist, be
        // passable and hold no piece that cannot move. In the top row only the storage test
        // applies.
        if (!g.CanStoreItem(k)) return false;
        for (int r = g.Row(k) - 1; r >= 0; --r) {
            int above = g.At(r, g.Column(k));
            if (above < 0 || !g.CanGoThrough(above)) return false;
            if (Has(above) && !Movable(above)) return false;
        }
        return true;
    }

    void NewPieces() {
        for (int j = 0; j < g.columns(); ++j)
            for (int r = g.rows() - 1; r >= 0; --r) {
                int cell = g.At(r, j);
                if (cell < 0 || Has(cell) || !CanGenerateNewItem(cell)) continue;
                if (origin) (*origin)[static_cast<size_t>(cell)] = DropPlan::kNewPiece;
                if (newPieces) (*newPieces)[static_cast<size_t>(j)] += 1;
                // A placeholder that fills the cell so that later steps treat it as taken; its
                // colour is not chosen here.
                g[cell].piece = true;
                g[cell].type = ITEM_TYPE::COOKIE_RAMDOM;
                g[cell].color = 0;
                g[cell].next = ITEM_TYPE::NONE;
                g[cell].destroying = false;
            }
    }

    // Finds the piece that could slide into an empty cell, or -1. It searches straight up through
    // empty cells first, then the upper left, then the upper right. Each call goes one row higher,
    // so the recursion ends at the top. A piece directly above is not returned, as that is left to
    // StraightFalls.
    int Source(int k) const {
        const int i = g.Row(k), j = g.Column(k);
        int top = g.At(i - 1, j);
        if (top >= 0 && !Has(top) && g.CanGoThrough(top))
            if (int s = Source(top); s >= 0) return s;
        for (int side : {g.At(i - 1, j - 1), g.At(i - 1, j + 1)}) {
            if (side < 0) continue;
            if (!Has(side) && g.CanGoThrough(side)) {
                if (int s = Source(side); s >= 0) return s;
            } else if (Has(side) && Movable(side)) {
                return side;
            }
        }
        return -1;
    }

    void Slides() {
        for (int r = g.rows() - 1; r >= 0; --r)
            for (int j = 0; j < g.columns(); ++j) {
                int cell = g.At(r, j);
                if (cell < 0 || Has(cell) || !g.CanStoreItem(cell)) continue;
                int source = Source(cell);
                if (source < 0) continue;
                MoveTo(source, cell);
                // A slide empties a cell higher up, so the column above it must fall and refill
                // before the next gap is looked at; otherwise that gap would be judged on an
                // outdated grid.
                StraightFalls();
                NewPieces();
            }
    }
};

}  // namespace

void StraightFalls(BoardGrid& grid, std::vector<std::pair<int, int>>& moves) {
    // Changes the given grid and makes no new pieces. The moves must be replayed in order, since
    // one may end in a cell that an earlier one has emptied.
    moves.clear();
    Falling f{grid};
    f.moves = &moves;
    f.StraightFalls();
}

DropPlan PlanDrop(const BoardGrid& grid) {
    DropPlan plan;
    plan.origin.assign(static_cast<size_t>(grid.size()), DropPlan::kEmpty);
    plan.newPieces.assign(static_cast<size_t>(grid.columns()), 0);
    // Each piece starts as its own origin, and MoveTo carries that number along with it.
    for (int k = 0; k < grid.size(); ++k)
        if (grid[k].exists && grid[k].piece) plan.origin[static_cast<size_t>(k)] = k;
    BoardGrid g = grid;
    Falling f{g, &plan.origin, &plan.newPieces};
    f.StraightFalls();
    // New pieces come before slides, so a gap that can be fed from the top of its own column is
    // not filled from the side.
    f.NewPieces();
    f.Slides();
    for (int k = 0; k < grid.size(); ++k) {
        int from = plan.origin[static_cast<size_t>(k)];
        // Joins all steps of a piece into one entry: on eight columns, a piece falling from cell 3
        // to 11 and sliding to 18 is listed as (3, 18). Pieces that stayed in place are left out.
        if (from >= 0 && from != k) plan.falls.emplace_back(from, k);
    }
    return plan;
}

}  // namespace pondara
