// The end of a level: a win on the last move, a win with moves left and its bonus auto-play,
// stars, and the record saved in the progress file.
#include <algorithm>
#include <filesystem>

#include "board/board_test.h"
#include "level/game_data.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;

// The level tests below load a fixture, make the one swap that meets the targets, tick until the
// level has ended, then compare the board with the popups and the saved progress. AdsLink::current
// holds a plain pointer to a local of this type, so a test clears it before returning; after a
// failed ASSERT, TearDown does.
struct CountingAds : AdsLink {
    int interstitials = 0;
    void ShowInterstitial() override { ++interstitials; }
    void ShowBanner() override {}
};

TEST(Stars, FollowTheThresholds) {
    struct Case {
        // Each threshold is paired with the score one below it: 999 earns no star and 1000 earns
        // one, so reaching a threshold is enough.
        int score, stars;
    } const cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {2999, 2}, {3000, 3}, {90000, 3}};
    for (const Case& c : cases) EXPECT_EQ(Board::StarsForScore(c.score, 1000, 2000, 3000), c.stars) << c.score;
}

TEST_F(BoardTest, TheLastMoveMeetingTheTargetsWinsAtOnceAndSaves) {
    ASSERT_NE(Play("win_last_move", 7, 1), nullptr);
    CountingAds ads;
    AdsLink::current = &ads;
    GameData* data = GameData::instance;
    int coins = data->GetPlayerCoin();
    ASSERT_EQ(data->GetOpendedLevel(), 1);
    Swap(3, 2, D::TOP);
    bool autoPlay = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The state is sampled on every check because a passing auto-play would no longer show
            // once the board has settled.
            autoPlay |= board->state == GAME_STATE::PRE_WIN_AUTO_PLAYING;
            return BoardSettled(*board);
        },
        30.0));
    EXPECT_FALSE(autoPlay);
    EXPECT_TRUE(board->levelEnded());
    EXPECT_NE(GameObject::Find("WinPopup(Clone)"), nullptr);
    // With these thresholds a score of 60 gives one star and 100 gives two. The bonus choice below
    // handles only those two results, so it relies on the score staying under 100000.
    int stars = Board::StarsForScore(board->score, 50, 100, 100000);
    EXPECT_GE(stars, 1);
    EXPECT_EQ(board->star, stars);
    EXPECT_EQ(data->GetLevelScore(1), board->score);
    EXPECT_EQ(data->GetLevelStar(1), stars);
    EXPECT_EQ(data->GetOpendedLevel(), 2) << "the next level opens";
    int bonus = stars == 1 ? Configure::instance->bonus1Star : Configure::instance->bonus2Star;
    EXPECT_EQ(data->GetPlayerCoin(), coins + bonus);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("numbershowAdsWin", -1), 0);
    Advance(0.2);
    EXPECT_EQ(ads.interstitials, 1) << "every direct win";

    // What a restart reads back from cookie.dat.
    EXPECT_TRUE(std::filesystem::exists(GameData::FilePath()));
    // A separate object does not share the singleton's members, so the values must come through
    // Initialise.
    GameData reread;
    reread.Initialise();
    EXPECT_EQ(reread.GetOpendedLevel(), 2);
    EXPECT_EQ(reread.GetLevelScore(1), board->score);
    EXPECT_EQ(reread.GetLevelStar(1), stars);
    EXPECT_EQ(reread.GetPlayerCoin(), coins + bonus);
    AdsLink::current = nullptr;
}

TEST_F(BoardTest, WinningTheLastLevelThatShipsOpensNoLevelPastIt) {
    const int last = LevelLoader::ShippedLevelCount();
    // With a single level, last - 1 would be 0, which Load plays as level 100.
    ASSERT_GE(last, 2);
    for (int level : {last - 1, last}) {
        SCOPED_TRACE(level);
        ASSERT_NE(Play("win_last_move", 7, level), nullptr);
        GameData* data = GameData::instance;
        data->SaveOpendedLevel(level);
        Swap(3, 2, D::TOP);
        ASSERT_TRUE(RunUntil([this] { return board->levelEnded() && BoardSettled(*board); }, 30.0));
        ASSERT_NE(GameObject::Find("WinPopup(Clone)"), nullptr);
        // If last were 10, winning 9 gives min(10, 10) and winning 10 gives min(11, 10), so both
        // expect 10.
        EXPECT_EQ(data->GetOpendedLevel(), std::min(level + 1, last)) << "a level that does not load is never opened";
    }
}

TEST_F(BoardTest, TargetsMetWithMovesLeftTurnTheMovesIntoBonusPieces) {
    ASSERT_NE(Play("win_moves_left", 7, 5), nullptr);
    CountingAds ads;
    AdsLink::current = &ads;
    Swap(3, 2, D::TOP);
    bool completedPopup = false, autoPlay = false;
    int scoreBefore = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Only the first sighting counts: the score is taken before the bonus pieces add to
            // it.
            if (!completedPopup && GameObject::Find("CompletedPopup(Clone)")) {
                completedPopup = true;
                scoreBefore = board->score;
                EXPECT_EQ(board->moveLeft, 4) << "the swap took one of five";
            }
            autoPlay |= board->state == GAME_STATE::PRE_WIN_AUTO_PLAYING;
            return board->levelEnded() && board->IsIdle();
        },
        120.0));
    EXPECT_TRUE(completedPopup);
    EXPECT_TRUE(autoPlay);
    EXPECT_EQ(board->moveLeft, 0) << "every move left was spent on a bonus piece";
    // A lower bound: four moves at 10 points each, for example, would require a gain of at least
    // 40.
    EXPECT_GE(board->score - scoreBefore, 4 * Configure::instance->finishedScoreItem);
    EXPECT_TRUE(board->GetAllSpecialItems().empty()) << "every special piece was fired";
    EXPECT_NE(GameObject::Find("WinPopup(Clone)"), nullptr);
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(GameData::instance->GetLevelScore(5), board->score);
    EXPECT_EQ(PlayerPrefs::GetInt("numbershowAdsWin", -1), 1) << "an auto-play win counts toward the third";
    // Waits longer than the 0.2 seconds allowed for the ad after a direct win.
    Advance(0.5);
    EXPECT_EQ(ads.interstitials, 0);
    AdsLink::current = nullptr;
}

}  // namespace
}  // namespace pondara::test
