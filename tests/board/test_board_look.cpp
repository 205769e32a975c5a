// What the player sees of a destruction: pieces pop from sight at once while their cells stay
// held, a blast reaches near pieces before far ones, a layered obstacle stays in sight.
#include <map>

#include "board/destroy_look.h"
#include "board/item.h"
#include "board/node.h"
#include "board_test.h"
#include "platform/sprite_renderer.h"

namespace pondara::test {
namespace {

float Alpha(Item* p) {
    auto* r = p ? p->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->color.a : -1.f;
}

TEST(DestroyLookCurves, PopsOutAndBlastsArriveInOrder) {
    using namespace DestroyLook;
    EXPECT_FLOAT_EQ(PopAt(-0.1f).alpha, 1) << "waiting for the blast, the piece is whole";
    EXPECT_GT(PopAt(0.05f).scale, 1.f) << "it swells first";
    EXPECT_FLOAT_EQ(PopAt(kPopSeconds).alpha, 0);
    EXPECT_FLOAT_EQ(PopAt(kPopSeconds).scale, 0);
    EXPECT_FLOAT_EQ(PopAt(1.0f).alpha, 0) << "and stays gone";
    EXPECT_FLOAT_EQ(FlinchAt(0.5f).scale, 1);
    EXPECT_FLOAT_EQ(FlinchAt(0.5f).alpha, 1);
    // Beam: reaches the next cell almost at once and the far end of a 9-row board within 0.6 s.
    float last = -1;
    for (float cells : {0.f, 1.f, 2.f, 4.f, 6.f, 8.f}) {
        float t = BeamReachSeconds(cells);
        EXPECT_GT(t, last) << cells;
        EXPECT_LE(t, 0.6f) << cells;
        last = t;
    }
    EXPECT_FLOAT_EQ(BeamReachSeconds(-3), BeamReachSeconds(3));
    EXPECT_LT(BeamReachSeconds(1), 0.05f);
}

TEST_F(BoardTest, AMatchedPieceVanishesAtOnceWhileItsCellStaysHeld) {
    ASSERT_TRUE(Play("three"));
    Ref<Item> a = At(2, 0), b = At(2, 1);
    Swap(3, 2, SWAP_DIRECTION::TOP);
    ASSERT_TRUE(RunUntil([&] { return board->destroyingItems > 0; }, 2.0));
    Advance(DestroyLook::kPopSeconds + 0.05);
    for (Item* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p) << "the cell is held for the whole destruction";
        EXPECT_TRUE(p->destroying);
        EXPECT_FLOAT_EQ(Alpha(p), 0) << "the piece is out of sight";
        EXPECT_LT(p->transform().localScale.x, 0.05f);
    }
    EXPECT_EQ(At(2, 0), a.get());
    EXPECT_GT(board->destroyingItems, 0);
    EXPECT_TRUE(Settle());
}

TEST_F(BoardTest, AColumnBlastReachesNearPiecesBeforeFarOnes) {
    ASSERT_TRUE(Play("column_blast"));
    std::map<int, Ref<Item>> column;  // row → piece in column 1 (the breaker's)
    for (int i = 0; i < board->rows(); ++i) column[i] = At(i, 1);
    Swap(3, 2, SWAP_DIRECTION::BOTTOM);
    std::map<int, double> faded;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto& [i, ref] : column)
                if (Item* p = ref.get(); p && !faded.count(i) && Alpha(p) < 0.5f) faded[i] = Time::timeAsDouble();
            return faded.size() == column.size();
        },
        3.0));
    // The breaker sits in row 4: rows further from it fade later.
    for (int d = 1; d <= 4; ++d) {
        EXPECT_GE(faded[4 - d], faded[4 - d + 1]) << "row " << 4 - d;
        EXPECT_GE(faded[4 + d], faded[4 + d - 1]) << "row " << 4 + d;
    }
    EXPECT_GE(faded[0] - faded[3], 0.05) << "a sweep the eye can follow";
    EXPECT_LT(faded[8] - faded[4], 0.8) << "and done well within the cell's hold";
    EXPECT_TRUE(Settle());
}

TEST_F(BoardTest, AChocolateThatLosesALayerStaysInSight) {
    ASSERT_TRUE(Play("neighbours"));
    Ref<Item> chocolate = At(1, 1);
    ASSERT_TRUE(chocolate && chocolate->IsChocolate());
    Swap(3, 2, SWAP_DIRECTION::TOP);
    ASSERT_TRUE(RunUntil([&] { return chocolate && chocolate->destroying; }, 2.0));
    Advance(0.5);
    ASSERT_TRUE(chocolate);
    EXPECT_FLOAT_EQ(Alpha(chocolate.get()), 1);
    EXPECT_FLOAT_EQ(chocolate->transform().localScale.x, 1);
    EXPECT_TRUE(Settle());
    Item* thinner = At(1, 1);
    ASSERT_TRUE(thinner);
    EXPECT_EQ(thinner->type, ITEM_TYPE::CHOCOLATE_1_LAYER);
    EXPECT_FLOAT_EQ(Alpha(thinner), 1);
}

}  // namespace
}  // namespace pondara::test
