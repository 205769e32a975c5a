// Falling and refilling: straight falls, slides around fixed pieces and holes, pass-through cells,
// the stacks of new pieces, and a piece destroyed while it falls.
#include <utility>
#include <vector>

#include "board/board_test.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;

class FallTest : public BoardTest {
protected:
    // Where every piece stood when the turn began.
    // (Weak references: a new piece may live at the address of a destroyed one.)
    void Remember() {
        origin.clear();
        for (Node* n : board->nodes)
            if (n->item) origin.emplace_back(n->item, std::pair<int, int>{n->i, n->j});
    }
    std::pair<int, int> OriginOf(int i, int j) {
        Item* p = At(i, j);
        for (const auto& [ref, at] : origin)
            if (p && ref.get() == p) return at;
        return {-1, -1};
    }
    // Ticks to the frame in which the pieces start falling after the next wave.
    bool UntilFallStarts() {
        return NextDestructionWave() && RunUntil([this] { return board->droppingItems > 0; }, 2.0);
    }
    bool UntilLanded() {
        return RunUntil([this] { return board->droppingItems == 0; }, 5.0);
    }
    std::vector<std::pair<Ref<Item>, std::pair<int, int>>> origin;
};

TEST_F(FallTest, AFixedPieceIsPassedByASlideFromTheLeft) {
    ASSERT_NE(Play("slide_around_fixed"), nullptr);
    Remember();
    Item* rock = At(3, 3);
    Swap(5, 3, D::TOP);
    ASSERT_TRUE(UntilFallStarts());
    // The left column first fell one cell straight; its piece at (3, 2) then slid under the rock.
    EXPECT_EQ(OriginOf(4, 3), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(OriginOf(4, 2), (std::pair<int, int>{3, 2}));
    EXPECT_EQ(OriginOf(4, 4), (std::pair<int, int>{3, 4}));
    EXPECT_EQ(At(3, 3), rock);
    EXPECT_GE(At(4, 3)->dropPath.size(), 2u) << "the slide moves along a path";
    ASSERT_TRUE(UntilLanded());
    for (Node* n : board->nodes) EXPECT_TRUE(n->item) << n->gameObject()->name << " is filled";
}

TEST_F(FallTest, WithTheLeftPieceCagedTheSlideComesFromTheRight) {
    ASSERT_NE(Play("slide_around_fixed_caged"), nullptr);
    Remember();
    Item* caged = At(3, 2);
    Swap(5, 3, D::TOP);
    ASSERT_TRUE(UntilFallStarts());
    EXPECT_EQ(At(3, 2), caged) << "a caged piece never falls";
    EXPECT_EQ(OriginOf(4, 3), (std::pair<int, int>{2, 4}));
    // Nothing can fall straight through the caged piece: (4, 2) is filled from the column to its left.
    EXPECT_EQ(OriginOf(4, 2), (std::pair<int, int>{3, 1}));
    ASSERT_TRUE(UntilLanded());
    for (Node* n : board->nodes) EXPECT_TRUE(n->item) << n->gameObject()->name << " is filled";
}

TEST_F(FallTest, NothingFallsThroughAHole) {
    ASSERT_NE(Play("hole"), nullptr);
    Remember();
    Item* aboveHole = At(1, 4);
    Swap(4, 4, D::TOP);
    ASSERT_TRUE(UntilFallStarts());
    EXPECT_EQ(At(1, 4), aboveHole);
    EXPECT_EQ(OriginOf(3, 4), (std::pair<int, int>{1, 3})) << "filled from the upper left";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(board->GetNode(2, 4)->item);
}

TEST_F(FallTest, NewPiecesEnterBelowPassThroughCells) {
    ASSERT_NE(Play("pass_through"), nullptr);
    Remember();
    Swap(5, 2, D::TOP);
    ASSERT_TRUE(UntilFallStarts());
    Item* fresh = At(2, 2);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(OriginOf(2, 2).first, -1) << "a new piece";
    // It starts where row 1 is (the two pass-through cells lower the stack), one frame under way.
    float row1 = board->NodeLocalPosition(1, 2).y;
    float y = fresh->transform().localPosition.y;
    EXPECT_LE(y, row1 + 1e-4f);
    EXPECT_GE(y, row1 - Board::NodeSize() * 0.2f);
    while (board->droppingItems > 0) {
        EXPECT_FALSE(board->GetNode(0, 2)->item);
        EXPECT_FALSE(board->GetNode(1, 2)->item);
        Tick();
    }
    EXPECT_NEAR(fresh->transform().localPosition.y, board->NodeLocalPosition(2, 2).y, 1e-4);
}

TEST_F(FallTest, EmptiedTopCellsAreRefilledByAStackThatLandsTogether) {
    ASSERT_NE(Play("refill_stack"), nullptr);
    Swap(2, 3, D::LEFT);
    ASSERT_TRUE(UntilFallStarts());
    double start = Time::timeAsDouble() - kFrame;
    float pitch = Board::NodeSize();
    float row0 = board->NodeLocalPosition(0, 2).y;
    Item* fresh[3] = {At(0, 2), At(1, 2), At(2, 2)};
    // The lowest cell's piece waits lowest: one, two and three cells above row 0.
    for (int r = 0; r < 3; ++r) {
        ASSERT_TRUE(fresh[r]);
        float expected = row0 + (3 - r) * pitch;
        EXPECT_NEAR(fresh[r]->transform().localPosition.y, expected, pitch * 0.2f) << "row " << r;
    }
    ASSERT_TRUE(UntilLanded());
    double took = Time::timeAsDouble() - start;
    float dropTime = Configure::instance->dropTime;
    EXPECT_NEAR(took, 3 * dropTime, 2 * kFrame) << "each falls three cells at dropTime a cell";
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(fresh[r]->transform().localPosition.y, board->NodeLocalPosition(r, 2).y, 1e-4);
}

TEST_F(FallTest, APieceDestroyedWhileFallingGivesItsFallBack) {
    ASSERT_NE(Play("refill_stack"), nullptr);
    // Slow falls, so that a destruction (1.2 s) ends before the fall does.
    Configure::instance->dropTime = 1.0f;
    Swap(2, 3, D::LEFT);
    ASSERT_TRUE(UntilFallStarts());
    Item* falling = At(1, 2);
    ASSERT_TRUE(falling && falling->dropping);
    int dropping = board->droppingItems;
    Ref<Item> ref(falling);
    // What a single-piece booster does to the piece under the finger.
    falling->Destroy(false);
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 2.0));
    EXPECT_TRUE(board->GetNode(0, 2)->item->dropping) << "the others are still on their way";
    EXPECT_EQ(board->droppingItems, dropping - 1) << "its fall will never complete: it is given back";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->droppingItems, 0);
    EXPECT_EQ(board->destroyingItems, 0);
}

}  // namespace
}  // namespace pondara::test
