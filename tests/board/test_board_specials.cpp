// Special pieces: the areas their explosions clear, the combinations of two swapped special
// pieces, and the rainbow routines.
#include <algorithm>
#include <map>

#include "board/board_test.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;
using Cells = std::set<std::pair<int, int>>;

Cells Row(int i, int columns) {
    Cells c;
    for (int j = 0; j < columns; ++j) c.insert({i, j});
    return c;
}
Cells Column(int j, int rows) {
    Cells c;
    for (int i = 0; i < rows; ++i) c.insert({i, j});
    return c;
}
Cells Block(int i, int j, int rows, int columns) {
    Cells c;
    for (int a = i - 1; a <= i + 1; ++a)
        for (int b = j - 1; b <= j + 1; ++b)
            if (a >= 0 && b >= 0 && a < rows && b < columns) c.insert({a, b});
    return c;
}
Cells Diagonals(int i, int j, int rows, int columns) {
    Cells c;
    for (int r = 0; r < rows; ++r) {
        int d = std::abs(r - i);
        for (int b : {j - d, j + d})
            if (b >= 0 && b < columns) c.insert({r, b});
    }
    return c;
}
Cells Union(std::initializer_list<Cells> parts) {
    Cells all;
    for (const Cells& p : parts) all.insert(p.begin(), p.end());
    return all;
}

struct AreaCase {
    const char* fixture;
    int i, j;
    D direction;
    Cells cleared;
};
// Printed by meaning: the default printout shows the raw bytes of the pointers inside, which
// differ between builds and end up in the test names.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.fixture; }

class Areas : public BoardTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(Areas, ClearExactlyTheirCells) {
    const AreaCase& c = GetParam();
    ASSERT_NE(Play(c.fixture), nullptr);
    auto before = Snapshot();
    int moves = board->moveLeft;
    Swap(c.i, c.j, c.direction);
    ASSERT_TRUE(NextDestructionWave());
    EXPECT_EQ(Gone(before), c.cleared);
    EXPECT_EQ(board->moveLeft, moves - 1) << "a combination is a move even without a line";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(NoRunStands());
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, Areas,
    ::testing::Values(
        // A column breaker in column 0 swapped with a bomb: the column left of it is off the board.
        AreaCase{"big_column_edge", 3, 0, D::TOP, Union({Column(0, 6), Column(1, 6)})},
        // Two line breakers: the moved one clears its row and column, the other does not explode.
        AreaCase{"two_line_breakers", 2, 2, D::RIGHT, Union({Row(2, 6), Column(3, 6)})},
        AreaCase{"two_bombs", 2, 2, D::RIGHT, Union({Block(2, 2, 6, 6), Block(2, 3, 6, 6)})},
        AreaCase{"line_and_x", 2, 2, D::RIGHT, Union({Row(2, 6), Column(3, 6), Diagonals(2, 3, 6, 6)})},
        AreaCase{"bomb_and_x", 2, 2, D::RIGHT, Union({Block(2, 3, 6, 6), Diagonals(2, 3, 6, 6)})},
        // An X breaker in a corner, caught in a line: only the one diagonal on the board.
        // (The moved fish is listed at the cell it came from, (1, 2).)
        AreaCase{"x_in_corner", 1, 2, D::TOP, Union({Row(0, 2), Cells{{1, 2}}, Diagonals(0, 0, 6, 6)})}),
    [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(BoardTest, ARainbowSwappedWithAFishTakesEveryFishOfItsColourOneByOne) {
    ASSERT_NE(Play("rainbow_and_fish"), nullptr);
    std::vector<Ref<Item>> greens;
    for (Item* p : board->GetListItems())
        if (p->color == 2) greens.emplace_back(p);
    ASSERT_EQ(greens.size(), 9u);
    Item* rainbow = At(2, 2);
    Ref<Item> rainbowRef(rainbow);
    Swap(2, 2, D::RIGHT);
    std::vector<double> started(greens.size(), -1);
    bool sawDestroyingState = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            sawDestroyingState |= board->state == GAME_STATE::DESTROYING_ITEMS;
            for (size_t k = 0; k < greens.size(); ++k)
                if (started[k] < 0 && greens[k] && greens[k]->destroying) started[k] = Time::timeAsDouble();
            return std::all_of(started.begin(), started.end(), [](double t) { return t >= 0; });
        },
        5.0));
    EXPECT_TRUE(sawDestroyingState);
    std::sort(started.begin(), started.end());
    for (size_t k = 1; k < started.size(); ++k) EXPECT_NEAR(started[k] - started[k - 1], 0.1, kFrame + 1e-6);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(rainbowRef) << "the rainbow goes too";
    for (const auto& g : greens) EXPECT_FALSE(g);
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

TEST_F(BoardTest, ARainbowSwappedWithABreakerTurnsItsColourIntoBreakers) {
    ASSERT_NE(Play("rainbow_and_breaker"), nullptr);
    Ref<Item> swapped(At(2, 3));
    std::vector<Ref<Item>> blues = {At(0, 0), At(4, 4), At(5, 1)};
    Swap(2, 2, D::RIGHT);
    ASSERT_TRUE(RunUntil([this] { return !board->changingList.empty(); }, 1.0));
    for (const auto& b : blues) {
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->IsColumnBreaker() || b->IsRowBreaker()) << ToString(b->type);
        EXPECT_EQ(b->color, 1);
    }
    EXPECT_EQ(board->changingList.size(), 3u);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(swapped->type, ITEM_TYPE::COOKIE_1_COLUMN_BREAKER) << "the swapped breaker is not changed";
    // They go off one at a time, the board refilling in between.
    int most = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            int breaking = 0;
            for (const auto& b : blues) breaking += (b && b->destroying) ? 1 : 0;
            most = std::max(most, breaking);
            return BoardSettled(*board);
        },
        60.0));
    EXPECT_EQ(most, 1);
    for (const auto& b : blues) EXPECT_FALSE(b);
}

TEST_F(BoardTest, TwoRainbowsClearTheBoardColumnByColumnButNotCollectibles) {
    ASSERT_NE(Play("two_rainbows"), nullptr);
    Ref<Item> collectible(At(0, 5));
    std::map<int, std::vector<Ref<Item>>> byColumn;
    // (The two swapped rainbows go at once and change columns: only the others are followed.)
    for (Node* n : board->nodes)
        if (n->item && n->item->Destroyable() && n->item->type != ITEM_TYPE::COOKIE_RAINBOW)
            byColumn[n->j].emplace_back(n->item);
    Swap(2, 2, D::RIGHT);
    std::map<int, double> columnStarted;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto& [column, pieces] : byColumn)
                if (!columnStarted.count(column))
                    for (const auto& p : pieces)
                        if (!p || p->destroying) {
                            columnStarted[column] = Time::timeAsDouble();
                            break;
                        }
            return columnStarted.size() == byColumn.size();
        },
        5.0));
    for (int c = 1; c < 6; ++c) EXPECT_NEAR(columnStarted[c] - columnStarted[c - 1], 0.2, kFrame + 1e-6) << c;
    ASSERT_TRUE(Settle());
    for (auto& [column, pieces] : byColumn)
        for (const auto& p : pieces)
            EXPECT_FALSE(p) << "column " << column << " " << (p ? ToString(p->type) : "") << " at "
                            << (p && p->node ? p->node->i : -1) << "," << (p && p->node ? p->node->j : -1);
    EXPECT_TRUE(collectible) << "a collectible is never destroyed by play";
}

TEST_F(BoardTest, TwoRainbowsCaughtInOneExplosionGiveTheBoardBack) {
    ASSERT_NE(Play("breaker_catches_two_rainbows"), nullptr);
    Ref<Item> first(At(2, 4)), second(At(2, 5));
    Swap(3, 2, D::TOP);
    bool overlapped = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            overlapped |= board->state == GAME_STATE::DESTROYING_ITEMS && !first && !second;
            return !first && !second && board->state != GAME_STATE::DESTROYING_ITEMS;
        },
        30.0));
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP) << "the state the first rainbow routine found";
    ASSERT_TRUE(Settle()) << "stuck in " << ToString(board->state);
    EXPECT_TRUE(NoRunStands());
}

// Two rainbows swapped: the breakers on the board turn into plain fish of their colour as their
// column's turn comes, so none explodes and no piece goes before its column's turn.
TEST_F(BoardTest, TwoRainbowsTurnTheBreakersPlainSoThatNoneExplodes) {
    ASSERT_NE(Play("two_rainbows_and_breakers"), nullptr);
    struct Breaker {
        int i, j;
        ITEM_TYPE plain;
    } const breakers[] = {{4, 0, ITEM_TYPE::COOKIE_1},  // row breaker: would take its row at once
                          {1, 0, ITEM_TYPE::COOKIE_3},  // X breaker: its diagonals
                          {5, 1, ITEM_TYPE::COOKIE_2},
                          {0, 4, ITEM_TYPE::COOKIE_5}};  // bomb: column 5 beside it
    struct Followed {
        Ref<Item> piece;
        int column;
        ITEM_TYPE typeWhenItWent = ITEM_TYPE::NONE;
        double wentAt = -1;
    };
    std::vector<Followed> followed;  // every piece but the two rainbows; the breakers first
    for (const auto& b : breakers) {
        ASSERT_TRUE(At(b.i, b.j)->IsBreaker()) << b.i << "," << b.j;
        followed.push_back({At(b.i, b.j), b.j});
    }
    for (Node* n : board->nodes)
        if (n->item && !n->item->IsBreaker() && n->item->type != ITEM_TYPE::COOKIE_RAINBOW)
            followed.push_back({n->item, n->j});
    std::vector<std::string> sounds;
    BoardSound::SetPlayer([&](std::string_view name) { sounds.emplace_back(name); });
    Swap(2, 2, D::RIGHT);
    ASSERT_TRUE(RunUntil(
        [&] {
            bool allWent = true;
            for (auto& f : followed) {
                if (f.wentAt < 0 && (!f.piece || f.piece->destroying)) {
                    f.wentAt = Time::timeAsDouble();
                    if (f.piece) f.typeWhenItWent = f.piece->type;
                }
                allWent &= f.wentAt >= 0;
            }
            return allWent;
        },
        5.0));
    BoardSound::SetPlayer({});
    for (size_t k = 0; k < std::size(breakers); ++k)
        EXPECT_EQ(followed[k].typeWhenItWent, breakers[k].plain)
            << "breaker at " << breakers[k].i << "," << breakers[k].j;
    double firstColumn = 1e9;
    for (const auto& f : followed)
        if (f.column == 0) firstColumn = std::min(firstColumn, f.wentAt);
    for (const auto& f : followed)
        EXPECT_GE(f.wentAt, firstColumn + 0.2 * f.column - kFrame / 2)
            << "a piece of column " << f.column << " went early: something exploded";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ColRowBreakerExplodeAudio"), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "BombExplodeAudio"), 0);
}

}  // namespace
}  // namespace pondara::test
