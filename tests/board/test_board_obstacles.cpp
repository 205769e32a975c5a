// Obstacles and collectibles: what one hit does to each and which target it serves.
#include "board/board_test.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;
using T = ITEM_TYPE;

TEST_F(BoardTest, EachPieceOnAWaffleTakesOffOneLayer) {
    ASSERT_NE(Play("waffles"), nullptr);
    ASSERT_EQ(board->target1Left, 5);
    Swap(3, 2, D::TOP);
    ASSERT_TRUE(NextDestructionWave());
    ASSERT_TRUE(board->GetNode(2, 0)->waffle);
    EXPECT_EQ(board->GetNode(2, 0)->waffle->type, WAFFLE_TYPE::WAFFLE_2);
    EXPECT_FALSE(board->GetNode(2, 1)->waffle) << "the last layer is gone";
    // The fish that moved in stood on the two-layer waffle.
    ASSERT_TRUE(board->GetNode(2, 2)->waffle);
    EXPECT_EQ(board->GetNode(2, 2)->waffle->type, WAFFLE_TYPE::WAFFLE_1);
    EXPECT_EQ(board->target1Left, 2) << "one WAFFLE unit per layer";
    ASSERT_TRUE(Settle());
    EXPECT_GE(board->target1Left, 0);
}

TEST_F(BoardTest, ALineFreesACagedFishButDoesNotTakeIt) {
    ASSERT_NE(Play("cage_in_line"), nullptr);
    Item* caged = At(2, 1);
    Ref<Item> ref(caged);
    EXPECT_FALSE(caged->Movable());
    Swap(3, 2, D::TOP);
    ASSERT_TRUE(NextDestructionWave());
    ASSERT_TRUE(ref) << "the cage breaks instead";
    EXPECT_FALSE(board->GetNode(2, 1)->cage);
    EXPECT_TRUE(caged->Movable());
    EXPECT_EQ(board->target2Left, 0) << "the cage counts";
    EXPECT_EQ(board->target1Left, 8) << "the freed fish does not";
    EXPECT_EQ(board->score, 2 * ScoreItem()) << "nor does it score";
    EXPECT_FALSE(caged->destroying) << "its protection lasts destroyTime only";
}

TEST_F(BoardTest, ADestroyedFishDamagesTheObstaclesBesideIt) {
    ASSERT_NE(Play("neighbours"), nullptr);
    Ref<Item> marshmallow(At(1, 0)), chocolate(At(1, 1)), blueRock(At(3, 1)), greenRock(At(3, 0));
    Swap(3, 2, D::TOP);
    ASSERT_TRUE(NextDestructionWave());
    EXPECT_FALSE(marshmallow);
    EXPECT_FALSE(chocolate) << "the two-layer chocolate was replaced...";
    EXPECT_EQ(TypeAt(1, 1), T::CHOCOLATE_1_LAYER) << "...by one of one layer";
    EXPECT_FALSE(blueRock) << "a rock candy breaks beside a fish of its colour";
    EXPECT_TRUE(greenRock) << "and only then";
    EXPECT_EQ(board->target1Left, 0);  // marshmallow
    EXPECT_EQ(board->target2Left, 0);  // chocolate layer
    EXPECT_EQ(board->target3Left, 0);  // rock candy
    EXPECT_EQ(board->target4Left, 7);  // the three blue fish
    // Obstacles do not damage each other: the green rock candy beside the broken blue one stays.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(greenRock);
}

TEST_F(BoardTest, AGingerbreadClimbsOneCellAtTheEndOfATurnAndNewOnesKeepToTheMaximum) {
    // With both skips of the turn's draw spent, the end of the turn makes a new gingerbread
    // whenever the board holds fewer than the maximum: only the maximum stops it.
    struct Case {
        int maxOnBoard;
        size_t afterTheTurn;
    } const cases[] = {{1, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxOnBoard);
        ASSERT_NE(Play("gingerbread_climbs"), nullptr);
        LevelLoader::instance->maxGingerbread = c.maxOnBoard;
        board->skipGingerbreadCount = 2;
        Ref<Item> ginger(At(4, 2)), above(At(3, 2));
        Swap(1, 5, D::TOP);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(ginger);
        EXPECT_EQ(ginger->node->i, 3);
        EXPECT_EQ(ginger->node->j, 2);
        ASSERT_TRUE(above);
        EXPECT_EQ(above->node->i, 4) << "they traded places";
        EXPECT_EQ(board->GingerbreadOnBoard().size(), c.afterTheTurn);
    }
}

TEST_F(BoardTest, AClimbedGingerbreadDraggedOffTheEdgeStaysAndCostsNoMove) {
    ASSERT_NE(Play("gingerbread_at_the_edge"), nullptr);
    Ref<Item> ginger(At(4, 0));
    Swap(1, 5, D::TOP);
    // Until the hint shows: a board left without a move is recoloured first, and the turn that
    // follows the recolouring moves the gingerbread again.
    bool climbed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            climbed |= ginger && ginger->node->i < 4;
            return BoardSettled(*board) && !board->hintItems.empty();
        },
        30.0));
    ASSERT_TRUE(ginger);
    ASSERT_TRUE(climbed);
    const int row = ginger->node->i;  // a line below may have let it fall back since
    ASSERT_EQ(ginger->node->j, 0);
    // The climb's swap target must not outlive the climb: it used to swap the piece with itself.
    int moves = board->moveLeft;
    Ref<Item> below(At(row + 1, 0)), beside(At(row, 1));
    Swap(row, 0, D::LEFT);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(board->moveLeft, moves);
    ASSERT_TRUE(ginger);
    EXPECT_EQ(ginger->node->i, row);
    EXPECT_EQ(ginger->node->j, 0);
    ASSERT_TRUE(below && beside);
    EXPECT_EQ(below->node->i, row + 1) << "nothing traded places";
    EXPECT_EQ(beside->node->j, 1);
}

TEST_F(BoardTest, AGingerbreadInTheTopRowEscapesAsAPlainFish) {
    ASSERT_NE(Play("gingerbread_escapes"), nullptr);
    Ref<Item> ginger(At(0, 1));
    Swap(1, 5, D::TOP);
    ASSERT_TRUE(Settle());
    // It became a plain fish; lines it may have made since took it away.
    if (ginger) {
        EXPECT_FALSE(ginger->IsGingerbread());
    }
    EXPECT_TRUE(board->GingerbreadOnBoard().empty()) << "and no gingerbread is made the turn one escapes";
    EXPECT_EQ(board->target1Left, 5) << "an escape counts for nothing";
}

TEST_F(BoardTest, ACollectibleAtACollectionPointLeavesTheBoard) {
    ASSERT_NE(Play("collectibles"), nullptr);
    EXPECT_TRUE(board->GetNode(5, 1)->transform().Find("Box")) << "the collection point is drawn";
    Ref<Item> atPoint(At(5, 1)), elsewhere(At(0, 4));
    Swap(3, 1, D::TOP);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(atPoint);
    EXPECT_TRUE(elsewhere) << "not at a collection point";
    EXPECT_EQ(board->target1Left, 1);
    EXPECT_EQ(board->flyingItems, 0);
}

TEST_F(BoardTest, TwoSlotsOfOneColourFillInTurn) {
    ASSERT_NE(Play("two_orange_slots"), nullptr);
    Ref<Item> breaker(At(4, 1));
    Swap(2, 2, D::RIGHT);
    ASSERT_TRUE(NextDestructionWave());
    EXPECT_FALSE(breaker) << "the orange column breaker went with its colour";
    // Eight plain orange fish: five for the first slot, then three for the second; the breaker
    // counts for no slot of plain fish.
    EXPECT_EQ(board->target1Left, 0);
    EXPECT_EQ(board->target2Left, 1);
    ASSERT_TRUE(Settle());
    EXPECT_GE(board->target2Left, 0);
}

TEST_F(BoardTest, MarshmallowsFallInOnlyWhileTheTargetNeedsThem) {
    ASSERT_NE(Play("neighbours"), nullptr);
    // The marshmallow slot (1 left) plus the level's allowance (0): one on the board is enough.
    EXPECT_EQ(board->MarshmallowOnBoard(), 1);
    EXPECT_FALSE(board->CheckGenerateMarshmallow());
    LevelLoader::instance->marshmallowMoreThanTarget = 1;
    EXPECT_TRUE(board->CheckGenerateMarshmallow());
}

// Refills while marshmallows and collectibles are wanted: each refill brings at most one
// marshmallow, and collectibles only into the top row of the columns the level lists.
TEST_F(BoardTest, RefillsBringOneMarshmallowAtMostAndCollectiblesOnlyWhereListed) {
    ASSERT_NE(Load("refill_obstacles"), nullptr);
    auto clear = [this](int i, int j) {
        Node* n = board->GetNode(i, j);
        if (Item* p = n ? n->item.get() : nullptr) {
            n->item = nullptr;
            GameObject::DestroyImmediate(p->gameObject());
        }
    };
    int refillsWithAMarshmallow = 0, collectibles = 0;
    for (int round = 0; round < 30; ++round) {
        // Empty the top three rows, marshmallows and collectibles from earlier rounds included.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 6; ++j) clear(i, j);
        board->GenerateNewItems(true, Vec3{});
        int marshmallows = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 6; ++j) {
                Item* p = At(i, j);
                ASSERT_NE(p, nullptr) << i << "," << j;
                marshmallows += p->IsMarshmallow() ? 1 : 0;
                if (p->IsCollectible()) {
                    ++collectibles;
                    EXPECT_EQ(i, 0) << "a collectible enters the top row only";
                    EXPECT_TRUE(j == 1 || j == 4) << "column " << j << " is not listed";
                }
            }
        EXPECT_LE(marshmallows, 1) << "round " << round;
        refillsWithAMarshmallow += marshmallows;
    }
    // Both kinds did come: the limits above were put to the test.
    EXPECT_GT(refillsWithAMarshmallow, 10);
    EXPECT_GT(collectibles, 10);
}

// A destroyed fish damages the obstacles beside it, except during the bonus play.
TEST_F(BoardTest, NeighbourDamageIsOffDuringTheBonusPlay) {
    struct Case {
        GAME_STATE state;
        bool damaged;
    } const cases[] = {{GAME_STATE::WAITING_USER_SWAP, true}, {GAME_STATE::PRE_WIN_AUTO_PLAYING, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.state));
        ASSERT_NE(Play("neighbours"), nullptr);
        Ref<Item> marshmallow(At(1, 0)), chocolate(At(1, 1)), blueRock(At(3, 1));
        board->state = c.state;
        At(2, 0)->Destroy(false);
        At(2, 1)->Destroy(false);
        ASSERT_TRUE(RunUntil([this] { return board->destroyingItems == 0; }, 5.0));
        EXPECT_EQ(!marshmallow, c.damaged);
        EXPECT_EQ(!chocolate, c.damaged) << "a two-layer chocolate loses a layer";
        EXPECT_EQ(!blueRock, c.damaged);
    }
}

}  // namespace
}  // namespace pondara::test
