// Building the board from a level: cells, floors, borders, pieces, the first fill without lines,
// and the queries every other part of the board leans on.
#include <algorithm>
#include <set>

#include "board/board_test.h"

namespace pondara::test {
namespace {

using T = ITEM_TYPE;

// Eight steps lie between the first and last cell on each axis: from -3.84 to 3.84 is 7.68, so
// neighbouring cells are 0.96 apart. The same step takes y from 2.84 down to -4.84, which puts the
// middle of the grid at x 0, y -1. Rows count downwards, so a larger row index means a smaller y.
TEST_F(BoardTest, ANineByNineBoardIsCentredUnderTheBar) {
    ASSERT_NE(Load("nine"), nullptr);
    ASSERT_EQ(board->rows(), 9);
    Vec3 first = board->NodeLocalPosition(0, 0);
    EXPECT_NEAR(first.x, -3.84f, 1e-5);
    EXPECT_NEAR(first.y, 2.84f, 1e-5);
    Vec3 last = board->NodeLocalPosition(8, 8);
    EXPECT_NEAR(last.x, 3.84f, 1e-5);
    EXPECT_NEAR(last.y, -4.84f, 1e-5);
    // Cells keep to the board's origin; their layers carry the position.
    Node* n = board->GetNode(8, 8);
    // The number fits row * columns + column counted from zero: 8 * 9 + 8 = 80.
    EXPECT_EQ(n->gameObject()->name, "Node 80");
    EXPECT_EQ(n->transform().localPosition, Vec3{});
    EXPECT_NEAR(n->item->transform().position().y, -4.84f, 1e-5);
}

// Positions off the grid must answer null instead of wrapping into the next row or reading past
// the cells.
TEST_F(BoardTest, GridQueriesStopAtTheEdges) {
    ASSERT_NE(Load("three"), nullptr);
    int rows = board->rows(), columns = board->columns();
    // Each of these calls breaks one bound and keeps the other index valid, so a missing check on
    // one side can't hide behind another.
    EXPECT_EQ(board->GetNode(-1, 0), nullptr);
    EXPECT_EQ(board->GetNode(0, columns), nullptr);
    EXPECT_EQ(board->GetNode(rows, 0), nullptr);
    EXPECT_EQ(board->GetNode(0, -1), nullptr);
    Node* corner = board->GetNode(0, 0);
    EXPECT_EQ(corner->TopNeighbor(), nullptr);
    EXPECT_EQ(corner->LeftNeighbor(), nullptr);
    // From (0, 0) this asks for row -1, column 1: the column exists, and the row alone has to stop
    // it.
    EXPECT_EQ(corner->TopRightNeighbor(), nullptr);
    EXPECT_EQ(corner->BottomRightNeighbor(), board->GetNode(1, 1));
    // The level needs at least three rows and four columns for this cell to exist.
    EXPECT_EQ(board->GetNode(2, 3)->OrderOnBoard(), 2 * columns + 3);
    // Holds only for a level whose cells all hold a piece; a hole or an empty cell in the fixture
    // would break the equality.
    EXPECT_EQ(board->GetListItems().size(), static_cast<size_t>(rows * columns));
}

TEST_F(BoardTest, TheFirstFillHasNoLineAndOnlyColoursInPlay) {
    // The fill is random, so one lucky board proves little; the seed is part of the messages so
    // that a failing board can be loaded again.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        ASSERT_NE(Load("random_fill", seed), nullptr);
        EXPECT_TRUE(NoRunStands()) << "seed " << seed;
        std::set<int> inPlay(LevelLoader::instance->usingColors.begin(), LevelLoader::instance->usingColors.end());
        for (Item* p : board->GetListItems()) {
            EXPECT_TRUE(p->IsCookie()) << "seed " << seed;
            EXPECT_TRUE(inPlay.count(p->color)) << "seed " << seed << " colour " << p->color;
            // The piece shows its colour through its one active colour child.
            Transform& t = p->transform();
            // Stops the test before the loop below asks for a child that isn't there.
            ASSERT_GE(t.childCount(), 6);
            // Colours count from 1 and children from 0: a piece of colour 3 has child 2 active and
            // the other five inactive.
            for (int k = 0; k < 6; ++k) EXPECT_EQ(t.GetChild(k)->gameObject()->activeSelf(), k == p->color - 1);
        }
        // The framework runs SetUp once per test, not once per pass, so each pass clears the
        // engine and prepares the fixture by hand for the next seed.
        Engine::Reset();
        SetUp();
    }
}

// The line is laid by the level itself, so no choice of random colours can remove it. The fill has
// to give up with a message and leave row 2 as the level drew it.
TEST_F(BoardTest, FixedPiecesInALineAreKeptAndTheFillStops) {
    ASSERT_NE(Load("fixed_run"), nullptr);
    EXPECT_TRUE(Debug::HasLine("GenerateNoMatches")) << "one diagnostic line";
    for (int j = 0; j < 3; ++j) EXPECT_EQ(TypeAt(2, j), T::COOKIE_1);
}

TEST_F(BoardTest, HolesPassThroughCellsAndBorders) {
    ASSERT_NE(Load("island"), nullptr);
    // A set ignores the order of the children, and comparing whole sets also fails on a child that
    // shouldn't be there.
    auto childNames = [](GameObject* go) {
        std::set<std::string> names;
        for (int k = 0; k < go->transform().childCount(); ++k)
            names.insert(go->transform().GetChild(k)->gameObject()->name);
        return names;
    };
    // Every position has a cell and a floor, also the holes.
    for (Node* n : board->nodes) ASSERT_TRUE(n->tile) << n->gameObject()->name;
    Node* hole = board->GetNode(0, 0);
    EXPECT_EQ(hole->tile->type, TILE_TYPE::NONE);
    // The two kinds of cell without a stored piece differ here: a plain hole blocks what falls, a
    // pass-through cell lets it by but keeps nothing.
    EXPECT_FALSE(hole->CanGoThrough());
    Node* through = board->GetNode(0, 3);
    EXPECT_EQ(through->tile->type, TILE_TYPE::PASS_THROUGH);
    EXPECT_TRUE(through->CanGoThrough());
    EXPECT_FALSE(through->CanStoreItem());
    EXPECT_FALSE(through->item);
    EXPECT_EQ(childNames(through->gameObject()), (std::set<std::string>{"Tile"})) << "no mask, no piece";
    EXPECT_EQ(through->tile->transform().childCount(), 0) << "a pass-through cell draws no border";

    Node* island = board->GetNode(1, 1);
    EXPECT_EQ(childNames(island->gameObject()), (std::set<std::string>{"Tile", "Item", "Mask"}));
    EXPECT_EQ(childNames(island->tile->gameObject()),
              (std::set<std::string>{"top_left_corner_right_corner", "bottom_left_corner_right_corner",
                                     "left_top_corner_bottom_corner", "right_top_corner_bottom_corner"}));
    // Comparing two world positions cancels out where the board stands, leaving only the border's
    // offset above its floor.
    GameObject* top = island->tile->transform().Find("top_left_corner_right_corner")->gameObject();
    EXPECT_NEAR(top->transform().position().y - island->tile->transform().position().y, 0.55f, 1e-5);

    // Collection points are drawn only for a collectible target.
    int boxes = 0;
    for (Node* n : board->nodes) boxes += n->transform().Find("Box") ? 1 : 0;
    EXPECT_EQ(boxes, 0);
}

// In these cases the first two flags settle the left or top end of a border and the last two its
// right or bottom end. Both clear gives a corner, only the second set a straight end, both set a
// bevel. So false, true, false, false is straight on the left with a corner on the right:
// "top_top_right_corner".
TEST(BorderNames, FollowTheFloorAround) {
    struct Case {
        bool a, b, c, d;
        const char *top, *left;
    } const cases[] = {
        {false, false, false, false, "top_left_corner_right_corner", "left_top_corner_bottom_corner"},
        {false, true, false, true, "top_top_top", "left_left_left"},
        {true, true, true, true, "top_left_bevel_right_bevel", "left_top_bevel_bottom_bevel"},
        {false, true, false, false, "top_top_right_corner", "left_left_bottom_corner"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tile::BorderTopName(c.a, c.b, c.c, c.d), c.top);
        EXPECT_EQ(Tile::BorderLeftName(c.a, c.b, c.c, c.d), c.left);
    }
}

TEST(PieceKinds, QueriesAndConversions) {
    // Equal x and y is the tie, and it goes to the column breaker; the next line has x clearly
    // larger and gets the row breaker.
    EXPECT_EQ(Item::GetColRowBreaker(T::COOKIE_3, {0.7f, 0.7f, 0}), T::COOKIE_3_COLUMN_BREAKER);
    EXPECT_EQ(Item::GetColRowBreaker(T::COOKIE_3, {0.8f, 0.1f, 0}), T::COOKIE_3_ROW_BREAKER);
    EXPECT_EQ(Item::GetBombBreaker(T::COOKIE_2_X_BREAKER), T::COOKIE_2_BOMB_BREAKER);
    EXPECT_EQ(Item::GetXBreaker(T::COOKIE_6_ROW_BREAKER), T::COOKIE_6_X_BREAKER);
    // None of these kinds has a cookie to convert to. That includes gingerbread, although it joins
    // runs by its colour.
    for (T none : {T::MARSHMALLOW, T::COOKIE_RAINBOW, T::GINGERBREAD_1, T::CHOCOLATE_2_LAYER, T::COLLECTIBLE_4}) {
        EXPECT_EQ(Item::GetCookie(none), T::NONE) << ToString(none);
        EXPECT_EQ(Item::GetBombBreaker(none), T::NONE) << ToString(none);
    }
    EXPECT_FALSE(Item::IsBreaker(T::COOKIE_RAINBOW));
    EXPECT_TRUE(Item::IsBreaker(T::COOKIE_4_X_BREAKER));
}

// Moving and matching are separate questions: a cage takes away only the first, a rock both.
TEST_F(BoardTest, KindsThatMoveAndMatch) {
    ASSERT_NE(Load("slide_around_fixed_caged"), nullptr);
    Item* caged = At(3, 2);
    Item* rock = At(3, 3);
    Item* plain = At(0, 0);
    EXPECT_FALSE(caged->Movable());
    EXPECT_TRUE(caged->Matchable()) << "a caged piece still matches";
    EXPECT_FALSE(rock->Movable());
    EXPECT_FALSE(rock->Matchable());
    EXPECT_TRUE(plain->Movable());
    // No tick runs before the last check, so the cell's field is cleared by hand and the answer
    // doesn't depend on when the destruction takes effect.
    Object::Destroy(caged->node->cage->gameObject());
    caged->node->cage = nullptr;
    EXPECT_TRUE(caged->Movable()) << "once the cage is gone it moves again";
}

}  // namespace
}  // namespace pondara::test
