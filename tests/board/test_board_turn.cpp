// The turn cycle: the level start, routines that overlap, the end of a turn and of a level.
#include "board/board_test.h"
#include "level/game_data.h"
#include "platform/animator.h"
#include "platform/graphics.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;

// rfind with start position 0 can match only at the beginning of the line, so this counts lines
// that start with the prefix: "count: 3" counts for "count: ", "the count: 3" does not.
int CountLines(const std::string& prefix) {
    int n = 0;
    for (const auto& line : Debug::Lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Replaces the advertisement link and only counts the calls. The tests keep it on their own stack
// and hand its address to AdsLink::current, so they put that pointer back to nullptr before the
// object goes away.
struct CountingAds : AdsLink {
    int interstitials = 0, banners = 0;
    void ShowInterstitial() override { ++interstitials; }
    void ShowBanner() override { ++banners; }
};

// Follows the opening by the clock: popup up at 0.5 s, closing at 1.5 s, removed at 2.0 s. The
// steps add up to 0.4, 0.7, 1.45 and 1.70 s, which puts a check shortly before or after each
// change.
TEST_F(BoardTest, TheLevelOpensWithTheTargetPopup) {
    ASSERT_NE(Load("three"), nullptr);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    Advance(0.4);
    EXPECT_EQ(GameObject::Find("TargetPopup(Clone)"), nullptr);
    Advance(0.3);
    EXPECT_NE(GameObject::Find("TargetPopup(Clone)"), nullptr) << "shown from 0.5 s";
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    Advance(0.75);
    EXPECT_NE(GameObject::Find("TargetPopup(Clone)"), nullptr) << "shown for a second";
    Advance(0.25);
    // A popup closes with its animation and is removed 0.5 s after the close began.
    GameObject* closing = GameObject::Find("TargetPopup(Clone)");
    // Three outcomes pass: the popup is already gone, it has no Animator, or its Animator is in
    // one of the closing states. The null test comes first because the others dereference the
    // pointer.
    EXPECT_TRUE(closing == nullptr || !closing->GetComponent<Animator>() ||
                closing->GetComponent<Animator>()->IsInState("Close") ||
                closing->GetComponent<Animator>()->IsInState("Closed"))
        << "closing after a second";
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    // 1.70 s have passed, so the wait may run to about 2.3 s; the check of the clock below narrows
    // the moment to 2.0 s, give or take 0.05.
    ASSERT_TRUE(RunUntil([this] { return board->state == GAME_STATE::WAITING_USER_SWAP; }, 0.6));
    EXPECT_EQ(GameObject::Find("TargetPopup(Clone)"), nullptr) << "gone once the board waits for the player";
    EXPECT_NEAR(Time::timeAsDouble(), 2.0, 0.05);
    EXPECT_EQ(board->moveLeft, 20);
    EXPECT_EQ(board->target1Left, 50);
}

TEST_F(BoardTest, TheFiveMovesBoosterAddsMovesAndShowsItsPopup) {
    // The callback arms the booster and stores a stock of 3 before the board is built, because
    // building it is what takes one from the stock and adds the moves.
    ASSERT_NE(Load("three", 7,
                   [] {
                       Configure::instance->beginFiveMoves = true;
                       GameData::instance->SaveBeginFiveMoves(3);
                   }),
              nullptr);
    // Read after the board is built: the one booster the player had armed is spent.
    const int stock = 2;
    EXPECT_EQ(GameData::instance->GetBeginFiveMoves(), stock);
    EXPECT_EQ(board->moveLeft, 20 + Configure::instance->plusMoves);
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Plus5MovesPopup(Clone)") != nullptr; }, 3.0));
    EXPECT_FALSE(Configure::instance->beginFiveMoves) << "switched off once shown";
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Plus5MovesPopup(Clone)") == nullptr; }, 1.5));
    // The stock is read a second time after the popup has gone: 3 became 2 when the board was
    // built, and showing the popup must not take another one.
    EXPECT_EQ(GameData::instance->GetBeginFiveMoves(), stock) << "and only once";
}

TEST_F(BoardTest, OverlappingRoutinesLeaveTheDecisionToTheLast) {
    ASSERT_NE(Play("breaker_catches_rainbow"), nullptr);
    // Lines logged during the level start would otherwise be included in the "count: " total
    // below.
    Debug::ClearLines();
    Swap(3, 2, D::TOP);
    int most = 0;
    bool unlockedEarly = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition doubles as a probe: each time RunUntil evaluates it, it records the
            // highest number of routines under way and whether the lock was ever open while one of
            // them still ran.
            most = std::max(most, board->matching);
            // An open lock counts as early only while matching is above 0, since the board is
            // meant to unlock once the last routine has ended.
            if (board->matching > 0 && !board->lockSwap) unlockedEarly = true;
            return BoardSettled(*board);
        },
        60.0));
    EXPECT_GE(most, 2) << "the rainbow's routine runs beside the swap's";
    EXPECT_FALSE(unlockedEarly) << "the board stays locked until the last routine has settled";
    EXPECT_EQ(CountLines("count: "), 1) << "only the last routine closes the turn";
    EXPECT_EQ(board->moveLeft, 19);
    EXPECT_TRUE(NoRunStands());
}

TEST_F(BoardTest, ATurnThatSettlesUnderAPopupIsDecidedWhenTheBoardComesBack) {
    ASSERT_NE(Play("one_move"), nullptr);
    CountingAds ads;
    AdsLink::current = &ads;
    Swap(3, 2, D::TOP);
    ASSERT_TRUE(board->lockSwap);
    // The player opens the settings during the cascade.
    board->state = GAME_STATE::OPENING_POPUP;
    // First wait until a routine has begun, then until the board is idle. With the second wait
    // alone, an idle board before the cascade starts could be taken for the end of it.
    ASSERT_TRUE(RunUntil([this] { return board->matching > 0; }, 2.0));
    ASSERT_TRUE(RunUntil([this] { return board->IsIdle(); }, 30.0));
    // Leaves a full second in which a decision made too soon would show up as a lose popup.
    Advance(1.0);
    EXPECT_EQ(board->moveLeft, 0);
    EXPECT_EQ(GameObject::Find("LosePopup(Clone)"), nullptr) << "nothing is decided under the popup";
    EXPECT_TRUE(board->turnEndPending());
    // The popup closes.
    board->state = GAME_STATE::WAITING_USER_SWAP;
    // No call announces that the popup closed. Setting the state back is enough, and within two
    // frames the board has to notice the pending turn end and decide it.
    Tick(2);
    EXPECT_NE(GameObject::Find("LosePopup(Clone)"), nullptr);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_FALSE(board->turnEndPending());
    Advance(0.5);
    EXPECT_EQ(ads.interstitials, 1);
    AdsLink::current = nullptr;
}

TEST_F(BoardTest, SpentMovesWithATargetLeftLoseTheLevel) {
    ASSERT_NE(Play("one_move"), nullptr);
    CountingAds ads;
    AdsLink::current = &ads;
    Debug::ClearLines();
    Swap(3, 2, D::TOP);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(board->levelEnded());
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_NE(GameObject::Find("LosePopup(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("WinPopup(Clone)"), nullptr);
    EXPECT_TRUE(Debug::HasLine("Lose1")) << "the loss counter went from 0 to 1";
    // The default of -1 tells a counter that was stored as 0 from one that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("numbershowAdsLose", -1), 0) << "and back to 0 for the advertisement";
    EXPECT_EQ(ads.interstitials, 0) << "the advertisement comes 0.1 s later";
    Advance(0.15);
    EXPECT_EQ(ads.interstitials, 1);
    EXPECT_EQ(ads.banners, 1);
    // Nothing more happens: touches are not taken.
    Item* before = At(0, 0);
    // The level is over, so this swap has to be ignored. The same Item pointer in the cell a
    // second later shows that the piece did not move.
    Swap(0, 0, D::RIGHT);
    Advance(1.0);
    EXPECT_EQ(At(0, 0), before);
    AdsLink::current = nullptr;
}

// One colour in play: every refill lines up again, and the rainbows it makes hand the cascade on
// from routine to routine. It is cut off and the level lost with one line in the log; the board
// then stays ended under the popup instead of churning on.
TEST_F(BoardTest, ACascadeWithoutEndLosesTheLevelWithOneLogLineAndAContinuedLevelPlaysOn) {
    ASSERT_NE(Play("one_colour"), nullptr);
    Debug::ClearLines();
    Swap(2, 2, D::RIGHT);
    // The limit is in game time and lies 10 s past the board's own cut-off, so the wait fails only
    // if the cut-off does not end the level.
    ASSERT_TRUE(RunUntil([this] { return board->levelEnded(); }, Board::kMaxCascadeSeconds + 10))
        << "destroying " << board->destroyingItems << ", dropping " << board->droppingItems << ", matching "
        << board->matching;
    // A routine that survived the cut-off would show in these ten seconds as matching above 0 or
    // as a second log line.
    Advance(10.0);
    EXPECT_TRUE(board->levelEnded());
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_NE(GameObject::Find("LosePopup(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("WinPopup(Clone)"), nullptr);
    EXPECT_EQ(board->matching, 0) << "every cascade routine has stopped";
    auto brokenEnds = [] {
        int lines = 0;
        // Unlike CountLines, this finds the text anywhere in a line; the comparison adds 1 for a
        // hit and 0 otherwise.
        for (const auto& line : Debug::Lines()) lines += line.find("The level can not go on") != std::string::npos;
        return lines;
    };
    EXPECT_EQ(brokenEnds(), 1);

    // Bought more moves, as the lose popup gives them: the board is the player's again, and the
    // next endless cascade ends the level the same way.
    board->moveLeft = 5;
    board->checkHintCall = 0;
    board->state = GAME_STATE::WAITING_USER_SWAP;
    board->Hint();
    ASSERT_TRUE(Settle(5.0)) << "the board takes touches again";
    // The cut-off left cells empty; a rainbow beside any piece is still a move.
    bool swapped = false;
    // Takes the first rainbow in node order that has a neighbouring piece and swaps it that way.
    // The swapped flag makes the outer loop pass over the remaining nodes, so exactly one move is
    // spent.
    for (Node* n : board->nodes) {
        if (swapped || !n->item || n->item->type != ITEM_TYPE::COOKIE_RAINBOW) continue;
        // Each neighbour getter is paired with the drag direction that leads to that neighbour;
        // the two must agree, or the swap would go to a cell that was not checked for a piece.
        const std::pair<Node* (Node::*)() const, D> around[] = {{&Node::RightNeighbor, D::RIGHT},
                                                                {&Node::LeftNeighbor, D::LEFT},
                                                                {&Node::BottomNeighbor, D::BOTTOM},
                                                                {&Node::TopNeighbor, D::TOP}};
        for (const auto& [neighbour, direction] : around) {
            Node* other = (n->*neighbour)();
            if (!other || !other->item) continue;
            Swap(n->i, n->j, direction);
            swapped = true;
            break;
        }
    }
    ASSERT_TRUE(swapped) << "no rainbow with a neighbour";
    ASSERT_TRUE(RunUntil([this] { return board->levelEnded(); }, Board::kMaxCascadeSeconds + 10));
    EXPECT_EQ(board->moveLeft, 4);
    // The log has not been cleared since before the first swap, so 2 is the total for both endless
    // cascades, one line each.
    EXPECT_EQ(brokenEnds(), 2);
}

// The praise banner after a turn, by the number of lines it found.
TEST_F(BoardTest, ThePraiseBannerFollowsTheLinesOfTheTurn) {
    ASSERT_NE(Play("three"), nullptr);
    GameObject* banner = GameObject::Create("ResultText");
    banner->SetActive(false);
    board->ResultText = banner;
    board->listSprite.clear();
    // Four separate Sprite objects, so that comparing pointers below shows which index was picked.
    for (int k = 0; k < 4; ++k) board->listSprite.push_back(std::make_shared<Sprite>());
    std::vector<std::string> sounds;
    // The player keeps a reference to the local sounds vector, so it is replaced by an empty one
    // at the end of the test, before the vector is destroyed.
    BoardSound::SetPlayer([&](std::string_view name) { sounds.emplace_back(name); });
    // The rows sit on both sides of each threshold: nothing up to 8, then new praise from 9, 15,
    // 21 and 27 lines. The row of 400 shows that the last step has no upper end.
    struct Case {
        int lines;
        const char* sound;  // "" none
        const char* name;
        int sprite;  // -1 none
    } const cases[] = {
        {0, "", "", -1},
        {8, "", "", -1},
        {9, "GoodSound", "Good", 0},
        {14, "GoodSound", "Good", 0},
        {15, "GreatSound", "Great", 1},
        {20, "GreatSound", "Great", 1},
        {21, "ExcellentSound", "Execelen", 2},
        {26, "ExcellentSound", "Execelen", 2},
        {27, "AmazingSound", "Amazing", 3},
        {400, "AmazingSound", "Amazing", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        sounds.clear();
        Debug::ClearLines();
        // Cleared for each row, or the sprite of the row before could pass for this one's result.
        board->spriteResultCurrent = nullptr;
        board->countResult = c.lines;
        board->ShowTextNotifiGood();
        if (c.sprite < 0) {
            EXPECT_TRUE(sounds.empty());
            EXPECT_FALSE(Debug::HasLine("result: "));
            EXPECT_FALSE(banner->activeSelf());
            EXPECT_EQ(board->spriteResultCurrent, nullptr);
            continue;
        }
        EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
        EXPECT_TRUE(Debug::HasLine(std::string("result: ") + c.name));
        EXPECT_TRUE(banner->activeSelf());
        EXPECT_EQ(board->spriteResultCurrent, board->listSprite[static_cast<size_t>(c.sprite)]);
        // 1.7 s and then 0.2 s more put the two checks on either side of the 1.8 s display time.
        // The banner is also hidden again before the next row starts.
        Advance(1.7);
        EXPECT_TRUE(banner->activeSelf()) << "shown for 1.8 s";
        Advance(0.2);
        EXPECT_FALSE(banner->activeSelf());
    }
    BoardSound::SetPlayer({});
}

}  // namespace
}  // namespace pondara::test
