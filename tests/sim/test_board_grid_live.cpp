// The grid functions against the live board over boards met while playing the shipped levels:
// the runs against the piece-by-piece walk, the hints against a search over the live pieces, and
// the drop plan against the board's own fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/item.h"
#include "board/node.h"
#include "level/level_loader.h"
#include "platform/log.h"
#include "platform/object.h"
#include "sim/board_probe.h"
#include "sim/bots.h"
#include "sim/session.h"
#include "support/sim_process.h"

namespace pondara::sim {
namespace {

// Swaps the pieces of two cells together with each piece's link back to its cell; either cell may
// be empty. A second call with the same cells puts the board back, which the swap test relies on.
void Exchange(Node* a, Node* b) {
    Item* pa = a->item.get();
    Item* pb = b->item.get();
    a->item = pb;
    b->item = pa;
    if (pa) pa->node = b;
    if (pb) pb->node = a;
}

// Every cell's run found by walking from piece to neighbouring piece, as the cells' own walk does.
std::vector<std::vector<Item*>> WalkedRuns(const Board& b) {
    std::vector<std::vector<Item*>> lists;
    for (Node* n : b.nodes) {
        Item* p = n ? n->item.get() : nullptr;
        if (!p || !p->Matchable()) continue;
        CountedNodes counted;
        n->FindMoreMatches(p->color, counted, FIND_DIRECTION::ROW);
        // A row shorter than three is dropped before the column walk, or two in a row and two in a
        // column sharing a cell would add up to a run of three. A long enough row stays and the
        // column walk adds to it.
        if (counted.size() < 3) counted.clear();
        n->FindMoreMatches(p->color, counted, FIND_DIRECTION::COLUMN);
        if (counted.size() < 3) counted.clear();
        if (counted.empty()) continue;
        std::vector<Item*> run;
        for (const auto& entry : counted) run.push_back(entry.second);
        // Lists from different starting cells are not merged, so the same run can appear more than
        // once. The comparison with GetMatches expects the same repeats in the same order.
        lists.push_back(run);
    }
    return lists;
}

// Reads each piece's current cell, so between the two Exchange calls it gives the swapped
// positions. The order of the pieces is kept, and the comparisons depend on it.
std::vector<int> CellsOf(const std::vector<Item*>& pieces) {
    std::vector<int> cells;
    for (Item* p : pieces) cells.push_back(p->node->OrderOnBoard());
    return cells;
}

// The colour hint searched over the live pieces and their cells.
std::vector<int> LiveColorHint(const Board& b, const std::vector<int>& colors) {
    auto item = [&](int i, int j) -> Item* {
        Node* n = b.GetNode(i, j);
        return n ? n->item.get() : nullptr;
    };
    auto of = [](Item* p, int c) { return p && p->color == c && p->Matchable(); };
    // Three row and column offsets from the cell to fill: first the piece that moves in, then the
    // two that wait in line. With {1, 0, 0, -1, 0, -2} the piece one row on moves into the cell
    // and joins those one and two columns before it. The first match is returned, so the order of
    // the patterns is part of the result.
    static const int patterns[12][6] = {
        {1, 0, 0, -1, 0, -2}, {-1, 0, 0, -1, 0, -2}, {1, 0, 0, 1, 0, 2},    {-1, 0, 0, 1, 0, 2},
        {0, 1, -1, 0, -2, 0}, {0, 1, 1, 0, 2, 0},    {0, -1, -1, 0, -2, 0}, {0, -1, 1, 0, 2, 0},
        {0, -1, 0, 1, 0, 2},  {0, 1, 0, -1, 0, -2},  {-1, 0, 1, 0, 2, 0},   {1, 0, -1, 0, -2, 0},
    };
    // Colours are the outermost loop: a match for an earlier colour anywhere on the board comes
    // before any match for a later one. Within a colour the cells go column by column.
    for (int c : colors)
        for (int j = 0; j < b.columns(); ++j)
            for (int i = 0; i < b.rows(); ++i) {
                Item* here = item(i, j);
                // The piece standing here has to give way to the one moving in, so a cell that is
                // empty or holds a fixed piece can not be filled.
                if (!here || !here->Movable()) continue;
                for (const auto& p : patterns) {
                    Item* m = item(i + p[0], j + p[1]);
                    Item* x = item(i + p[2], j + p[3]);
                    Item* y = item(i + p[4], j + p[5]);
                    if (of(m, c) && m->Movable() && of(x, c) && of(y, c)) return CellsOf({m, x, y});
                }
                // The first two share the cell's row and the last two its column; h and v count
                // the matches of each.
                Item* around[4] = {item(i, j - 1), item(i, j + 1), item(i - 1, j), item(i + 1, j)};
                std::vector<Item*> found;
                int h = 0, v = 0;
                for (int k = 0; k < 4; ++k)
                    if (of(around[k], c)) {
                        found.push_back(around[k]);
                        (k < 2 ? h : v) += 1;
                    } else {
                        around[k] = nullptr;
                    }
                // With three matching neighbours, two already lie on one line and the odd one
                // moves in between them. The list keeps the order above, so the odd one is first
                // when the row has one (h = 1, v = 2) and last when the column has one (h = 2, v =
                // 1).
                if (found.size() == 3 && found[h < v ? 0 : 2]->Movable()) return CellsOf(found);
                // With four, any neighbour that can move completes the line across its own, so
                // left goes with top and down. The first movable one wins, and the order of the
                // cells in each answer matters to the comparison.
                if (found.size() == 4) {
                    Item *l = around[0], *r = around[1], *t = around[2], *d = around[3];
                    if (l->Movable()) return CellsOf({l, t, d});
                    if (r->Movable()) return CellsOf({r, t, d});
                    if (t->Movable()) return CellsOf({l, r, t});
                    if (d->Movable()) return CellsOf({l, r, d});
                }
            }
    return {};
}

// Every field of every cell, one line per cell.
std::string Described(const BoardGrid& g) {
    std::string out;
    for (int k = 0; k < g.size(); ++k) {
        const GridCell& c = g[k];
        // A field added to GridCell has to be added here as well, or two grids that differ only in
        // it would compare as equal.
        out += Format("%d %d %d %d %d %d %d %d %d\n", c.exists, ToInt(c.type), ToInt(c.next), c.color, c.piece,
                      static_cast<int>(c.tile), static_cast<int>(c.waffle), static_cast<int>(c.cage), c.destroying);
    }
    return out;
}

class BoardGridLive : public test::SimProcessTest {
protected:
    // Plays a few greedy moves of each level and calls `check` on every board at rest; a check
    // that returns false ends that game.
    template <class Check>
    static void OverShippedBoards(std::vector<uint64_t> seeds, int movesPerGame, Check check) {
        for (int level = 1; level <= 20; ++level)
            for (uint64_t seed : seeds) {
                GameSession game;
                GameSession::Setup setup;
                setup.level = level;
                setup.seed = seed;
                std::string error;
                ASSERT_TRUE(game.Start(setup, error)) << error;
                // The bot gets the game's seed too, so a failure can be met again from the level,
                // seed and move in its message.
                auto bot = MakeBot("greedy", seed);
                std::vector<Swap> history, refused;
                for (int move = 0; move < movesPerGame && !game.ended(); ++move) {
                    std::string where = Format("level %d seed %llu move %d", level, (unsigned long long)seed, move);
                    bool goOn = check(*game.board(), where);
                    // A fatal assertion inside the check only leaves the check itself; this stops
                    // the whole sweep as well.
                    if (::testing::Test::HasFatalFailure()) return;
                    if (!goOn) break;
                    BotTurn turn{game, history, refused, move};
                    auto s = bot->Choose(turn);
                    if (!s) break;
                    bool charged = false;
                    history.push_back(*s);
                    ASSERT_TRUE(game.PlaySwap(*s, charged, error)) << where << ": " << error;
                    // The refused list holds the swaps tried without charge since the last charged
                    // one. A charged move starts it afresh, while a refused one is kept for the
                    // bot's next turn.
                    if (charged)
                        refused.clear();
                    else
                        refused.push_back(*s);
                }
            }
    }
};

TEST_F(BoardGridLive, RunsAndSwapsAgreeWithTheWalkOverTheLivePieces) {
    int boards = 0, runsSeen = 0;
    OverShippedBoards({3}, 6, [&](Board& b, const std::string& where) -> bool {
        ++boards;
        BoardGrid grid = b.Grid();
        // Every swap below is made on the live board and undone; the hash at the end shows that
        // nothing was left changed.
        uint64_t before = BoardHash(b);
        for (int k = 0; k < grid.size(); ++k) {
            Node* n = b.nodes[static_cast<size_t>(k)];
            Item* p = n ? n->item.get() : nullptr;
            EXPECT_EQ(grid[k].piece, p != nullptr) << where;
            if (!p) continue;
            EXPECT_EQ(grid.Movable(k), p->Movable()) << where << " cell " << k;
            EXPECT_EQ(grid.Matchable(k), p->Matchable()) << where << " cell " << k;
            EXPECT_EQ(grid.CanStoreItem(k), n->CanStoreItem()) << where << " cell " << k;
        }
        // One look serves all the swaps of a board, so a trace left by one preview would show as a
        // difference in a later one.
        SwapLook look(grid);
        for (const Swap& s : NeighbourSwaps(b)) {
            SwapPreview preview = PreviewSwap(grid, s);
            EXPECT_EQ(look.Accepts(s), preview.accepted()) << where << " " << ToString(s);
            SwapPreview onCopy = look.Preview(s);
            EXPECT_EQ(onCopy.clearedCells, preview.clearedCells) << where << " " << ToString(s);
            Node* a = b.GetNode(s.i, s.j);
            Node* c = b.GetNode(s.toI(), s.toJ());
            Exchange(a, c);
            // The grid read again where the board changed is the board read anew.
            BoardGrid kept = grid;
            // Only the two swapped cells are read again; all the others still come from the grid
            // taken before the exchange.
            kept.ReadCell(b, a->OrderOnBoard());
            kept.ReadCell(b, c->OrderOnBoard());
            EXPECT_EQ(Described(kept), Described(b.Grid())) << where << " " << ToString(s);
            auto walked = WalkedRuns(b);
            auto found = b.GetMatches(FIND_DIRECTION::NONE, 3);
            EXPECT_EQ(found, walked) << where << " " << ToString(s);
            bool through = false;
            std::vector<int> cleared;
            int longest = 0;
            for (const auto& run : walked) {
                longest = std::max(longest, static_cast<int>(run.size()));
                // Runs overlap, so each cell is listed once, in the order first met, which is the
                // order the preview has to give.
                for (int k : CellsOf(run))
                    if (std::find(cleared.begin(), cleared.end(), k) == cleared.end()) cleared.push_back(k);
                // Has to be asked before the pieces go back, while their links still point to the
                // swapped cells. Runs that touch neither cell do not make the swap count, and the
                // preview must then be empty even if such runs exist.
                for (Item* p : run) through = through || p->node.get() == a || p->node.get() == c;
            }
            Exchange(a, c);
            runsSeen += static_cast<int>(walked.size());
            EXPECT_EQ(preview.makesRun, through) << where << " " << ToString(s);
            EXPECT_EQ(preview.clearedCells, through ? cleared : std::vector<int>{}) << where << " " << ToString(s);
            EXPECT_EQ(preview.longestRun, through ? longest : 0) << where << " " << ToString(s);
        }
        EXPECT_EQ(BoardHash(b), before) << where;
        return true;
    });
    // One seed, twenty levels and up to six boards each give at most 120. The floors keep the test
    // from passing when most games end early and little is compared.
    EXPECT_GT(boards, 60);
    EXPECT_GT(runsSeen, 500);
}

TEST_F(BoardGridLive, HintsAgreeWithASearchOverTheLivePieces) {
    int hints = 0;
    OverShippedBoards({11}, 4, [&](Board& b, const std::string& where) -> bool {
        const LevelLoader* loader = LevelLoader::instance;
        if (!loader) {
            // This failure is not fatal, so the false below ends only the current game.
            ADD_FAILURE() << "no level loaded";
            return false;
        }
        BoardGrid grid = b.Grid();
        std::vector<int> colors = loader->usingColors;
        // Every order of the first colours, as the board's shuffle may give them.
        for (size_t turn = 0; turn < colors.size(); ++turn) {
            // Turns the list by one place each pass, so every position leads once: 1, 2, 3 is
            // tried as 2, 3, 1, then 3, 1, 2, then 1, 2, 3.
            std::rotate(colors.begin(), colors.begin() + 1, colors.end());
            std::vector<int> cells;
            bool found = HintByColor(grid, colors, cells);
            EXPECT_EQ(cells, LiveColorHint(b, colors)) << where;
            EXPECT_EQ(found, !cells.empty()) << where;
            hints += found;
        }
        return true;
    });
    EXPECT_GT(hints, 50);
}

TEST_F(BoardGridLive, TheDropPlanIsWhatTheBoardsFallDoes) {
    // The fixed seed makes the same choices on every run, and the standard fixes this generator's
    // output, so taking remainders of it gives the same boards with any library.
    std::mt19937 pick(20261225);
    int moved = 0, fresh = 0;
    int boards = 0;
    OverShippedBoards({3, 11}, 4, [&](Board& b, const std::string& where) -> bool {
        // Each game plays a different number of moves before its board is tried.
        if (pick() % 3 != 0) return true;
        ++boards;
        // Take away a few pieces, as a blast would, and let the board fall once.
        for (int k = 0; k < 8; ++k) {
            Node* n = b.nodes[pick() % b.nodes.size()];
            // The same cell can be drawn twice and is empty the second time, so eight is the most
            // that is taken, not a set number.
            if (!n || !n->item || !n->item->IsCookie()) continue;
            Object::Destroy(n->item->gameObject());
            // The cell is emptied by hand because the grid read next goes by the cells' items.
            n->item = nullptr;
        }
        BoardGrid grid = b.Grid();
        DropPlan plan = PlanDrop(grid);
        // Remembers where each piece stood, after the removal and before the fall. A piece found
        // afterwards that is not in here was made by the fall.
        std::map<const Item*, int> stood;
        for (size_t k = 0; k < b.nodes.size(); ++k)
            if (Item* p = b.nodes[k]->item.get()) stood[p] = static_cast<int>(k);
        b.Drop();
        for (size_t k = 0; k < b.nodes.size(); ++k) {
            const Item* p = b.nodes[k]->item.get();
            int origin = !p ? DropPlan::kEmpty : stood.count(p) ? stood[p] : DropPlan::kNewPiece;
            EXPECT_EQ(plan.origin[k], origin) << where << " cell " << k;
            // A piece that kept its cell is compared with the plan but not counted as moved, so
            // the floor below stands for real falls.
            moved += origin >= 0 && origin != static_cast<int>(k);
            fresh += origin == DropPlan::kNewPiece;
        }
        // Counted per column where they are made (some slide on into another column).
        int planned = 0;
        for (int n : plan.newPieces) planned += n;
        EXPECT_EQ(planned, std::count(plan.origin.begin(), plan.origin.end(), DropPlan::kNewPiece)) << where;
        // The board was not left by the game's own rules: this game goes no further.
        return false;
    });
    // Twenty levels with two seeds make 40 games, and each gives at most one board because the
    // check then ends it. With four chances of one in three, about 80 % of full games get that
    // far, or some 32 boards.
    EXPECT_GT(boards, 20);
    EXPECT_GT(moved, 100);
    EXPECT_GT(fresh, 100);
}

}  // namespace
}  // namespace pondara::sim
