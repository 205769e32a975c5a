// Hints while the board waits, in their order, and the regeneration of a board without moves.
#include <set>

#include "board/board_test.h"

namespace pondara::test {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Turns the hinted pieces into board positions that can be compared with a literal. The set drops
// their order, so a test that cares about order has to read hintItems itself.
Cells HintCells(const Board& b) {
    Cells cells;
    // An entry whose piece is gone, or whose piece has no cell, is skipped rather than followed.
    for (const auto& h : b.hintItems)
        if (Item* p = h.get(); p && p->node) cells.insert({p->node->i, p->node->j});
    return cells;
}

struct HintCase {
    // Also becomes the test's name through the generator below, so it must be unique and made of
    // letters, digits and underscores.
    const char* fixture;
    Cells expected;
};
// Printed by meaning: the default printout shows the raw bytes of the pointers inside, which
// differ between builds and end up in the test names.
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.fixture; }

class HintOrder : public BoardTest, public ::testing::WithParamInterface<HintCase> {};

// The whole set is compared, so a hint of a lower rank mixed in with the right one fails as well.
TEST_P(HintOrder, RainbowFirstThenBreakersThenColours) {
    ASSERT_NE(Play(GetParam().fixture), nullptr);
    ASSERT_TRUE(RunUntil([this] { return !board->hintItems.empty(); }, 1.0));
    EXPECT_EQ(HintCells(*board), GetParam().expected);
}

// A rainbow hint is a single cell, a breaker hint a pair, a colour hint three cells. The walled
// board expects the same cells as the colour board, which shows the search moving on when the
// rainbow has no move.
INSTANTIATE_TEST_SUITE_P(Boards, HintOrder,
                         ::testing::Values(HintCase{"hint_all_kinds", {{0, 0}}},
                                           HintCase{"hint_breakers", {{5, 5}, {5, 4}}},
                                           HintCase{"hint_colour", {{2, 3}, {3, 2}, {3, 1}}},
                                           // A rainbow walled in by chocolates offers no move.
                                           HintCase{"hint_rainbow_walled", {{2, 3}, {3, 2}, {3, 1}}}),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(BoardTest, TheBreakerHintNamesTheNeighbourFirst) {
    ASSERT_NE(Play("hint_breakers"), nullptr);
    // Guards the two indexed reads below.
    ASSERT_EQ(board->hintItems.size(), 2u);
    EXPECT_EQ(board->hintItems[0].get(), At(5, 5));
    EXPECT_EQ(board->hintItems[1].get(), At(5, 4));
}

TEST_F(BoardTest, TheHintShakesAfterTheDelayAndOnlyTheHintedPieces) {
    ASSERT_NE(Play("hint_colour"), nullptr);
    Item* hinted = At(2, 3);
    Item* other = At(0, 0);
    auto offset = [this](Item* p) {
        // Home is worked out from the cell the piece belongs to now, so the same measure still
        // holds after a swap has given it another cell.
        Vec3 home = board->NodeLocalPosition(p->node->i, p->node->j);
        return (p->transform().localPosition - home).magnitude();
    };
    // Stops 0.3 seconds short of the delay; the 1.5 seconds watched below then cover the rest of
    // the delay and a good part of the shake.
    Advance(Configure::instance->hintDelay - 0.3);
    EXPECT_LT(offset(hinted), 1e-4) << "still before the delay";
    // A shaking piece keeps passing through its home position, so a single sample could read
    // almost zero; the largest offset over the ticks is kept instead.
    float most = 0;
    double end = Time::timeAsDouble() + 1.5;
    while (Time::timeAsDouble() < end) {
        Tick();
        most = std::max(most, offset(hinted));
        EXPECT_LT(offset(other), 1e-4);
    }
    EXPECT_GT(most, 0.05f) << "the hinted piece was shaken";
    // A swap stops the shake and puts the pieces back on their cells first.
    Swap(2, 3, SWAP_DIRECTION::BOTTOM);
    // The hinted piece moves from (2, 3) to (3, 3) and lines up with (3, 1) and (3, 2). Positions
    // are compared only after the falls that follow have ended.
    ASSERT_TRUE(Settle());
    for (Node* n : board->nodes)
        if (n->item) {
            EXPECT_LT(offset(n->item.get()), 1e-3) << n->gameObject()->name;
        }
}

TEST_F(BoardTest, WithHintsOffNothingIsShownNorRegenerated) {
    ASSERT_NE(Load("no_moves", 7, [] { Configure::instance->showHint = false; }), nullptr);
    bool regenerated = false;
    // The condition never comes true, so this plays the full twelve seconds and looks at the state
    // along the way.
    RunUntil(
        [&] {
            regenerated |= board->state == GAME_STATE::NO_MATCHES_REGENERATING;
            return false;
        },
        12.0);
    EXPECT_FALSE(regenerated);
    EXPECT_TRUE(board->hintItems.empty());
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
}

TEST_F(BoardTest, ABoardWithoutMovesIsRecolouredOutOfView) {
    ASSERT_NE(Load("no_moves"), nullptr);
    bool regenerating = false, popup = false;
    float leftmost = 0;
    // The state and the popup are passing things, so each is remembered once seen. Requiring the
    // regeneration first keeps the wait from ending on the board that is settled before it starts.
    ASSERT_TRUE(RunUntil(
        [&] {
            regenerating |= board->state == GAME_STATE::NO_MATCHES_REGENERATING;
            popup |= GameObject::Find("NoMatchesdPopup(Clone)") != nullptr;
            leftmost = std::min(leftmost, board->transform().position().x);
            return regenerating && BoardSettled(*board);
        },
        30.0));
    EXPECT_TRUE(popup);
    // The tenth of slack allows for positions being sampled, not followed: at a width of 10 the
    // board must be seen left of -9.
    EXPECT_LT(leftmost, -0.9f * Camera::main()->worldWidth()) << "slid a screen to the left";
    EXPECT_NEAR(board->transform().position().x, 0, 1e-4) << "and back";
    EXPECT_TRUE(NoRunStands());
    EXPECT_TRUE(RunUntil([this] { return !board->hintItems.empty(); }, 1.0))
        << "a move exists now; state " << ToString(board->state) << " checks " << board->checkHintCall;
}

TEST_F(BoardTest, ABoardNoColouringCanFixComesBackIntoViewAndTheLevelIsLost) {
    ASSERT_NE(Load("no_moves_ever"), nullptr);
    int regenerations = 0;
    bool wasRegenerating = false;
    // Counts entries into the state, not the checks spent in it: no, yes, yes, no, yes makes two.
    auto count = [&] {
        bool now = board->state == GAME_STATE::NO_MATCHES_REGENERATING;
        if (now && !wasRegenerating) ++regenerations;
        wasRegenerating = now;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            count();
            return regenerations > 0 && board->levelEnded();
        },
        15.0));
    // Keeps counting for five seconds after the level has ended, so that a late second attempt
    // would show.
    RunUntil(
        [&] {
            count();
            return false;
        },
        5.0);
    EXPECT_EQ(regenerations, 1) << "it does not try again and again";
    EXPECT_NE(GameObject::Find("LosePopup(Clone)"), nullptr) << "the player is not left with a board that can not move";
    EXPECT_EQ(GameObject::Find("WinPopup(Clone)"), nullptr);
    int lines = 0;
    // Counts the lines instead of asking whether one exists, so a repeated message fails too.
    for (const auto& line : Debug::Lines()) lines += line.find("The level can not go on") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_NEAR(board->transform().position().x, 0, 1e-4) << "the board is back in view under the popup";
}

// Recolouring a board without moves changes the plain fish that can move, and nothing else.
TEST_F(BoardTest, RecolouringLeavesBreakersRainbowsCagedFishAndObstaclesAlone) {
    ASSERT_NE(Load("regenerate_mix"), nullptr);
    // The type is copied beside the reference, since the piece itself would only show its type
    // after the recolouring.
    struct Kept {
        Ref<Item> piece;
        ITEM_TYPE type;
    };
    std::vector<Kept> kept;
    std::vector<Ref<Item>> plain;
    for (Node* n : board->nodes) {
        Item* p = n->item.get();
        if (!p) continue;
        // A caged fish is a cookie but not movable, so it lands among the kept pieces.
        if (p->IsCookie() && p->Movable())
            plain.emplace_back(p);
        else
            kept.push_back({p, p->type});
    }
    ASSERT_EQ(kept.size(), 9u) << "four breakers, a rainbow, a caged fish, three obstacles";
    std::set<int> colours = {1, 2, 3, 4, 5, 6};
    std::set<Item*> recoloured;
    // A piece can draw its old colour again by chance, so changes are gathered over ten rounds.
    for (int round = 0; round < 10; ++round) {
        std::vector<ITEM_TYPE> before;
        for (const auto& p : plain) before.push_back(p->type);
        // Called directly, without waiting for the board to find itself out of moves.
        board->NoMoveRegenerate();
        for (const auto& k : kept) {
            ASSERT_TRUE(k.piece);
            EXPECT_EQ(k.piece->type, k.type) << "at " << k.piece->node->i << "," << k.piece->node->j;
        }
        for (size_t k = 0; k < plain.size(); ++k) {
            ASSERT_TRUE(plain[k]);
            EXPECT_TRUE(plain[k]->IsCookie());
            EXPECT_TRUE(colours.count(plain[k]->color));
            if (plain[k]->type != before[k]) recoloured.insert(plain[k].get());
        }
    }
    // Pieces are counted once however often they changed: of 40 plain fish, at least 21 must have
    // changed in some round.
    EXPECT_GT(recoloured.size(), plain.size() / 2) << "the plain fish did get new colours";
}

}  // namespace
}  // namespace pondara::test
