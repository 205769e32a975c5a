// Match finding and the special pieces that runs and crossings earn.
#include "board/board.h"

#include <algorithm>

namespace pondara {

std::vector<std::vector<Item*>> Board::GetMatches(FIND_DIRECTION direction, int matches) const {
    thread_local BoardGrid grid;
    thread_local RunList runs;
    grid.Read(*this);
    FindRuns(grid, direction, matches, runs);
    std::vector<std::vector<Item*>> lists;
    lists.reserve(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) lists.push_back(ItemsAt(runs.begin(k), runs.end(k)));
    return lists;
}

std::vector<Item*> Board::ItemsAt(const int* begin, const int* end) const {
    std::vector<Item*> items;
    items.reserve(static_cast<size_t>(end - begin));
    for (const int* k = begin; k != end; ++k) {
        Node* n = *k >= 0 && static_cast<size_t>(*k) < nodes.size() ? nodes[static_cast<size_t>(*k)] : nullptr;
        items.push_back(n ? n->item.get() : nullptr);
    }
    return items;
}

bool Board::AnyMatch() const {
    thread_local BoardGrid grid;
    grid.Read(*this);
    return AnyRun(grid);
}

void Board::FindMatches() { StartCoroutine(DestroyMatches()); }

namespace {
// The cells the pieces of a list stand in (-1 for a piece without one).
std::vector<int> CellsOf(const std::vector<Item*>& list) {
    std::vector<int> cells;
    cells.reserve(list.size());
    for (Item* p : list) cells.push_back(p && p->node ? p->node->OrderOnBoard() : -1);
    return cells;
}

// The piece in cell k, as ItemsAt gives it.
Item* PieceIn(const Board& board, int k) {
    Node* n = k >= 0 && static_cast<size_t>(k) < board.nodes.size() ? board.nodes[static_cast<size_t>(k)] : nullptr;
    return n ? n->item.get() : nullptr;
}

// The cell the piece in cell k names, as CellsOf(ItemsAt(...)) gives it.
int PieceCell(const Board& board, int k) {
    Item* p = PieceIn(board, k);
    return p && p->node ? p->node->OrderOnBoard() : -1;
}

// Hands the marks a grid function gave back to the pieces.
void TakeMarks(Board& board, const BoardGrid& grid) {
    for (int k = 0; k < grid.size(); ++k) {
        if (!grid[k].piece) continue;
        Node* n = board.nodes[static_cast<size_t>(k)];
        Item* p = n ? n->item.get() : nullptr;
        if (p && p->next != grid[k].next) p->next = grid[k].next;
    }
}

// The same for the cells given, on a grid that agrees with the board everywhere else.
void TakeMarks(Board& board, const BoardGrid& grid, const int* begin, const int* end) {
    for (const int* k = begin; k != end; ++k) {
        if (*k < 0 || !grid[*k].piece) continue;
        Node* n = board.nodes[static_cast<size_t>(*k)];
        Item* p = n ? n->item.get() : nullptr;
        if (p && p->next != grid[*k].next) p->next = grid[*k].next;
    }
}
}  // namespace

void Board::SetColRowBreakerCombine(const std::vector<Item*>& combine) {
    BoardGrid grid = Grid();
    MarkFourRun(grid, CellsOf(combine));
    TakeMarks(*this, grid);
}

void Board::SetRainbowCombine(const std::vector<Item*>& combine) {
    BoardGrid grid = Grid();
    MarkFiveRun(grid, CellsOf(combine));
    TakeMarks(*this, grid);
}

void Board::SetBombBreakerOrXBreakerCombine(const std::vector<std::vector<Item*>>& lists) {
    BoardGrid grid = Grid();
    RunList rows;
    for (const auto& list : lists) rows.Add(CellsOf(list));
    MarkCrossings(grid, rows);
    TakeMarks(*this, grid);
}

size_t Board::DestroyStandingRuns() {
    // One grid for the whole pass, kept true cell by cell as the runs' pieces start going: the
    // marks of a later run see the earlier runs' pieces as being destroyed, as on the board.
    BoardGrid& grid = passGrid_;
    grid.Read(*this);
    passRowStale_.assign(static_cast<size_t>(grid.rows()), 1);
    FindRuns(grid, FIND_DIRECTION::NONE, 3, passRuns_);
    const size_t count = passRuns_.size();
    // The lists keep their room from pass to pass.
    if (passLists_.size() < count) passLists_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        std::vector<Item*>& list = passLists_[k];
        list.clear();
        for (const int* cell = passRuns_.begin(k); cell != passRuns_.end(k); ++cell)
            list.push_back(PieceIn(*this, *cell));
    }
    for (size_t k = 0; k < count; ++k) {
        const std::vector<Item*>& list = passLists_[k];
        ResolveMatchList(grid, list, count);
        // Pieces of earlier lists may be gone by now; Refs tell which still stand.
        passPieces_.assign(list.begin(), list.end());
        passCells_.clear();
        for (Item* p : list) passCells_.push_back(p && p->node ? p->node->OrderOnBoard() : -1);
        for (const auto& p : passPieces_)
            if (Item* piece = p.get()) piece->Destroy(false);
        passPieces_.clear();
        for (int cell : passCells_) {
            grid.ReadCell(*this, cell);
            if (cell >= 0 && cell < grid.size()) passRowStale_[static_cast<size_t>(grid.Row(cell))] = 1;
        }
    }
    return count;
}

void Board::ResolveMatchList(BoardGrid& grid, const std::vector<Item*>& list, size_t listCount) {
    // The grid agrees with the pieces, so only the cells a mark may go to are handed back.
    if (list.size() == 3 && listCount >= 4) {
        thread_local RunList found, rows;
        thread_local std::vector<int> cells;
        rows.Clear();
        auto take = [&](const RunList& runs) {
            for (size_t k = 0; k < runs.size(); ++k) {
                cells.clear();
                for (const int* cell = runs.begin(k); cell != runs.end(k); ++cell)
                    cells.push_back(PieceCell(*this, *cell));
                rows.Add(cells);
            }
        };
        if (&grid == &passGrid_ && passRowStale_.size() == static_cast<size_t>(grid.rows())) {
            // Between two lists of a pass only the last list's cells changed: the other rows'
            // runs are the ones found before.
            passRowRuns_.resize(passRowStale_.size());
            for (size_t i = 0; i < passRowRuns_.size(); ++i) {
                if (passRowStale_[i]) {
                    passRowRuns_[i].Clear();
                    FindRowRuns(grid, static_cast<int>(i), 3, passRowRuns_[i]);
                    passRowStale_[i] = 0;
                }
                take(passRowRuns_[i]);
            }
        } else {
            FindRuns(grid, FIND_DIRECTION::ROW, 3, found);
            take(found);
        }
        MarkCrossings(grid, rows);
        if (!rows.empty()) TakeMarks(*this, grid, rows.begin(0), rows.end(rows.size() - 1));
    } else if (list.size() >= 4) {
        const std::vector<int> cells = CellsOf(list);
        if (list.size() == 4)
            MarkFourRun(grid, cells);
        else
            MarkFiveRun(grid, cells);
        TakeMarks(*this, grid, cells.data(), cells.data() + cells.size());
    }
}

}  // namespace pondara
