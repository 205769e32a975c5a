/*
 * Examines a board from outside: it condenses the state to a hash, checks that counters, cells and
 * pieces agree, and works out what a swap would match. The checks answer with the first broken
 * rule as text, or an empty string. Swap previews work on a private copy of the grid plus a flat
 * list of colour keys. Each preview exchanges two entries, looks for runs and puts them back, so
 * the same object can judge many swaps in turn, but not from several threads at once.
 */
#include "sim/board_probe.h"

#include <algorithm>
#include <climits>

#include "board/board.h"
#include "board/item.h"
#include "board/node.h"
#include "board/tile.h"
#include "platform/log.h"

namespace pondara::sim {

namespace {
// The running hash goes into every step, so the order of the values matters as well as the values:
// two pieces trading places change the result.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ULL;
    return h ^ (h >> 31);
}

std::string Cell(const Node* n) { return n ? Format("(%d, %d)", n->i, n->j) : std::string("(no cell)"); }

const char* PieceName(const Item* p) { return p ? ToString(p->type) : "nothing"; }

bool NoFloor(const Node* n) { return !n->tile || n->tile->NoTile(); }

// The first resting piece among the shown objects of the tree whose cell does not hold it, or
// null. Walked after every move, so nothing is made for the pieces that are fine.
const Item* StrayPiece(const GameObject& o) {
    if (const Item* p = o.GetComponent<Item>()) {
        // A piece being destroyed or falling may be out of step with its cell, so only resting
        // pieces are compared.
        if (!p->destroying && !p->dropping) {
            const Node* n = p->node.get();
            if (!n || n->item.get() != p) return p;
        }
        // Below a piece are its own pictures: the board only ever puts pieces under cells.
        return nullptr;
    }
    for (const auto& child : o.children()) {
        if (!child->activeSelf()) continue;
        if (const Item* p = StrayPiece(*child)) return p;
    }
    return nullptr;
}

}  // namespace

// The comparisons count as 1 or 0: (2, 3) RIGHT leads to (2, 4), (2, 3) TOP to (1, 3). NONE leads
// back to the same cell.
int Swap::toI() const { return i + (direction == SWAP_DIRECTION::BOTTOM) - (direction == SWAP_DIRECTION::TOP); }
int Swap::toJ() const { return j + (direction == SWAP_DIRECTION::RIGHT) - (direction == SWAP_DIRECTION::LEFT); }

std::string ToString(const Swap& s) { return Format("(%d, %d) %s", s.i, s.j, pondara::ToString(s.direction)); }

uint64_t BoardHash(const Board& b) {
    uint64_t h = Mix(0x50AD0A4A11ULL, static_cast<uint64_t>(b.rows()) << 32 | static_cast<uint32_t>(b.columns()));
    for (int i = 0; i < b.rows(); ++i)
        for (int j = 0; j < b.columns(); ++j) {
            const Node* n = b.GetNode(i, j);
            if (!n) {
                // A missing cell still mixes in a value, so a gap counts at its place in the grid.
                h = Mix(h, 0xFFFF);
                continue;
            }
            const Item* p = n->item.get();
            // Each layer takes 8 bits, the tile highest and the colour lowest. The + 1 keeps 0 for
            // "nothing there", so type 0 and an absent layer hash differently.
            uint64_t cell = static_cast<uint64_t>(n->tile ? static_cast<int>(n->tile->type) + 1 : 0);
            cell = cell << 8 | static_cast<uint64_t>(n->waffle ? static_cast<int>(n->waffle->type) + 1 : 0);
            cell = cell << 8 | static_cast<uint64_t>(n->cage ? static_cast<int>(n->cage->type) + 1 : 0);
            cell = cell << 8 | static_cast<uint64_t>(p ? ToInt(p->type) + 1 : 0);
            cell = cell << 8 | static_cast<uint64_t>(p ? p->color + 1 : 0);
            h = Mix(h, cell);
        }
    h = Mix(h, static_cast<uint32_t>(b.moveLeft));
    h = Mix(h, static_cast<uint32_t>(b.score));
    for (int k = 1; k <= 4; ++k) h = Mix(h, static_cast<uint32_t>(b.TargetLeft(k)));
    return h;
}

// Counters above zero are normal while pieces move, so only negative ones are reported here.
// CheckRestingBoard is the stricter test.
std::string CheckCounters(const Board& b) {
    struct {
        const char* name;
        int32_t value;
    } counters[] = {{"destroyingItems", b.destroyingItems},
                    {"droppingItems", b.droppingItems},
                    {"flyingItems", b.flyingItems},
                    {"matching", b.matching}};
    for (const auto& c : counters)
        if (c.value < 0) return Format("%s went below zero (%d)", c.name, c.value);
    return {};
}

std::string CheckRestingBoard(const Board& b) {
    struct {
        const char* name;
        int32_t value;
    } counters[] = {{"destroyingItems", b.destroyingItems},
                    {"droppingItems", b.droppingItems},
                    {"flyingItems", b.flyingItems},
                    {"matching", b.matching}};
    for (const auto& c : counters)
        if (c.value != 0) return Format("%s is %d on a board at rest", c.name, c.value);
    for (int k = 1; k <= 4; ++k)
        if (b.TargetLeft(k) < 0) return Format("target %d is below zero (%d)", k, b.TargetLeft(k));
    if (b.moveLeft < 0) return Format("moveLeft is below zero (%d)", b.moveLeft);

    for (int i = 0; i < b.rows(); ++i)
        for (int j = 0; j < b.columns(); ++j) {
            const Node* n = b.GetNode(i, j);
            if (!n) continue;
            if (n->i != i || n->j != j) return Format("the cell at (%d, %d) thinks it is %s", i, j, Cell(n).c_str());
            const Item* p = n->item.get();
            if (!p) continue;
            // The link must hold both ways. This walk starts from the cells and so finds a piece
            // that names another cell; a piece that no cell holds is left to StrayPiece below.
            if (p->node.get() != n)
                return Format("cell %s holds a %s whose node is %s", Cell(n).c_str(), PieceName(p),
                              Cell(p->node.get()).c_str());
            if (NoFloor(n))
                return Format("a %s rests in cell %s, which is %s", PieceName(p), Cell(n).c_str(),
                              n->tile ? ToString(n->tile->type) : "without a floor");
            if (p->destroying)
                return Format("the %s in cell %s is still being destroyed", PieceName(p), Cell(n).c_str());
            if (p->dropping) return Format("the %s in cell %s is still falling", PieceName(p), Cell(n).c_str());
            // With no finger on the screen, a piece still dragged or mid-swap means the board took
            // touches again before the last swap was over.
            if (p->drag || p->swapDirection.x != 0 || p->swapDirection.y != 0)
                return Format("the %s in cell %s is still in a swap while the board waits for the player", PieceName(p),
                              Cell(n).c_str());
        }
    // Pieces that their cell does not know about.
    const GameObject* root = b.gameObject();
    // A missing or inactive root ends the check as passed, since none of its pieces are shown.
    const Item* stray = root && root->activeSelf() ? StrayPiece(*root) : nullptr;
    if (!stray) return {};
    const Node* n = stray->node.get();
    if (!n) return Format("a resting %s has no cell", PieceName(stray));
    return Format("a resting %s names cell %s, which holds a %s", PieceName(stray), Cell(n).c_str(),
                  PieceName(n->item.get()));
}

std::vector<Swap> NeighbourSwaps(const BoardGrid& g) {
    std::vector<Swap> out;
    for (const GridSwap& s : NeighbourPairs(g)) {
        // The direction follows from the pair alone: the same row means RIGHT, anything else
        // BOTTOM.
        bool right = g.Row(s.to) == g.Row(s.from);
        out.push_back({g.Row(s.from), g.Column(s.from), right ? SWAP_DIRECTION::RIGHT : SWAP_DIRECTION::BOTTOM});
    }
    return out;
}

std::vector<Swap> NeighbourSwaps(const Board& b) { return NeighbourSwaps(b.Grid()); }

namespace {
// The key of a cell that joins no run. MakesRunAt turns it away before comparing, so neighbouring
// cells with this key never count as one colour.
constexpr int kOut = INT32_MIN;
}  // namespace

// Whether the grid already has runs is settled once here, which holds for later swaps only because
// each one is undone.
SwapLook::SwapLook(const BoardGrid& grid) : trial_(grid), calm_(!AnyRun(grid)) {
    key_.resize(static_cast<size_t>(grid.size()));
    for (int k = 0; k < grid.size(); ++k)
        key_[static_cast<size_t>(k)] = grid[k].exists && grid.InRuns(k) ? grid[k].color : kOut;
}

bool SwapLook::MakesRunAt(int k) const {
    const int colour = key_[static_cast<size_t>(k)];
    // Must come first: three kOut cells in a row would otherwise look like a run.
    if (colour == kOut) return false;
    const int rows = trial_.rows(), columns = trial_.columns();
    const int i = k / columns, j = k - i * columns;
    const int* key = key_.data();
    // Two more of the colour on either side or one on each make three.
    auto same = [&](int y, int x) {
        return y >= 0 && x >= 0 && y < rows && x < columns && key[y * columns + x] == colour;
    };
    const bool left = same(i, j - 1), right = same(i, j + 1);
    // The cell two away counts only when the one between matches too. With the colour in columns 0
    // and 1, a cell in column 2 passes through left and j - 2; with it in columns 1 and 3, through
    // left and right.
    if ((left && (right || same(i, j - 2))) || (right && same(i, j + 2))) return true;
    const bool up = same(i - 1, j), down = same(i + 1, j);
    return (up && (down || same(i - 2, j))) || (down && same(i + 2, j));
}

void SwapLook::AppendLine(int k, bool row, std::vector<int>& out) const {
    // As the board lists a line: the cell, then towards the start, then towards the end.
    const int colour = key_[static_cast<size_t>(k)];
    const int rows = trial_.rows(), columns = trial_.columns();
    const int i = trial_.Row(k), j = trial_.Column(k);
    const int di = row ? 0 : 1, dj = row ? 1 : 0;
    // In the top row with one colour in columns 2 to 5, k = 4 appends 4, 3, 2, 5. A cell without a
    // match still appends itself, so the result is never shorter than one.
    out.push_back(k);
    for (int sign : {-1, 1})
        for (int y = i + sign * di, x = j + sign * dj;
             y >= 0 && x >= 0 && y < rows && x < columns && key_[static_cast<size_t>(y * columns + x)] == colour;
             y += sign * di, x += sign * dj)
            out.push_back(y * columns + x);
}

void SwapLook::RunsAround(int a, int c) {
    // FindRunsAround on the exchanged grid, read from the colour keys.
    runs_.Clear();
    around_.clear();
    for (int k : {a, c}) {
        if (key_[static_cast<size_t>(k)] == kOut) continue;
        for (bool row : {true, false}) {
            const size_t from = around_.size();
            AppendLine(k, row, around_);
            // A line under three cells is no run, so its cells are dropped again.
            if (around_.size() - from < 3) around_.resize(from);
        }
    }
    if (around_.empty()) return;
    // A cell where a row and a column run cross was gathered twice; sorting brings the copies
    // together for unique.
    std::sort(around_.begin(), around_.end());
    around_.erase(std::unique(around_.begin(), around_.end()), around_.end());
    // Each gathered cell adds its own line, the row before the column. A plain run of three is
    // therefore added three times, each time led by another cell, and a crossing cell adds only
    // its row. Preview removes the repeated cells, and the longest length is not changed by
    // repeats.
    for (int k : around_) {
        for (bool row : {true, false}) {
            run_.clear();
            AppendLine(k, row, run_);
            if (run_.size() >= 3) {
                runs_.Add(run_);
                break;
            }
        }
    }
}

bool SwapLook::Accepts(const Swap& s) {
    const BoardGrid& g = trial_;
    int a = g.At(s.i, s.j);
    int c = g.At(s.toI(), s.toJ());
    if (a < 0 || c < 0 || !g.HasPiece(a) || !g.HasPiece(c)) return false;
    // A combination is accepted without any run, so it is tested before the keys are touched.
    if (IsCombination(g, a, c)) return true;
    // Swapping two keys is enough for this answer; trial_ stays as it is. The second swap below
    // has to follow before any return, or every later answer would start from a changed board.
    std::swap(key_[static_cast<size_t>(a)], key_[static_cast<size_t>(c)]);
    bool run = MakesRunAt(c) || MakesRunAt(a);
    std::swap(key_[static_cast<size_t>(a)], key_[static_cast<size_t>(c)]);
    return run;
}

SwapPreview SwapLook::Preview(const Swap& s) {
    SwapPreview out;
    Preview(s, out);
    return out;
}

void SwapLook::Preview(const Swap& s, SwapPreview& out) {
    out.makesRun = out.combination = false;
    // Cleared before the tests below, so a refused swap leaves empty lists rather than those of
    // the previous swap. A combination that makes no run leaves them empty too.
    out.cleared.clear();
    out.clearedCells.clear();
    out.longestRun = 0;
    BoardGrid& g = trial_;
    int a = g.At(s.i, s.j);
    int c = g.At(s.toI(), s.toJ());
    if (a < 0 || c < 0 || !g.HasPiece(a) || !g.HasPiece(c)) return;
    out.combination = IsCombination(g, a, c);
    std::swap(key_[static_cast<size_t>(a)], key_[static_cast<size_t>(c)]);
    out.makesRun = MakesRunAt(c) || MakesRunAt(a);
    if (out.makesRun) {
        // The keys alone show whether there is a run, but FindRuns and the cleared pieces read the
        // grid itself, so it is exchanged only when a run exists.
        g.Exchange(a, c);
        // On a grid without runs every run after the exchange goes through one of the two cells.
        if (calm_)
            RunsAround(a, c);
        else
            FindRuns(g, FIND_DIRECTION::NONE, 3, runs_);
        for (size_t k = 0; k < runs_.size(); ++k) {
            out.longestRun = std::max(out.longestRun, runs_.length(k));
            // Runs can share cells, so a cell is listed once, however many runs it is in. Both
            // lists grow together, which keeps piece and cell at the same index.
            for (const int* cell = runs_.begin(k); cell != runs_.end(k); ++cell)
                if (std::find(out.clearedCells.begin(), out.clearedCells.end(), *cell) == out.clearedCells.end()) {
                    out.clearedCells.push_back(*cell);
                    out.cleared.push_back(g[*cell]);
                }
        }
        g.Exchange(a, c);
    }
    // Undoes the key swap on both paths, with or without a run, just as the grid was put back
    // above.
    std::swap(key_[static_cast<size_t>(a)], key_[static_cast<size_t>(c)]);
}

// Copies the grid and searches it for runs on every call; for many swaps of one board, keep one
// SwapLook instead.
SwapPreview PreviewSwap(const BoardGrid& g, const Swap& s) { return SwapLook(g).Preview(s); }

SwapPreview PreviewSwap(const Board& b, const Swap& s) { return PreviewSwap(b.Grid(), s); }

}  // namespace pondara::sim
