// Swaps made with a finger: which lines form, which special piece they leave where, what a move
// costs, and swaps that are refused or undone.
#include <ostream>

#include "board/board_test.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;
using T = ITEM_TYPE;

struct LineCase {
    const char* fixture;
    int i, j;
    D direction;
    int waves;          // destruction waves until the special piece stands
    int ci, cj;         // where it stands
    T made;             // NONE: no special piece
    int firstWaveSize;  // pieces destroyed by the swap's own lines
};
// Printed by meaning: the default printout shows the raw bytes of the pointers inside, which
// differ between builds and end up in the test names.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.fixture; }

class LinesBySwap : public BoardTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LinesBySwap, LeaveTheirSpecialPieceInTheMarkedCell) {
    const LineCase& c = GetParam();
    ASSERT_NE(Play(c.fixture), nullptr);
    int moves = board->moveLeft;
    Swap(c.i, c.j, c.direction);
    for (int w = 1; w <= c.waves; ++w) {
        ASSERT_TRUE(NextDestructionWave()) << "wave " << w;
        if (w == 1) {
            EXPECT_EQ(board->score, c.firstWaveSize * ScoreItem())
                << "each piece of the first pass is worth one scoreItem";
            EXPECT_EQ(board->moveLeft, moves - 1);
        }
    }
    EXPECT_EQ(TypeAt(c.ci, c.cj), c.made) << ToString(TypeAt(c.ci, c.cj));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(NoRunStands());
    EXPECT_EQ(board->moveLeft, moves - 1) << "one move for the whole turn";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LinesBySwap,
    ::testing::Values(LineCase{"three", 3, 2, D::TOP, 1, 2, 2, T::NONE, 3},
                      // A vertical swap completing a line across makes a column breaker of the moved piece...
                      LineCase{"four_vertical_swap", 3, 2, D::TOP, 1, 2, 2, T::COOKIE_1_COLUMN_BREAKER, 4},
                      // ...a horizontal swap completing an upright line a row breaker.
                      LineCase{"four_horizontal_swap", 2, 3, D::LEFT, 1, 2, 2, T::COOKIE_1_ROW_BREAKER, 4},
                      LineCase{"five", 3, 2, D::TOP, 1, 2, 2, T::COOKIE_RAINBOW, 5},
                      LineCase{"l_shape", 1, 2, D::BOTTOM, 1, 2, 2, T::COOKIE_1_BOMB_BREAKER, 5},
                      LineCase{"t_stem", 1, 2, D::BOTTOM, 1, 2, 2, T::COOKIE_1_X_BREAKER, 5},
                      LineCase{"t_bar", 2, 1, D::RIGHT, 1, 2, 2, T::COOKIE_1_X_BREAKER, 5},
                      // Lines made by falling pieces: across → column breaker at the leftmost, down → row
                      // breaker at the topmost, a plus → X breaker at the crossing.
                      LineCase{"four_across_by_fall", 3, 2, D::RIGHT, 2, 5, 2, T::COOKIE_1_COLUMN_BREAKER, 3},
                      LineCase{"four_down_by_fall", 4, 3, D::TOP, 2, 2, 2, T::COOKIE_1_ROW_BREAKER, 3},
                      LineCase{"plus_by_fall", 4, 3, D::LEFT, 2, 4, 2, T::COOKIE_1_X_BREAKER, 3}),
    [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(BoardTest, ASecondPassIsWorthTwiceAsMuch) {
    ASSERT_NE(Play("four_down_by_fall"), nullptr);
    Swap(4, 3, D::TOP);
    ASSERT_TRUE(NextDestructionWave());
    int first = board->score;
    EXPECT_EQ(first, 3 * ScoreItem());
    ASSERT_TRUE(NextDestructionWave());
    int second = board->score - first;
    // The four blue pieces, and whatever the refill lined up with them, at dropTime 2.
    EXPECT_GE(second, 4 * 2 * ScoreItem());
    EXPECT_EQ(second % (2 * ScoreItem()), 0);
}

TEST_F(BoardTest, ASwapThatMakesNoLineGoesBackAndCostsNothing) {
    ASSERT_NE(Play("no_match_swap"), nullptr);
    Item* a = At(0, 0);
    Item* b = At(0, 1);
    int moves = board->moveLeft;
    Swap(0, 0, D::RIGHT);
    EXPECT_TRUE(board->lockSwap) << "the board is locked while the pieces travel";
    ASSERT_TRUE(Settle(5));
    EXPECT_EQ(At(0, 0), a);
    EXPECT_EQ(At(0, 1), b);
    EXPECT_EQ(board->moveLeft, moves);
    EXPECT_EQ(board->score, 0);
    Vec3 home = board->NodeLocalPosition(0, 0);
    EXPECT_NEAR(a->transform().localPosition.x, home.x, 1e-4);
    EXPECT_NEAR(a->transform().localPosition.y, home.y, 1e-4);
}

TEST_F(BoardTest, WithoutTheSwapCheckAFruitlessSwapStandsAndCostsAMove) {
    ASSERT_NE(Play("no_match_swap"), nullptr);
    Configure::instance->checkSwap = false;
    Item* a = At(0, 0);
    Item* b = At(0, 1);
    int moves = board->moveLeft;
    Swap(0, 0, D::RIGHT);
    ASSERT_TRUE(Settle(5));
    EXPECT_EQ(At(0, 1), a);
    EXPECT_EQ(At(0, 0), b);
    EXPECT_EQ(board->moveLeft, moves - 1);
}

TEST_F(BoardTest, DragsThatMustNotSwap) {
    ASSERT_NE(Play("slide_around_fixed_caged"), nullptr);
    struct Case {
        const char* what;
        int i, j;
        Vec3 offset;
    };
    const Case cases[] = {
        {"a drag of 0.1 or less", 0, 0, {0.09f, 0, 0}}, {"toward the edge of the board", 0, 0, {-0.6f, 0, 0}},
        {"toward a rock candy", 3, 4, {-0.6f, 0, 0}},   {"toward a caged piece", 2, 2, {0, -0.6f, 0}},
        {"a caged piece itself", 3, 2, {0.6f, 0, 0}},   {"a rock candy itself", 3, 3, {0, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        Item* before = At(c.i, c.j);
        int moves = board->moveLeft;
        Drag(c.i, c.j, c.offset);
        ASSERT_TRUE(Settle(5)) << c.what;
        EXPECT_EQ(At(c.i, c.j), before) << c.what;
        EXPECT_EQ(board->moveLeft, moves) << c.what;
        EXPECT_FALSE(board->lockSwap) << c.what;
    }
    // The same drag of 0.2 does swap.
    Item* moved = At(0, 0);
    Drag(0, 0, {0.2f, 0, 0});
    ASSERT_TRUE(Settle(5));
    EXPECT_EQ(At(0, 0), moved) << "no line: the pieces went there and came back";
    EXPECT_TRUE(Debug::HasLine("Item: Item"));
}

TEST_F(BoardTest, TwoTapsSwapLikeADrag) {
    ASSERT_NE(Play("three"), nullptr);
    Item* mover = At(3, 2);
    Tap(3, 2);
    EXPECT_EQ(board->selectedItem(), mover) << "the first tap chooses the piece";
    Tap(2, 2);
    EXPECT_EQ(board->selectedItem(), nullptr);
    ASSERT_TRUE(NextDestructionWave());
    EXPECT_EQ(board->score, 3 * ScoreItem());
    EXPECT_EQ(board->moveLeft, 19);
}

TEST_F(BoardTest, TapsThatClearTheChoice) {
    ASSERT_NE(Play("three"), nullptr);
    struct Case {
        const char* what;
        int i, j;
    } const cases[] = {
        {"the same piece again", 3, 2}, {"a cell that is no neighbour", 0, 5}, {"a diagonal cell", 2, 3}};
    for (const auto& c : cases) {
        Item* before = At(3, 2);
        Tap(3, 2);
        ASSERT_EQ(board->selectedItem(), before) << c.what;
        Tap(c.i, c.j);
        EXPECT_EQ(board->selectedItem(), nullptr) << c.what;
        ASSERT_TRUE(Settle(5));
        EXPECT_EQ(At(3, 2), before) << c.what << ": nothing moved";
        EXPECT_EQ(board->moveLeft, 20) << c.what;
    }
}

TEST_F(BoardTest, ATouchOnAButtonDoesNotReachTheBoard) {
    ASSERT_NE(Play("three"), nullptr);
    BoardPointer::SetOverUITest([] { return true; });
    Swap(3, 2, D::TOP);
    Tick(30);
    EXPECT_EQ(board->moveLeft, 20);
    EXPECT_EQ(board->destroyingItems, 0);
}

TEST_F(BoardTest, NoTouchIsTakenWithoutMoves) {
    ASSERT_NE(Play("three"), nullptr);
    board->moveLeft = 0;
    Item* before = At(3, 2);
    Swap(3, 2, D::TOP);
    Tick(30);
    EXPECT_EQ(At(3, 2), before);
    EXPECT_FALSE(board->lockSwap);
}

}  // namespace
}  // namespace pondara::test

namespace pondara::test {
namespace {

struct FakeTutorial : TutorialLink {
    int currentStep = 2;
    int shown = 0, hidden = 0;
    bool help() const override { return true; }
    int step() const override { return currentStep; }
    void Show() override { ++shown; }
    void Hide() override { ++hidden; }
    void HideOnSwapBack() override {}
};

TEST_F(BoardTest, ATutorialStepAcceptsOnlyTheSwapItTeaches) {
    FakeTutorial tutorial;
    // Level 1, step 2 teaches cells 5 and 14 of a nine-wide board: (0, 5) and (1, 5). The fake
    // stands in for the scene's own tutorial.
    ASSERT_NE(Load(
                  "nine", 7, [&] { TutorialLink::current = &tutorial; }, 1),
              nullptr);
    ASSERT_TRUE(Settle(10));
    EXPECT_EQ(tutorial.shown, 1) << "the level start shows the tutorial instead of a hint";
    EXPECT_TRUE(board->hintItems.empty());
    struct Case {
        int i, j;
        SWAP_DIRECTION direction;
        bool accepted;
    } const cases[] = {
        {0, 4, SWAP_DIRECTION::BOTTOM, false},
        {0, 5, SWAP_DIRECTION::RIGHT, false},
        {0, 5, SWAP_DIRECTION::BOTTOM, true},
        {1, 5, SWAP_DIRECTION::TOP, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Settle(30));
        Item* before = At(c.i, c.j);
        Swap(c.i, c.j, c.direction);
        EXPECT_EQ(board->lockSwap, c.accepted) << c.i << "," << c.j << " " << ToString(c.direction);
        if (!c.accepted) {
            EXPECT_EQ(At(c.i, c.j), before);
        }
    }
    // Another step lets any swap through.
    ASSERT_TRUE(Settle(30));
    tutorial.currentStep = 3;
    Swap(4, 4, SWAP_DIRECTION::RIGHT);
    EXPECT_TRUE(board->lockSwap);
    TutorialLink::current = nullptr;
}

}  // namespace
}  // namespace pondara::test
