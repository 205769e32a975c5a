// The grid functions on small boards drawn as pictures: runs, the specials they earn, the swaps
// the board takes, the hints and the falls.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/board_grid.h"

namespace pondara {
namespace {

// One token per cell, rows separated by '/':
//   1..6  a cookie of that colour; with c, r, b or x after it a column, row, bomb or X breaker
//   R rainbow, M marshmallow, C chocolate, K rock candy, G gingerbread, L collectible (colour 1)
//   .  an empty cell with a floor,  #  a hole (no floor),  P  an empty pass-through cell
//   -  no cell at all
//   suffix * a cage around the piece, suffix ! the piece is being destroyed
BoardGrid Picture(const std::string& picture) {
    std::vector<std::vector<std::string>> rows(1);
    std::istringstream in(picture);
    std::string token;
    while (in >> token) {
        if (token == "/")
            rows.emplace_back();
        else
            rows.back().push_back(token);
    }
    BoardGrid g(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < g.rows(); ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)].size(), rows[0].size()) << "row " << i << " of " << picture;
        for (int j = 0; j < g.columns() && j < static_cast<int>(rows[static_cast<size_t>(i)].size()); ++j) {
            std::string t = rows[static_cast<size_t>(i)][static_cast<size_t>(j)];
            GridCell& c = g[g.Index(i, j)];
            while (!t.empty() && (t.back() == '*' || t.back() == '!')) {
                if (t.back() == '*') c.cage = CAGE_TYPE::CAGE_1;
                if (t.back() == '!') c.destroying = true;
                t.pop_back();
            }
            auto put = [&](ITEM_TYPE type) {
                c.piece = true;
                c.type = type;
                c.color = ColorOfItemType(type);
            };
            if (t == "-") {
                c = GridCell{};
            } else if (t == ".") {
            } else if (t == "#") {
                c.tile = TILE_TYPE::NONE;
            } else if (t == "P") {
                c.tile = TILE_TYPE::PASS_THROUGH;
            } else if (t == "R") {
                put(ITEM_TYPE::COOKIE_RAINBOW);
            } else if (t == "M") {
                put(ITEM_TYPE::MARSHMALLOW);
            } else if (t == "C") {
                put(ITEM_TYPE::CHOCOLATE_1_LAYER);
            } else if (t == "K") {
                put(ITEM_TYPE::ROCK_CANDY_1);
            } else if (t == "G") {
                put(ITEM_TYPE::GINGERBREAD_1);
            } else if (t == "L") {
                put(ITEM_TYPE::COLLECTIBLE_1);
            } else if (t[0] >= '1' && t[0] <= '6') {
                int color = t[0] - '0';
                int cookie = ToInt(PlainCookieOfColor(color));
                char kind = t.size() > 1 ? t[1] : ' ';
                if (kind == 'x')
                    put(static_cast<ITEM_TYPE>(ToInt(ITEM_TYPE::COOKIE_1_X_BREAKER) + color - 1));
                else
                    put(static_cast<ITEM_TYPE>(cookie + (kind == 'c' ? 1 : kind == 'r' ? 2 : kind == 'b' ? 3 : 0)));
            } else {
                ADD_FAILURE() << "unknown token " << t;
            }
        }
    }
    return g;
}

// Cells written as "ij" (row digit, column digit), space separated.
std::string Cells(const BoardGrid& g, const int* begin, const int* end) {
    std::string out;
    for (const int* k = begin; k != end; ++k) {
        if (!out.empty()) out += ' ';
        out += std::to_string(g.Row(*k)) + std::to_string(g.Column(*k));
    }
    return out;
}
std::string Cells(const BoardGrid& g, const std::vector<int>& cells) {
    return Cells(g, cells.data(), cells.data() + cells.size());
}

std::vector<std::string> Runs(const BoardGrid& g, FIND_DIRECTION direction = FIND_DIRECTION::NONE) {
    RunList runs = FindRuns(g, direction, 3);
    std::vector<std::string> out;
    for (size_t k = 0; k < runs.size(); ++k) out.push_back(Cells(g, runs.begin(k), runs.end(k)));
    return out;
}

using Strings = std::vector<std::string>;

TEST(BoardGrid, RunsAreListedOncePerCellInTheBoardsOrder) {
    struct Case {
        const char* what;
        const char* picture;
        Strings runs;
    };
    const Case cases[] = {
        {"a row of three, from each of its cells", "1 1 1 2", {"00 01 02", "01 00 02", "02 01 00"}},
        {"a column of three", "1 2 / 1 3 / 1 4", {"00 10 20", "10 00 20", "20 10 00"}},
        {"two of a colour make no run", "1 1 2 / 3 4 5", {}},
        {"a rainbow splits a row", "1 1 R 1 1 1", {"03 04 05", "04 03 05", "05 04 03"}},
        {"so do obstacles and collectibles", "1 M 1 C 1 K 1 L 1 1", {}},
        {"a gingerbread is matched by colour", "G 1 1", {"00 01 02", "01 00 02", "02 01 00"}},
        {"a hole splits a column", "1 / 1 / # / 1", {}},
        {"a piece being destroyed joins no run", "1 1 1! 1", {}},
        {"the crossing cell reports only its row",
         "2 1 2 / 1 1 1 / 2 1 3",
         {"01 11 21", "10 11 12", "11 10 12", "12 11 10", "21 11 01"}},
        {"a run of five",
         "3 3 3 3 3",
         {"00 01 02 03 04", "01 00 02 03 04", "02 01 00 03 04", "03 02 01 00 04", "04 03 02 01 00"}},
        {"specials match by colour", "4c 4 4x", {"00 01 02", "01 00 02", "02 01 00"}},
        {"a missing cell ends a row", "5 5 - 5 5 5", {"03 04 05", "04 03 05", "05 04 03"}},
    };
    for (const Case& c : cases) {
        BoardGrid g = Picture(c.picture);
        EXPECT_EQ(Runs(g), c.runs) << c.what;
        EXPECT_EQ(AnyRun(g), !c.runs.empty()) << c.what;
        // The cell by cell search agrees with the search of the whole board.
        Strings one;
        std::vector<int> run;
        for (int k = 0; k < g.size(); ++k) {
            RunThrough(g, k, FIND_DIRECTION::NONE, 3, run);
            if (!run.empty()) one.push_back(Cells(g, run));
        }
        EXPECT_EQ(one, c.runs) << c.what;
    }
    // Asked for one direction, the crossing cell reports the column too.
    BoardGrid plus = Picture("2 1 2 / 1 1 1 / 2 1 3");
    EXPECT_EQ(Runs(plus, FIND_DIRECTION::COLUMN), (Strings{"01 11 21", "11 01 21", "21 11 01"}));
    EXPECT_EQ(Runs(plus, FIND_DIRECTION::ROW), (Strings{"10 11 12", "11 10 12", "12 11 10"}));
}

std::vector<std::string> Listed(const BoardGrid& g, const RunList& runs) {
    std::vector<std::string> out;
    for (size_t k = 0; k < runs.size(); ++k) out.push_back(Cells(g, runs.begin(k), runs.end(k)));
    return out;
}

TEST(BoardGrid, AfterASwapOnACalmBoardTheLinesThroughTheTwoCellsHoldEveryRun) {
    // Boards of few colours with holes, missing cells, obstacles and pieces being destroyed, so
    // that many exchanges line up runs of every shape; only boards without a run to begin with.
    const char* tokens[] = {"1", "2", "3", "1", "2", "3", "1c", "2b", "R", "M", "C", "#", "-", "1!", "."};
    std::mt19937 rng(20261225);
    int boards = 0, exchanges = 0, withRuns = 0, longRuns = 0;
    RunList around;
    while (boards < 300) {
        std::string picture;
        const int rows = 3 + static_cast<int>(rng() % 5), columns = 3 + static_cast<int>(rng() % 5);
        for (int i = 0; i < rows; ++i) {
            if (i) picture += " / ";
            for (int j = 0; j < columns; ++j) picture += std::string(j ? " " : "") + tokens[rng() % 15];
        }
        BoardGrid g = Picture(picture);
        if (AnyRun(g)) continue;
        ++boards;
        for (int k = 0; k < g.size(); ++k)
            for (int other : {k + 1, k + g.columns()}) {
                if (other >= g.size() || (other == k + 1 && g.Column(other) == 0)) continue;
                if (!g.HasPiece(k) || !g.HasPiece(other)) continue;
                g.Exchange(k, other);
                RunList all = FindRuns(g);
                FindRunsAround(g, k, other, around);
                EXPECT_EQ(Listed(g, around), Listed(g, all)) << picture << " exchanging " << k << " and " << other;
                ++exchanges;
                withRuns += all.empty() ? 0 : 1;
                for (size_t r = 0; r < all.size(); ++r) longRuns += all.length(r) > 3 ? 1 : 0;
                g.Exchange(k, other);
            }
    }
    // The sample is only worth something if it lines up runs, long ones among them.
    EXPECT_GT(withRuns, exchanges / 20);
    EXPECT_GT(longRuns, 50);
}

TEST(BoardGrid, RowRunsRowAfterRowAreTheRowRunsOfTheBoard) {
    // Random boards of few colours with holes, obstacles and pieces being destroyed, so that rows
    // hold several runs, long ones and runs cut by a piece that joins none.
    const char* tokens[] = {"1", "1", "1", "2", "2", "1c", "2b", "R", "#", "1!", "."};
    std::mt19937 rng(20261226);
    int rowsWithRuns = 0, rowsWithTwo = 0;
    for (int board = 0; board < 400; ++board) {
        std::string picture;
        const int rows = 1 + static_cast<int>(rng() % 7), columns = 1 + static_cast<int>(rng() % 9);
        for (int i = 0; i < rows; ++i) {
            if (i) picture += " / ";
            for (int j = 0; j < columns; ++j) picture += std::string(j ? " " : "") + tokens[rng() % 11];
        }
        BoardGrid g = Picture(picture);
        for (int matches : {3, 4}) {
            RunList byRows, row;
            for (int i = -1; i <= g.rows(); ++i) {  // rows off the board add nothing
                row.Clear();
                FindRowRuns(g, i, matches, row);
                for (size_t k = 0; k < row.size(); ++k) byRows.Add(row.Run(k));
                // A run is listed once per cell: more entries than the first run's cells, two runs.
                if (matches == 3 && !row.empty()) {
                    ++rowsWithRuns;
                    rowsWithTwo += static_cast<int>(row.size()) > row.length(0) ? 1 : 0;
                }
            }
            EXPECT_EQ(Listed(g, byRows), Listed(g, FindRuns(g, FIND_DIRECTION::ROW, matches)))
                << picture << ", runs of " << matches;
        }
    }
    // The sample is only worth something if its rows hold runs, some of them two.
    EXPECT_GT(rowsWithRuns, 100);
    EXPECT_GT(rowsWithTwo, 10);
}

// The marks written into `next`, as "ij:TYPE".
Strings Marks(const BoardGrid& g) {
    Strings out;
    for (int k = 0; k < g.size(); ++k)
        if (g[k].piece && g[k].next != ITEM_TYPE::NONE)
            out.push_back(std::to_string(g.Row(k)) + std::to_string(g.Column(k)) + ":" + ToString(g[k].next));
    return out;
}

TEST(BoardGrid, RunsEarnTheSpecialOfTheirShape) {
    struct Case {
        const char* what;
        const char* picture;
        Strings marks;
    };
    const Case cases[] = {
        {"three earn nothing", "1 1 1 / 2 3 4", {}},
        {"three with a fourth above the middle earn nothing", "2 1 2 / 1 1 1", {}},
        {"a row of four: a column breaker at its left end", "2 1 1 1 1", {"01:COOKIE_1_COLUMN_BREAKER"}},
        {"a column of four: a row breaker at its top", "3 / 3 / 3 / 3 / 1", {"00:COOKIE_3_ROW_BREAKER"}},
        {"a row of five: a rainbow in its third cell", "1 1 1 1 1", {"02:COOKIE_RAINBOW"}},
        {"a column of five: a rainbow at its top", "2 / 2 / 2 / 2 / 2", {"00:COOKIE_RAINBOW"}},
        {"an L: a bomb at the corner", "1 1 1 / 1 2 3 / 1 4 5", {"00:COOKIE_1_BOMB_BREAKER"}},
        {"a plus: an X breaker at the centre", "2 1 2 / 1 1 1 / 2 1 2", {"11:COOKIE_1_X_BREAKER"}},
        {"a T with the stem down from the middle: an X breaker",
         "4 5 4 / 1 1 1 / 2 1 2 / 3 1 3",
         {"11:COOKIE_1_X_BREAKER"}},
        {"a T on the board's top edge: a bomb", "6 6 6 / 2 6 2 / 3 6 4", {"01:COOKIE_6_BOMB_BREAKER"}},
        {"a marked piece keeps its mark and its run gets no other", "2 1c 1 1 1", {"01:COOKIE_1_COLUMN_BREAKER"}},
    };
    for (const Case& c : cases) {
        BoardGrid g = Picture(c.picture);
        // A piece drawn as a column breaker stands for one already marked by the swap.
        for (int k = 0; k < g.size(); ++k)
            if (g[k].piece && IsColumnBreakerType(g[k].type)) {
                g[k].next = g[k].type;
                g[k].type = PlainCookieOfColor(g[k].color);
            }
        MarkRuns(g, FindRuns(g));
        EXPECT_EQ(Marks(g), c.marks) << c.what;
    }
}

std::string Swaps(const BoardGrid& g, const std::vector<GridSwap>& swaps) {
    std::string out;
    for (const GridSwap& s : swaps) {
        if (!out.empty()) out += ' ';
        out += Cells(g, {s.from}) + "-" + Cells(g, {s.to});
    }
    return out;
}

TEST(BoardGrid, SwapsTheBoardTakesMakeARunOrACombination) {
    struct Case {
        const char* what;
        const char* picture;
        const char* valid;
    };
    const Case cases[] = {
        {"one move lines up three", "1 2 1 1 / 3 4 5 6", "00-01"},
        {"a move down into a column", "1 2 / 2 3 / 2 4", "00-01"},
        {"no move on a chequer of three colours", "1 2 3 / 2 3 1 / 3 1 2", ""},
        {"a rainbow goes with any cookie next to it", "R 1 / 2 3", "00-01 00-10"},
        {"two specials go together", "1c 2b / 3 4", "00-01"},
        {"a caged piece does not move", "1 2* 1 1 / 3 4 5 6", ""},
        {"a chocolate does not move", "1 C 1 1 / 3 4 5 6", ""},
        {"a rainbow next to a marshmallow makes nothing", "R M / M 3", ""},
    };
    for (const Case& c : cases) {
        BoardGrid g = Picture(c.picture);
        EXPECT_EQ(Swaps(g, ValidSwaps(g)), c.valid) << c.what;
    }
    // A swap is tried on a copy: the grid it was asked about stays as it was.
    BoardGrid g = Picture("1 2 1 1");
    EXPECT_TRUE(SwapMakesRun(g, 0, 1));
    EXPECT_EQ(g[0].color, 1);
    EXPECT_EQ(g[1].color, 2);
}

TEST(BoardGrid, HintsComeInTheBoardsOrderOfLooking) {
    struct Case {
        const char* what;
        const char* picture;
        std::vector<int> colors;
        const char* rainbow;  // "" when none
        const char* breaker;
        const char* color;
    };
    const Case cases[] = {
        {"a rainbow next to a piece", "2 R / 3 4", {1, 2, 3, 4}, "01", "", ""},
        {"a rainbow walled in by chocolate", "C R C / 1 C 2", {1, 2}, "", "", ""},
        {"two breakers side by side, the neighbour first", "1c 5 / 2b 6", {1, 2, 5, 6}, "", "10 00", ""},
        {"a piece to move up into a row", "2 1 1 / 1 3 4", {1, 2, 3, 4}, "", "", "10 01 02"},
        // Both colours have a move; the first colour given wins.
        {"fives first", "5 1 1 / 1 5 5", {5, 1}, "", "", "00 11 12"},
        {"ones first", "5 1 1 / 1 5 5", {1, 5}, "", "", "10 01 02"},
        {"a piece into the middle of two", "1 2 1 / 3 1 4", {1, 3}, "", "", "00 02 11"},
        {"a caged piece is no move", "2 1 1 / 1* 3 4", {1, 2, 3, 4}, "", "", ""},
    };
    for (const Case& c : cases) {
        BoardGrid g = Picture(c.picture);
        std::vector<int> cells;
        EXPECT_EQ(HintByRainbow(g, cells), *c.rainbow != 0) << c.what;
        EXPECT_EQ(Cells(g, cells), c.rainbow) << c.what;
        EXPECT_EQ(HintByBreaker(g, cells), *c.breaker != 0) << c.what;
        EXPECT_EQ(Cells(g, cells), c.breaker) << c.what;
        EXPECT_EQ(HintByColor(g, c.colors, cells), *c.color != 0) << c.what;
        EXPECT_EQ(Cells(g, cells), c.color) << c.what;
    }
}

// Per cell where its piece comes from after the fall: "ij" of the old cell, "++" a new piece,
// ".." nothing; rows separated by " / ".
std::string Origins(const BoardGrid& g, const DropPlan& plan) {
    std::string out;
    for (int i = 0; i < g.rows(); ++i) {
        if (i) out += " /";
        for (int j = 0; j < g.columns(); ++j) {
            int o = plan.origin[static_cast<size_t>(g.Index(i, j))];
            out += ' ';
            out += o == DropPlan::kNewPiece ? "++" : o == DropPlan::kEmpty ? ".." : Cells(g, {o});
        }
    }
    return out.substr(1);
}

TEST(BoardGrid, TheDropPlanSaysWhereEveryPieceEndsAndWhatComesNew) {
    struct Case {
        const char* what;
        const char* picture;
        const char* origins;
        std::vector<int> newPieces;
    };
    const Case cases[] = {
        {"a straight fall and a new piece on top", "1 2 / . 3 / 4 5", "++ 01 / 00 11 / 20 21", {1, 0}},
        {"a full board stays", "1 2 / 3 4", "00 01 / 10 11", {0, 0}},
        {"a chocolate holds what is above it; the cell below fills from the side",
         "1 2 3 / 4 C 5 / 6 . 2",
         "++ 01 02 / 00 11 12 / 20 10 22",
         {1, 0, 0}},
        {"nothing falls through a hole; it fills from the upper left",
         "1 2 / 3 # / 4 .",
         "++ 01 / 00 .. / 20 10",
         {1, 0}},
        {"new pieces enter below a pass-through cell", "P P / 1 . / 2 .", ".. .. / 10 ++ / 20 ++", {0, 2}},
        {"a caged piece stays and nothing comes through it", "1 / 2* / .", "00 / 10 / ..", {0}},
    };
    for (const Case& c : cases) {
        BoardGrid g = Picture(c.picture);
        DropPlan plan = PlanDrop(g);
        EXPECT_EQ(Origins(g, plan), c.origins) << c.what;
        EXPECT_EQ(plan.newPieces, c.newPieces) << c.what;
        for (const auto& [from, to] : plan.falls)
            EXPECT_EQ(plan.origin[static_cast<size_t>(to)], from) << c.what << ": the falls list what the origins say";
    }
}

}  // namespace
}  // namespace pondara
