/*
 * Checks a level definition and returns its faults as lines of text; an empty list means none were
 * found. CheckLevelDocument parses the text, compares its tile names with the shared set and hands
 * the result to CheckLevelRules, which tests layer sizes, numbers, refill colours and targets and,
 * given a level number, the moves taught there. Those moves are played on Sim, a model of the
 * board that records which cells hold a fixed piece and gives up where random draws or explosions
 * take over. Layer sizes come first, since the later steps index by cell.
 */
#include "level/level_check.h"

#include <algorithm>
#include <random>
#include <set>

#include "platform/log.h"

namespace pondara {

const std::vector<TutorialSwap>& TutorialSwaps() {
    using D = SWAP_DIRECTION;
    // The order matters: CheckTutorial walks the list from the front and carries the board over
    // from one swap to the next, so the swaps of one level must stand in the order they are
    // taught.
    static const std::vector<TutorialSwap> swaps = {
        {1, 2, 5, D::BOTTOM},  {2, 1, 10, D::BOTTOM}, {2, 2, 19, D::BOTTOM}, {3, 1, 14, D::BOTTOM},
        {3, 2, 38, D::BOTTOM}, {3, 3, 18, D::BOTTOM}, {3, 4, 26, D::BOTTOM}, {4, 1, 36, D::RIGHT},
        {4, 2, 52, D::RIGHT},  {5, 1, 42, D::RIGHT},  {6, 1, 45, D::RIGHT},
    };
    return swaps;
}

const std::vector<TaughtMove>& TaughtMoves() {
    using D = SWAP_DIRECTION;
    using T = TaughtLesson;
    static const std::vector<TaughtMove> moves = {
        {25, 51, D::BOTTOM, T::Exchange},
        {31, 60, D::BOTTOM, T::Crab},
        {61, 59, D::BOTTOM, T::Crystal},
        {76, 59, D::BOTTOM, T::ThickCoral},
    };
    return moves;
}

namespace {

// Pieces that make runs, and their colour; 0 for the rest.
int MatchColor(ITEM_TYPE t) {
    if (IsCookieFamilyType(t) || IsGingerbreadType(t)) return ColorOfItemType(t);
    return 0;
}
// COOKIE_RAINBOW is tested separately by the callers, since it follows other rules in a swap: with
// a cookie it goes off, where a breaker needs a second breaker.
bool IsBreakerType(ITEM_TYPE t) {
    return IsColumnBreakerType(t) || IsRowBreakerType(t) || IsBombBreakerType(t) || IsXBreakerType(t);
}
// The two floors that can hold a piece. Cells of another type count as holes: they have no colour
// and end a run.
bool Storable(TILE_TYPE t) { return t == TILE_TYPE::LIGHT_TILE || t == TILE_TYPE::DARD_TILE; }

std::string CellList(const std::vector<int>& cells) {
    std::string s;
    for (int c : cells) s += (s.empty() ? "" : ", ") + std::to_string(c);
    return s;
}

// What the checker knows of the board: the pieces the level fixes, and cells whose content
// depends on random draws (placeholders, refills).
struct Sim {
    int rows = 0, cols = 0;
    std::vector<TILE_TYPE> tiles;
    std::vector<ITEM_TYPE> item;
    // Where this is false, `item` may still hold an old value, because the Forget methods clear
    // the flag and leave the piece. Test `known` before relying on `item`; ColorAt does so.
    std::vector<bool> known;
    std::vector<bool> caged;

    // The level as it starts: the pieces it fixes known, random ones not, and no piece on a cell
    // that holds none.
    static Sim Of(const LevelDefinition& l) {
        Sim sim;
        sim.rows = l.row;
        sim.cols = l.column;
        size_t cells = static_cast<size_t>(l.row * l.column);
        // The layers are copied, so swaps and cascades played on the model leave the level
        // unchanged. They must cover the board; CheckLevelRules makes sure of it before it gets
        // here.
        sim.tiles = l.tileLayerData;
        sim.item = l.itemLayerData;
        sim.known.assign(cells, true);
        sim.caged.assign(cells, false);
        for (size_t c = 0; c < cells; ++c) {
            // Comes before the random test: a random marker on a hole is cleared first and so
            // counts as known and empty.
            if (!Storable(sim.tiles[c])) sim.item[c] = ITEM_TYPE::NONE;
            ITEM_TYPE t = sim.item[c];
            sim.known[c] = !(t == ITEM_TYPE::COOKIE_RAMDOM || t == ITEM_TYPE::GINGERBREAD_RANDOM ||
                             t == ITEM_TYPE::ROCK_CANDY_RANDOM);
            sim.caged[c] = l.cageLayerData[c] == CAGE_TYPE::CAGE_1;
        }
        return sim;
    }

    bool In(int i, int j) const { return i >= 0 && j >= 0 && i < rows && j < cols; }
    // Cells are numbered row by row from the top left: on a board 9 wide, row 2, column 3 is cell
    // 21.
    int At(int i, int j) const { return i * cols + j; }
    int ColorAt(int c) const { return known[c] && Storable(tiles[c]) ? MatchColor(item[c]) : 0; }

    // Every run of three or more known pieces of one colour, as lists of cells.
    std::vector<std::vector<int>> Runs() const {
        std::vector<std::vector<int>> runs;
        // Pass 0 scans rows and pass 1 columns. A cell where two runs cross is therefore listed in
        // both.
        for (int pass = 0; pass < 2; ++pass) {
            int outer = pass == 0 ? rows : cols, inner = pass == 0 ? cols : rows;
            for (int a = 0; a < outer; ++a) {
                int b = 0;
                while (b < inner) {
                    int first = pass == 0 ? At(a, b) : At(b, a);
                    int colour = ColorAt(first);
                    // Colour 0 does not extend, so such a cell is passed over singly. In a row
                    // coloured 1 1 2 2 2 0 the first stretch has length 2 and is dropped; the
                    // second gives one run of columns 2, 3 and 4.
                    int e = b + 1;
                    while (e < inner && colour != 0 && ColorAt(pass == 0 ? At(a, e) : At(e, a)) == colour) ++e;
                    if (colour != 0 && e - b >= 3) {
                        std::vector<int> run;
                        for (int k = b; k < e; ++k) run.push_back(pass == 0 ? At(a, k) : At(k, a));
                        runs.push_back(run);
                    }
                    // Jumping to the end of the stretch reports a run once at its full length;
                    // Resolve and CheckTaughtMove rely on that length to spot special pieces.
                    b = e;
                }
            }
        }
        return runs;
    }

    void ForgetColumnFrom(int lowestRow, int j) {
        for (int i = 0; i <= lowestRow && i < rows; ++i) known[At(i, j)] = false;
    }
    void ForgetAll() { std::fill(known.begin(), known.end(), false); }

    // Removes the pieces of the runs (and what their destruction breaks next to them), then lets
    // the columns fall. Returns false once nothing can be predicted any more.
    bool Resolve(std::vector<std::vector<int>> runs) {
        // A round finds what the runs destroy, clears it, lets the columns fall and looks for new
        // runs. Since refills are marked unknown, a later round is made of pieces the level itself
        // placed.
        for (int cascade = 0; !runs.empty() && cascade < 30; ++cascade) {
            std::set<int> removed, uncertain;
            for (const auto& run : runs)
                for (int c : run) {
                    if (IsBreakerType(item[c]) || item[c] == ITEM_TYPE::COOKIE_RAINBOW) {
                        // Explosions reach far; what follows is beyond a static check.
                        ForgetAll();
                        return false;
                    }
                    if (caged[c]) {
                        caged[c] = false;  // the cage breaks, the piece stays
                        continue;
                    }
                    removed.insert(c);
                }
            // A line of four or more leaves a special piece, which any later cascade may set off.
            for (const auto& run : runs)
                if (run.size() >= 4) {
                    ForgetAll();
                    return false;
                }
            // Neighbours that a destruction breaks.
            for (int c : std::set<int>(removed)) {
                // The loop walks a copy of the set, so neighbours added below do not go on to
                // break their own neighbours in the same round.
                int i = c / cols, j = c % cols;
                const int di[4] = {-1, 0, 1, 0}, dj[4] = {0, 1, 0, -1};
                for (int d = 0; d < 4; ++d) {
                    int ni = i + di[d], nj = j + dj[d];
                    if (!In(ni, nj)) continue;
                    int n = At(ni, nj);
                    if (!known[n]) continue;
                    ITEM_TYPE t = item[n];
                    // A rock candy breaks beside a piece of its own colour and is left alone by
                    // others, while marshmallow and single-layer chocolate break whatever the
                    // colour. Chocolate types are numbered by layer count, so thicker chocolate
                    // drops to the type one lower.
                    if (t == ITEM_TYPE::MARSHMALLOW || t == ITEM_TYPE::CHOCOLATE_1_LAYER ||
                        (IsRockCandyType(t) && ColorOfItemType(t) == ColorOfItemType(item[c])))
                        removed.insert(n);
                    else if (IsChocolateType(t))
                        item[n] = static_cast<ITEM_TYPE>(ToInt(t) - 1);
                }
            }
            // Pieces are cleared after the neighbours have been looked at, because the colour
            // comparison above still reads them.
            for (int c : removed) item[c] = ITEM_TYPE::NONE;
            // Fall, column by column.
            for (int j = 0; j < cols; ++j) {
                // The deepest emptied row in this column. Pieces below it have nothing to fall
                // into and keep their place; -1 means the column lost nothing.
                int lowest = -1;
                bool unsure = false;
                for (int i = 0; i < rows; ++i) {
                    int c = At(i, j);
                    if (removed.count(c) || uncertain.count(c)) lowest = i;
                    if (uncertain.count(c)) unsure = true;
                }
                if (lowest < 0) continue;
                bool simple = !unsure;
                for (int i = 0; i <= lowest && simple; ++i) {
                    int c = At(i, j);
                    // A hole, a cage, an obstacle or an unknown piece at or above the gap makes
                    // the fall depend on rules that are not modelled, so that part of the column
                    // is marked unknown instead of guessed.
                    if (!Storable(tiles[c]) || caged[c] || IsChocolateType(item[c]) || IsRockCandyType(item[c]) ||
                        (!known[c] && !removed.count(c)))
                        simple = false;
                }
                if (!simple) {
                    ForgetColumnFrom(lowest, j);
                    continue;
                }
                std::vector<ITEM_TYPE> stack;  // surviving pieces from the bottom up
                for (int i = lowest; i >= 0; --i)
                    if (item[At(i, j)] != ITEM_TYPE::NONE) stack.push_back(item[At(i, j)]);
                // Refills the column from the gap upwards. With A, B, a gap and D from top to
                // bottom, the stack is B, A: row 2 becomes B, row 1 becomes A, row 0 is unknown
                // and D in row 3 stays.
                for (int i = lowest, k = 0; i >= 0; --i, ++k) {
                    int c = At(i, j);
                    if (k < static_cast<int>(stack.size())) {
                        item[c] = stack[static_cast<size_t>(k)];
                        known[c] = true;
                    } else {
                        item[c] = ITEM_TYPE::NONE;
                        known[c] = false;  // a new random piece
                    }
                }
            }
            runs = Runs();
        }
        return true;
    }
};

// One Sim lives through the whole tutorial of the level, so a swap starts from the board the one
// before it left. The first problem ends the check, because later steps would be judged on a board
// that can not occur.
void CheckTutorial(const LevelDefinition& l, int levelNumber, std::vector<std::string>& problems) {
    Sim sim = Sim::Of(l);
    bool predictable = true;
    for (const auto& swap : TutorialSwaps()) {
        if (swap.level != levelNumber) continue;
        std::string where = Format("tutorial step %d (cell %d %s)", swap.step, swap.cell, ToString(swap.direction));
        // The max keeps a board without columns from dividing by zero; In then refuses the cell.
        // On a board 9 wide, cell 19 is row 2, column 1.
        int i = swap.cell / std::max(1, l.column), j = swap.cell % std::max(1, l.column);
        int ni = i, nj = j;
        switch (swap.direction) {
            case SWAP_DIRECTION::TOP: --ni; break;
            case SWAP_DIRECTION::BOTTOM: ++ni; break;
            case SWAP_DIRECTION::LEFT: --nj; break;
            case SWAP_DIRECTION::RIGHT: ++nj; break;
            default: break;
        }
        if (!sim.In(i, j) || !sim.In(ni, nj)) {
            problems.push_back(Format("%s: the swap leaves the %dx%d board", where.c_str(), l.column, l.row));
            return;
        }
        int a = sim.At(i, j), b = sim.At(ni, nj);
        // An earlier swap that set off or left a special piece is accepted by itself. It becomes a
        // problem when another swap follows, since that one can not be judged.
        if (!predictable) {
            problems.push_back(where + ": can not be checked, an earlier taught swap sets off a special piece");
            return;
        }
        for (int c : {a, b}) {
            if (!sim.known[c]) {
                problems.push_back(
                    Format("%s: cell %d holds a random piece at this step; the taught swap must use fixed pieces",
                           where.c_str(), c));
                return;
            }
            ITEM_TYPE t = sim.item[c];
            if (!Storable(sim.tiles[c]) || t == ITEM_TYPE::NONE) {
                problems.push_back(Format("%s: cell %d holds no piece", where.c_str(), c));
                return;
            }
            if (sim.caged[c] || IsChocolateType(t) || IsRockCandyType(t)) {
                problems.push_back(Format("%s: the piece in cell %d can not be moved", where.c_str(), c));
                return;
            }
        }
        std::swap(sim.item[a], sim.item[b]);
        ITEM_TYPE ta = sim.item[a], tb = sim.item[b];
        // These pairs go off without a run, so the match test below must not apply to them.
        bool rainbowSwap =
            (ta == ITEM_TYPE::COOKIE_RAINBOW && (IsCookieFamilyType(tb) || tb == ITEM_TYPE::COOKIE_RAINBOW)) ||
            (tb == ITEM_TYPE::COOKIE_RAINBOW && (IsCookieFamilyType(ta) || ta == ITEM_TYPE::COOKIE_RAINBOW));
        bool combination = rainbowSwap || (IsBreakerType(ta) && IsBreakerType(tb));
        if (combination) {
            sim.ForgetAll();
            predictable = false;
            continue;
        }
        // Runs elsewhere on the board do not prove the lesson: one has to contain a swapped cell.
        // The full list is kept for Resolve, which has to clear the others too.
        auto runs = sim.Runs();
        bool through = false;
        for (const auto& run : runs)
            if (std::find(run.begin(), run.end(), a) != run.end() || std::find(run.begin(), run.end(), b) != run.end())
                through = true;
        if (!through) {
            problems.push_back(where + ": the taught swap makes no match");
            return;
        }
        // A random piece right next to the taught match could lengthen it, or cross it, into a
        // special piece (one chance in a few): the step would then teach something else.
        for (int c : {a, b}) {
            int colour = sim.ColorAt(c);
            if (colour == 0) continue;
            int ci = c / sim.cols, cj = c % sim.cols;
            // Index 0 is the row and 1 the column through the cell. `sure` counts the fixed
            // stretch of its colour including the cell itself, `withOne` the longest stretch if
            // one random piece takes that colour, and `randomCell` says where that piece lies.
            int sure[2] = {1, 1}, withOne[2] = {1, 1}, randomCell[2] = {-1, -1};
            for (int axis = 0; axis < 2; ++axis) {
                int di = axis == 0 ? 0 : 1, dj = axis == 0 ? 1 : 0;
                int extra[2] = {0, 0}, at[2] = {-1, -1};
                for (int side = 0; side < 2; ++side) {
                    int sign = side == 0 ? -1 : 1;
                    bool usedUnknown = false;
                    // Walks outwards and may step across one unknown cell per side. For colours 3
                    // 3 [3] ? 3 5 the left brings sure to 3 and the right gives an extra of 2, one
                    // for the unknown cell and one for the piece behind it, so withOne becomes 5.
                    for (int k = 1;; ++k) {
                        int ni = ci + sign * k * di, nj = cj + sign * k * dj;
                        if (!sim.In(ni, nj)) break;
                        int n = sim.At(ni, nj);
                        if (sim.ColorAt(n) == colour) {
                            if (usedUnknown)
                                ++extra[side];
                            else
                                ++sure[axis];
                        } else if (!usedUnknown && !sim.known[n] && Storable(sim.tiles[n])) {
                            usedUnknown = true;
                            extra[side] = 1;
                            at[side] = n;
                        } else {
                            break;
                        }
                    }
                }
                // Runs after both sides are walked, because sure[axis] is complete only then. The
                // sides are weighed separately: the question is what a single random piece can do,
                // not two at once.
                for (int side = 0; side < 2; ++side)
                    if (at[side] >= 0 && sure[axis] + extra[side] > withOne[axis]) {
                        withOne[axis] = sure[axis] + extra[side];
                        randomCell[axis] = at[side];
                    }
                if (withOne[axis] < sure[axis]) withOne[axis] = sure[axis];
            }
            bool matched = sure[0] >= 3 || sure[1] >= 3;
            int risky = -1;
            for (int axis = 0; axis < 2 && risky < 0; ++axis) {
                if (randomCell[axis] < 0) continue;
                // Three ways to a special piece: a run that grows past three, a second run across
                // the match, or, where this cell is in no run yet, a new line of four or more. A
                // random piece that makes a plain three there is allowed.
                bool longer = sure[axis] >= 3 && withOne[axis] > sure[axis];
                bool cross = matched && sure[axis] < 3 && withOne[axis] >= 3;
                bool newLong = !matched && withOne[axis] >= 4;
                if (longer || cross || newLong) risky = randomCell[axis];
            }
            if (risky >= 0) {
                problems.push_back(
                    Format("%s: the random piece in cell %d, next to the taught match, could turn it "
                           "into a special piece; fix that cell",
                           where.c_str(), risky));
                return;
            }
        }
        // Plays the match out, so that the next taught swap is checked on the fallen board; false
        // makes that swap report that it can not be checked.
        predictable = sim.Resolve(runs);
    }
}

const char* LessonName(TaughtLesson lesson) {
    switch (lesson) {
        case TaughtLesson::Exchange: return "the exchange";
        case TaughtLesson::Crab: return "the crab";
        case TaughtLesson::Crystal: return "the crystal";
        case TaughtLesson::ThickCoral: return "the thick coral";
    }
    return "";
}

// Whether the runs do what the lesson's picture promises.
bool LessonShown(const Sim& sim, const std::vector<std::vector<int>>& runs, TaughtLesson lesson) {
    // `sim` is the board after the swap and before anything is cleared. CheckTaughtMove has
    // already returned if a random piece lies beside the match, so the neighbours' types can be
    // read directly.
    for (const auto& run : runs)
        for (int c : run) {
            if (lesson == TaughtLesson::Exchange) return true;
            if (lesson == TaughtLesson::Crab && IsGingerbreadType(sim.item[c])) return true;
            int i = c / sim.cols, j = c % sim.cols;
            const int di[4] = {-1, 0, 1, 0}, dj[4] = {0, 1, 0, -1};
            for (int d = 0; d < 4; ++d) {
                if (!sim.In(i + di[d], j + dj[d])) continue;
                ITEM_TYPE t = sim.item[static_cast<size_t>(sim.At(i + di[d], j + dj[d]))];
                if (lesson == TaughtLesson::Crystal && IsRockCandyType(t) &&
                    ColorOfItemType(t) == MatchColor(sim.item[c]))
                    return true;
                // A single layer breaks away at once, as in Resolve, so it would not show the
                // thick kind losing a layer.
                if (lesson == TaughtLesson::ThickCoral && IsChocolateType(t) && t != ITEM_TYPE::CHOCOLATE_1_LAYER)
                    return true;
            }
        }
    return false;
}

// The pictured first move of an obstacle or booster lesson: fixed, movable pieces; a plain run of
// three (no special piece to distract from the lesson) with fixed pieces of other colours all
// round it, so that no random piece can lengthen or cross it; and the lesson's obstacle in play.
void CheckTaughtMove(const LevelDefinition& l, int levelNumber, std::vector<std::string>& problems) {
    for (const auto& move : TaughtMoves()) {
        if (move.level != levelNumber) continue;
        std::string where = Format("taught move (cell %d %s)", move.cell, ToString(move.direction));
        Sim sim = Sim::Of(l);
        int i = move.cell / std::max(1, l.column), j = move.cell % std::max(1, l.column);
        int ni = i + (move.direction == SWAP_DIRECTION::BOTTOM) - (move.direction == SWAP_DIRECTION::TOP);
        int nj = j + (move.direction == SWAP_DIRECTION::RIGHT) - (move.direction == SWAP_DIRECTION::LEFT);
        // NONE has to be refused by name: it leaves the target equal to the start, which lies on
        // the board.
        if (!sim.In(i, j) || !sim.In(ni, nj) || move.direction == SWAP_DIRECTION::NONE) {
            problems.push_back(Format("%s: the move leaves the %dx%d board", where.c_str(), l.column, l.row));
            continue;
        }
        int a = sim.At(i, j), b = sim.At(ni, nj);
        bool movable = true;
        for (int c : {a, b}) {
            ITEM_TYPE t = sim.item[static_cast<size_t>(c)];
            if (!sim.known[static_cast<size_t>(c)]) {
                problems.push_back(Format("%s: cell %d holds a random piece; the taught move must use fixed pieces",
                                          where.c_str(), c));
                movable = false;
            } else if (t == ITEM_TYPE::NONE || sim.caged[static_cast<size_t>(c)] || IsChocolateType(t) ||
                       IsRockCandyType(t)) {
                problems.push_back(Format("%s: cell %d holds no piece that can be moved", where.c_str(), c));
                movable = false;
            }
        }
        if (!movable) continue;
        std::swap(sim.item[static_cast<size_t>(a)], sim.item[static_cast<size_t>(b)]);
        std::vector<std::vector<int>> taught;
        for (const auto& run : sim.Runs())
            if (std::find(run.begin(), run.end(), a) != run.end() || std::find(run.begin(), run.end(), b) != run.end())
                taught.push_back(run);
        if (taught.empty()) {
            problems.push_back(where + ": the taught move makes no match");
            continue;
        }
        std::set<int> inRuns;
        bool special = false;
        for (const auto& run : taught) {
            if (run.size() > 3) special = true;
            for (int c : run)
                if (!inRuns.insert(c).second) special = true;  // crossing runs leave a bomb or X
        }
        if (special)
            problems.push_back(where + ": the taught move leaves a special piece; make it a plain run of three");
        // For a run at cells 12, 13 and 14 on a board 9 wide this looks at eight cells: 3, 4, 5,
        // 11, 15, 21, 22 and 23. The first bad one ends the check, so one match does not fill the
        // list.
        for (int c : inRuns) {
            int ci = c / sim.cols, cj = c % sim.cols;
            const int di[4] = {-1, 0, 1, 0}, dj[4] = {0, 1, 0, -1};
            for (int d = 0; d < 4; ++d) {
                if (!sim.In(ci + di[d], cj + dj[d])) continue;
                int n = sim.At(ci + di[d], cj + dj[d]);
                size_t un = static_cast<size_t>(n);
                if (inRuns.count(n) || !Storable(sim.tiles[un])) continue;
                if (!sim.known[un]) {
                    problems.push_back(
                        Format("%s: the random piece in cell %d, next to the taught match, could change it; "
                               "fix that cell",
                               where.c_str(), n));
                    return;
                }
                if (MatchColor(sim.item[un]) != 0 &&
                    MatchColor(sim.item[un]) == MatchColor(sim.item[static_cast<size_t>(c)])) {
                    problems.push_back(
                        Format("%s: cell %d, next to the taught match, has the match's colour and could "
                               "lengthen or cross it",
                               where.c_str(), n));
                    return;
                }
            }
        }
        if (!LessonShown(sim, taught, move.lesson))
            problems.push_back(
                Format("%s: the taught match does not show %s it teaches", where.c_str(), LessonName(move.lesson)));
    }
}

// Whether refills can ever stop making runs: a board filled from the colours in play, left to
// cascade (runs removed, columns fall, new pieces drawn by weight), must come to rest in most
// tries. With one colour, or one colour far heavier than the rest, it never does and the game
// would cascade for good. Obstacles are left out: they only break runs, so this errs on the
// side of passing.
void CheckColoursSettle(const LevelDefinition& l, std::vector<std::string>& problems) {
    constexpr int kTries = 24, kRounds = 60;
    std::vector<int64_t> weights;
    int64_t total = 0;
    // Colours and weights are paired by position; a surplus in the longer list is ignored, and a
    // negative weight counts as 0.
    for (size_t k = 0; k < l.usingColors.size() && k < l.cookieWeight.size(); ++k) {
        weights.push_back(std::max<int64_t>(0, l.cookieWeight[k]));
        total += weights.back();
    }
    // With no weight to draw from there is nothing to simulate, and the remainder in `draw` would
    // divide by zero.
    if (total <= 0 || l.row <= 0 || l.column <= 0) return;
    std::mt19937 rng(20261225);
    // Draws a colour in proportion to its weight. With weights 2, 1, 1 the total is 4: r of 0 or 1
    // gives colour 1, 2 gives 2 and 3 gives 3. The result is the position plus one, leaving 0 free
    // for a hole; equality is what counts here, not the game's own colour number.
    auto draw = [&] {
        // The raw generator's output is the same everywhere; a distribution's is not.
        int64_t r = static_cast<int64_t>(rng() % static_cast<uint64_t>(total));
        for (size_t k = 0; k < weights.size(); ++k) {
            if (r < weights[k]) return static_cast<int>(k) + 1;
            r -= weights[k];
        }
        return 1;
    };
    const int rows = l.row, cols = l.column;
    auto storable = [&](int i, int j) { return Storable(l.tileLayerData[static_cast<size_t>(i * cols + j)]); };
    std::vector<int> colour(static_cast<size_t>(rows * cols), 0);
    auto at = [&](int i, int j) -> int& { return colour[static_cast<size_t>(i * cols + j)]; };
    int restless = 0;
    for (int t = 0; t < kTries; ++t) {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) at(i, j) = storable(i, j) ? draw() : 0;
        bool settled = false;
        for (int round = 0; round < kRounds && !settled; ++round) {
            // Cells are marked first and cleared later, so a piece shared by a row run and a
            // column run counts for both.
            std::vector<bool> gone(colour.size(), false);
            bool any = false;
            for (int pass = 0; pass < 2; ++pass) {
                int outer = pass == 0 ? rows : cols, inner = pass == 0 ? cols : rows;
                for (int a = 0; a < outer; ++a)
                    for (int b = 0; b < inner;) {
                        auto cell = [&](int k) -> int& { return pass == 0 ? at(a, k) : at(k, a); };
                        int e = b + 1;
                        while (e < inner && cell(b) != 0 && cell(e) == cell(b)) ++e;
                        if (cell(b) != 0 && e - b >= 3) {
                            any = true;
                            for (int k = b; k < e; ++k)
                                gone[static_cast<size_t>(pass == 0 ? a * cols + k : k * cols + a)] = true;
                        }
                        b = e;
                    }
            }
            if (!any) {
                settled = true;
                break;
            }
            // Pieces fall past holes, which keep colour 0. With rows 0 to 3 and row 2 gone, `kept`
            // holds rows 3, 1 and 0, which land in rows 3, 2 and 1, and row 0 is drawn afresh.
            for (int j = 0; j < cols; ++j) {
                std::vector<int> kept;  // bottom up
                for (int i = rows - 1; i >= 0; --i)
                    if (storable(i, j) && !gone[static_cast<size_t>(i * cols + j)]) kept.push_back(at(i, j));
                size_t k = 0;
                for (int i = rows - 1; i >= 0; --i)
                    if (storable(i, j)) at(i, j) = k < kept.size() ? kept[k++] : draw();
            }
        }
        if (!settled) ++restless;
    }
    // More than half must fail: 13 restless tries of 24 are reported, 12 still pass. With one
    // colour and three usable cells in a line, the refill is a run again each time, so the message
    // says 0 of 24.
    if (restless * 2 > kTries)
        problems.push_back(
            Format("the colours in play (\"cookies_weight\" %s) refill into new runs without end: the "
                   "board came to rest in %d of %d tries; use more colours or more even weights",
                   CellList(l.cookieWeight).c_str(), kTries - restless, kTries));
}

}  // namespace

std::vector<std::string> CheckPlayableNumbers(const LevelDefinition& l) {
    std::vector<std::string> problems;
    if (l.moves < 1) problems.push_back(Format("\"moves\" is %d; a level needs at least one move", l.moves));
    // The comparison is strict, so equal thresholds such as 100, 100, 300 are refused too; a first
    // threshold of 0 passes.
    if (!(l.score1Star < l.score2Star && l.score2Star < l.score3Star))
        problems.push_back(Format("star scores %d, %d, %d do not increase", l.score1Star, l.score2Star, l.score3Star));
    if (l.score1Star < 0) problems.push_back("\"score_1_star\" is below 0");
    return problems;
}

std::vector<std::string> CheckLevelRules(const LevelDefinition& l, std::optional<int> levelNumber) {
    std::vector<std::string> problems;
    size_t cells = static_cast<size_t>(l.row) * static_cast<size_t>(l.column);
    // The steps below index the layers by cell number, so a layer of another size has to end the
    // check here.
    if (l.tileLayerData.size() != cells || l.itemLayerData.size() != cells || l.waffleLayerData.size() != cells ||
        l.cageLayerData.size() != cells) {
        problems.push_back("the layers do not cover the board");
        return problems;
    }
    auto numbers = CheckPlayableNumbers(l);
    problems.insert(problems.end(), numbers.begin(), numbers.end());
    CheckColoursSettle(l, problems);

    size_t playable = 0;
    for (auto t : l.tileLayerData)
        if (Storable(t)) ++playable;
    if (playable == 0) problems.push_back("the board has no light or dark cell");

    // Pieces the level places on cells that can not hold one are never created.
    for (size_t c = 0; c < cells; ++c)
        if (!Storable(l.tileLayerData[c]) && l.itemLayerData[c] != ITEM_TYPE::NONE)
            problems.push_back(
                Format("cell %zu holds %s on a floor that holds no piece", c, ItemNameOf(l.itemLayerData[c]).c_str()));

    // A ready-made run of fixed pieces can not be recoloured away.
    Sim fixed;
    fixed.rows = l.row;
    fixed.cols = l.column;
    fixed.tiles = l.tileLayerData;
    fixed.item = l.itemLayerData;
    fixed.known.assign(cells, true);
    fixed.caged.assign(cells, false);
    // A random cookie ends a run, as its colour is drawn later: fixed, random, fixed, fixed of one
    // colour is no ready-made run. Cages are left unset, since a caged piece counts in a run like
    // a free one.
    for (size_t c = 0; c < cells; ++c)
        if (l.itemLayerData[c] == ITEM_TYPE::COOKIE_RAMDOM || l.itemLayerData[c] == ITEM_TYPE::GINGERBREAD_RANDOM)
            fixed.known[c] = false;
    for (const auto& run : fixed.Runs())
        problems.push_back(Format("fixed pieces form a ready-made run at cells %s", CellList(run).c_str()));

    // What the board holds of each target kind (obstacles that never enter later).
    int waffleLayers = 0, cages = 0, chocolateLayers = 0, rockCandies = 0;
    for (size_t c = 0; c < cells; ++c) {
        if (!Storable(l.tileLayerData[c])) continue;
        waffleLayers += static_cast<int>(l.waffleLayerData[c]);
        if (l.cageLayerData[c] == CAGE_TYPE::CAGE_1) ++cages;
        ITEM_TYPE t = l.itemLayerData[c];
        // A chocolate item's number less 34 is its layer count, so number 36 adds 2. Chocolate
        // targets are measured in layers, while cages and rock candies count once per cell.
        if (IsChocolateType(t)) chocolateLayers += ToInt(t) - 34;
        if (IsRockCandyType(t) || t == ITEM_TYPE::ROCK_CANDY_RANDOM) ++rockCandies;
    }
    bool anyTarget = false;
    for (int k = 1; k <= 4; ++k) {
        TARGET_TYPE type = l.TargetType(k);
        int amount = l.TargetAmount(k), colour = l.TargetColor(k);
        std::string slot = Format("target_%d", k);
        if (amount < 0) {
            problems.push_back(Format("%s: amount %d can never be reached", slot.c_str(), amount));
            continue;
        }
        if (amount == 0) continue;
        anyTarget = true;
        switch (type) {
            case TARGET_TYPE::NONE:
                problems.push_back(Format("%s: no valid target type, but amount %d: the level can never be won",
                                          slot.c_str(), amount));
                break;
            case TARGET_TYPE::SCORE:
            case TARGET_TYPE::BOMB_BREAKER:
            case TARGET_TYPE::X_BREAKER:
                problems.push_back(Format("%s: %s targets are never counted; amount %d can never be met (use 0)",
                                          slot.c_str(), ToString(type), amount));
                break;
            case TARGET_TYPE::COOKIE:
                if (std::find(l.usingColors.begin(), l.usingColors.end(), colour) == l.usingColors.end())
                    problems.push_back(Format("%s: colour %d is not in play (\"cookies\")", slot.c_str(), colour));
                break;
            case TARGET_TYPE::WAFFLE:
                if (amount > waffleLayers)
                    problems.push_back(
                        Format("%s: %d waffle layers wanted, the board has %d", slot.c_str(), amount, waffleLayers));
                break;
            case TARGET_TYPE::CAGE:
                if (amount > cages)
                    problems.push_back(Format("%s: %d cages wanted, the board has %d", slot.c_str(), amount, cages));
                break;
            case TARGET_TYPE::CHOCOLATE:
                if (amount > chocolateLayers)
                    problems.push_back(Format("%s: %d chocolate layers wanted, the board has %d", slot.c_str(), amount,
                                              chocolateLayers));
                break;
            case TARGET_TYPE::ROCK_CANDY:
                if (amount > rockCandies)
                    problems.push_back(
                        Format("%s: %d rock candies wanted, the board has %d", slot.c_str(), amount, rockCandies));
                break;
            case TARGET_TYPE::COLLECTIBLE: {
                if (colour < 1 || colour > 20)
                    problems.push_back(Format("%s: collectible number %d is not 1 to 20", slot.c_str(), colour));
                bool point = !l.collectibleCollectNodeMarkers.empty();
                for (int column : l.collectibleCollectColumnMarkers) {
                    // Bottom cell of the marked column: with 9 rows, 9 columns and column 4 that
                    // is 8 * 9 + 4 = 76. It is worked out before the column is checked, but the
                    // range tests come first in the condition, so a column off the board does not
                    // index the layer.
                    size_t bottom = static_cast<size_t>((l.row - 1) * l.column + column);
                    if (column >= 0 && column < l.column && Storable(l.tileLayerData[bottom])) point = true;
                }
                if (!point) problems.push_back(Format("%s: collectibles but no collection point", slot.c_str()));
                break;
            }
            case TARGET_TYPE::GINGERBREAD: {
                // Gingerbreads can stand on the board or enter during play, and one source is
                // enough. The amount is not compared, because how many will enter is not worked
                // out here.
                bool any = l.maxGingerbread > 0;
                for (auto t : l.itemLayerData)
                    if (IsGingerbreadType(t) || t == ITEM_TYPE::GINGERBREAD_RANDOM) any = true;
                if (!any)
                    problems.push_back(Format("%s: gingerbreads wanted, but none stands or can enter", slot.c_str()));
                break;
            }
            default: break;
        }
    }
    if (!anyTarget) problems.push_back("no target has an amount above 0: the level is won by the first move");

    // Without a number there is no way to tell which taught moves belong to the level, so these
    // two checks are left out.
    if (levelNumber) CheckTutorial(l, *levelNumber, problems);
    if (levelNumber) CheckTaughtMove(l, *levelNumber, problems);
    return problems;
}

std::vector<std::string> CheckLevelDocument(std::string_view text, std::optional<int> levelNumber) {
    std::vector<std::string> problems;
    // Read as the game does, after a map of the shared tileset: a tile numbered otherwise would
    // be read with the shared name.
    TileNames shared;
    const auto& standard = StandardTileNames();
    for (size_t id = 0; id < standard.size(); ++id) shared[std::to_string(id)] = standard[id];
    TileNames own;
    LevelDefinition l;
    std::string error;
    std::vector<std::string> warnings;
    // A parse failure is the only line returned, because there is no complete definition to apply
    // the rules to.
    if (!ParseLevelDocument(text, own, l, error, &warnings)) {
        problems.push_back(error);
        return problems;
    }
    // Only tiles the document names are compared, so it may list part of the shared set. A
    // mismatch does not stop the level rules from running.
    for (const auto& [id, name] : own) {
        auto it = shared.find(id);
        if (it == shared.end())
            problems.push_back(Format("tile %s (\"%s\") is not in the shared tileset", id.c_str(), name.c_str()));
        else if (it->second != name)
            problems.push_back(Format("tile %s is \"%s\"; in the shared tileset it is \"%s\"", id.c_str(), name.c_str(),
                                      it->second.c_str()));
    }
    auto rules = CheckLevelRules(l, levelNumber);
    problems.insert(problems.end(), rules.begin(), rules.end());
    return problems;
}

}  // namespace pondara
