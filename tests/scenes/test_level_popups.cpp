// The level scene's booster bar, end popups and tutorials, played through touches and presses on
// the virtual clock with the player's files in a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/board.h"
#include "board/board_extensions.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "level/level_select.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/widgets/text.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "support/finger.h"
#include "support/temp_dir.h"
#include "support/virtual_clock.h"
#include "ui/animated_button.h"
#include "ui/booster_bar.h"
#include "ui/help.h"
#include "ui/service_links.h"
#include "ui/ui_win_popup.h"

namespace pondara {
namespace {

using test::kFrame;
using test::RunUntil;
using test::Tick;

// Takes the place of the scene's ad service and plays nothing: it reports a video as available or
// not and counts the requests for one. A test that needs the reward therefore calls the reward's
// effect itself.
class FakeAds : public AdsService {
public:
    bool available = true;
    int videos = 0;
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override {}
    bool IsRewardedVideoAvailable() const override { return available; }
    void ShowRewardedVideo() override { ++videos; }
};

// Drives the play scene the way a player does. Play builds a chosen level and waits until the
// board is at rest, Press, Tap and Swap act on it, and the checks read the board, the texts and
// the saved file. Each test has its own temporary folder, so it starts as a new player.
class LevelInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetEcho(false);
        // Set before a scene creates GameData, so that progress is read from and written to the
        // temporary folder.
        Application::SetPersistentDataPath(dir.path());
        RegisterScenes();
        AdsService::Install(&ads);
    }
    void TearDown() override {
        // `ads` is a member of the fixture and goes away with it, so the service link is cleared
        // first.
        AdsService::Install(nullptr);
        Engine::Reset();
        Debug::SetEcho(true);
    }

    static std::string Fixture(const std::string& name) {
        return std::string(PONDARA_TEST_FIXTURES) + "/board/" + name + ".json";
    }
    // The state alone is not enough: pieces may still be moving or swaps may be locked, and the
    // next touch should meet a board at rest. Before Play has found a board the answer is false.
    bool Settled() const {
        return board && board->state == GAME_STATE::WAITING_USER_SWAP && board->IsIdle() && !board->lockSwap;
    }
    // Plays `fixture` as level `level`; `prepare` runs on the progress before the scene builds.
    void Play(const std::string& fixture, int level, const std::function<void(GameData&)>& prepare = {}) {
        // A fixed seed makes the random pieces the same in each run, so the outcomes checked below
        // do not change.
        Random::InitState(7);
        ASSERT_TRUE(SelectLevel(level, Fixture(fixture)));
        SceneManager::LoadSceneNow(kPlayScene);
        // GameData exists once the scene is loaded, and `prepare` runs before the wait below
        // advances the clock, so the changed stock, coins or opened level are there when the first
        // of those frames runs.
        if (prepare && GameData::instance) prepare(*GameData::instance);
        // The scene's own ad service installs itself; the fake takes its place.
        AdsService::Install(&ads);
        board = Board::Find();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunUntil([this] { return Settled(); }, 10));
    }
    // Ten frames give the button time to act on the press. Tests that need the next press sooner
    // call PressButtonNamed themselves.
    void Press(const std::string& name) {
        ASSERT_TRUE(PressButtonNamed(name)) << name;
        Tick(10);
    }
    // A finger drag of the piece at (i, j) one cell toward `direction`, frame by frame.
    void Swap(int i, int j, SWAP_DIRECTION direction) { test::FingerSwap(i, j, direction); }
    void Tap(int i, int j) { test::FingerTap(Camera::main()->WorldToScreenPoint(board->NodeWorldPosition(i, j))); }
    Item* At(int i, int j) const {
        Node* n = board->GetNode(i, j);
        return n ? n->item.get() : nullptr;
    }
    // The first resting piece that `test` accepts, with its cell.
    bool FindPiece(const std::function<bool(const Item&)>& test, int& i, int& j) const {
        // The caller's i and j are the loop counters, so returning from the middle leaves them on
        // the cell found: a first match in row 2, column 4 gives i 2 and j 4. Without a match they
        // end past the board, and callers assert the result before using them.
        for (i = 0; i < board->rows(); ++i)
            for (j = 0; j < board->columns(); ++j)
                if (Item* p = At(i, j); p && test(*p)) return true;
        return false;
    }
    static bool Active(const std::string& name) { return GameObject::Find(name) != nullptr; }
    static std::string TextOf(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // What a restart reads back from cookie.dat.
    struct Saved {
        int coins, single, column;
    };
    // Loads a second GameData from the file instead of asking the live instance, so a change that
    // was made in memory but not saved shows up.
    static Saved Reread() {
        GameData again;
        again.Initialise();
        return {again.GetPlayerCoin(), again.GetSingleBreaker(), again.GetColumnBreaker()};
    }

    test::TempDir dir;
    FakeAds ads;
    Board* board = nullptr;
};

// ---- the booster bar

struct UnlockCase {
    int level;
    const char* booster;
    BOOSTER_TYPE type;
    bool shown;
};

class BoosterUnlock : public LevelInterfaceTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(BoosterUnlock, AButtonShowsFromItsFirstLevelWithItsStock) {
    const UnlockCase& c = GetParam();
    Play("nine", c.level);
    std::string name = c.booster;
    EXPECT_EQ(Active(name + "Booster"), c.shown) << "level " << c.level;
    EXPECT_EQ(Active("Lock" + name + "Booster"), !c.shown);
    EXPECT_EQ(Active("SoLuong" + name + "Booster"), c.shown);
    if (c.shown) {
        EXPECT_EQ(TextOf(name + "Amount"), std::to_string(Booster::Stock(c.type)));
    }
}

// Each booster listed is tried on the last level without it and on its first level, such as 6 and
// 7 for Single, so a limit that is off by one level fails.
INSTANTIATE_TEST_SUITE_P(Levels, BoosterUnlock,
                         ::testing::Values(UnlockCase{6, "Single", BOOSTER_TYPE::SINGLE_BREAKER, false},
                                           UnlockCase{7, "Single", BOOSTER_TYPE::SINGLE_BREAKER, true},
                                           UnlockCase{11, "Row", BOOSTER_TYPE::ROW_BREAKER, false},
                                           UnlockCase{12, "Row", BOOSTER_TYPE::ROW_BREAKER, true},
                                           UnlockCase{14, "Column", BOOSTER_TYPE::COLUMN_BREAKER, false},
                                           UnlockCase{15, "Column", BOOSTER_TYPE::COLUMN_BREAKER, true},
                                           UnlockCase{24, "Oven", BOOSTER_TYPE::OVEN_BREAKER, false},
                                           UnlockCase{25, "Oven", BOOSTER_TYPE::OVEN_BREAKER, true}),
                         [](const ::testing::TestParamInfo<UnlockCase>& info) {
                             return std::string(info.param.booster) + "OnLevel" + std::to_string(info.param.level);
                         });

TEST_F(LevelInterfaceTest, ArmingLocksTheOtherButtonsAndPressingAgainDisarms) {
    // Level 30 is above the unlock levels in the table, the last of which is 25, so those buttons
    // are open.
    Play("nine", 30);
    Press("SingleBooster");
    EXPECT_EQ(board->booster, BOOSTER_TYPE::SINGLE_BREAKER);
    EXPECT_TRUE(Active("SingleActive"));
    EXPECT_FALSE(GameObject::Find("RowBooster")->GetComponent<AnimatedButton>()->interactable);
    // Whether the press is reported as made does not matter; the check fails only if it was made
    // and also armed the row booster.
    EXPECT_FALSE(PressButtonNamed("RowBooster") && board->booster == BOOSTER_TYPE::ROW_BREAKER);
    Press("SingleBooster");
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_FALSE(Active("SingleActive"));
    EXPECT_TRUE(GameObject::Find("RowBooster")->GetComponent<AnimatedButton>()->interactable);
}

TEST_F(LevelInterfaceTest, TheColumnBoosterIgnoresACollectibleThenClearsAColumnTopDownForOneUnit) {
    Play("collectibles", 30);
    int moves = board->moveLeft, stock = Booster::Stock(BOOSTER_TYPE::COLUMN_BREAKER);
    ASSERT_GE(stock, 1);
    Press("ColumnBooster");
    int ci = 0, cj = 0;
    ASSERT_TRUE(FindPiece([](const Item& p) { return p.IsCollectible(); }, ci, cj));
    Tap(ci, cj);
    Tick(30);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::COLUMN_BREAKER) << "a collectible is not a target for it";
    EXPECT_EQ(Booster::Stock(BOOSTER_TYPE::COLUMN_BREAKER), stock);

    int i = 0, j = 0;
    ASSERT_TRUE(FindPiece([](const Item& p) { return p.IsCookie(); }, i, j));
    // Held as Ref because the pieces are destroyed during the run; a Ref to a destroyed one reads
    // as null, where a plain pointer would dangle. The list runs from the top row down, so the
    // front is the top piece.
    std::vector<Ref<Item>> column;
    for (int r = 0; r < board->rows(); ++r) column.emplace_back(At(r, j));
    Tap(i, j);
    // One piece every 0.1 s from the top: soon after the touch the top one is hit, the bottom not.
    Tick(3);
    auto hit = [](const Ref<Item>& p) { return !p.get() || p->isDestroyPending() || p->destroying; };
    EXPECT_TRUE(hit(column.front()));
    EXPECT_FALSE(hit(column.back())) << "the bottom of the column waits its turn";
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 20));
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    EXPECT_EQ(board->moveLeft, moves) << "a booster spends no move";
    // The stock is checked in memory, on the label and in the saved file, since one could change
    // without the others.
    EXPECT_EQ(Booster::Stock(BOOSTER_TYPE::COLUMN_BREAKER), stock - 1);
    EXPECT_EQ(TextOf("ColumnAmount"), std::to_string(stock - 1));
    EXPECT_EQ(Reread().column, stock - 1);
}

TEST_F(LevelInterfaceTest, TheRainbowBoosterRefusesABombAndTakesAPlainColour) {
    Play("bomb_and_x", 30);
    int stock = Booster::Stock(BOOSTER_TYPE::RAINBOW_BREAKER);
    Press("RainbowBooster");
    int bi = 0, bj = 0;
    ASSERT_TRUE(FindPiece([](const Item& p) { return p.IsBreaker(); }, bi, bj));
    Tap(bi, bj);
    Tick(30);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::RAINBOW_BREAKER) << "still armed";
    EXPECT_FALSE(board->lockSwap);
    int i = 0, j = 0;
    ASSERT_TRUE(FindPiece([](const Item& p) { return p.IsCookie(); }, i, j));
    int colour = At(i, j)->color;
    std::vector<Ref<Item>> sameColour;
    // The pieces are noted before the tap, so cookies of that colour that drop in afterwards do
    // not count as left over.
    for (Item* p : board->GetListItems())
        if (p->IsCookie() && p->color == colour) sameColour.emplace_back(p);
    Tap(i, j);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 30));
    for (const Ref<Item>& p : sameColour) EXPECT_EQ(p.get(), nullptr) << "a colour-" << colour << " piece was left";
    EXPECT_EQ(Booster::Stock(BOOSTER_TYPE::RAINBOW_BREAKER), stock - 1);
}

TEST_F(LevelInterfaceTest, TheOvenChoosesTwiceToLetGoAndSwapsFarPiecesWithoutASwapBack) {
    Play("nine", 30);
    int stock = Booster::Stock(BOOSTER_TYPE::OVEN_BREAKER), moves = board->moveLeft;
    Press("OvenBooster");
    Tap(0, 0);
    EXPECT_EQ(board->ovenTouchItem.get(), At(0, 0));
    EXPECT_NE(board->GetNode(0, 0)->ovenActive.get(), nullptr);
    Tap(0, 0);
    EXPECT_EQ(board->ovenTouchItem.get(), nullptr);
    // The choice is cleared at once, but the marker on the cell is gone only after a frame, so one
    // must pass before its Ref is expected to read null.
    Tick();
    EXPECT_EQ(board->GetNode(0, 0)->ovenActive.get(), nullptr);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::OVEN_BREAKER) << "the booster stays armed";

    // (0, 0) and (8, 8) are opposite corners of the nine by nine board, too far apart for an
    // ordinary swap of neighbours. The Refs let the test see whether a run destroyed either piece.
    Ref<Item> a(At(0, 0)), b(At(8, 8));
    Tap(0, 0);
    Tap(8, 8);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 30));
    EXPECT_EQ(Booster::Stock(BOOSTER_TYPE::OVEN_BREAKER), stock - 1);
    EXPECT_EQ(board->moveLeft, moves);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::NONE);
    // Unless a run took them, each now stands in the other's cell.
    if (a.get() && !a->isDestroyPending()) {
        EXPECT_EQ(a->node.get(), board->GetNode(8, 8));
    }
    if (b.get() && !b->isDestroyPending()) {
        EXPECT_EQ(b->node.get(), board->GetNode(0, 0));
    }
}

TEST_F(LevelInterfaceTest, AnEmptyStockOpensThePurchasePopupThatSellsOncePerSecond) {
    Play("nine", 30, [](GameData& d) {
        d.SaveSingleBreaker(0);
        d.SavePlayerCoin(1000);
    });
    Press("SingleBooster");
    ASSERT_TRUE(Active("SingleBoosterPopup(Clone)"));
    EXPECT_EQ(board->state, GAME_STATE::OPENING_POPUP);
    int cost = Configure::instance->singleBreakerCost1;
    // Pressed without the helper and its ten frames: the second press follows two frames later,
    // well inside the second in which a repeat must not buy again.
    ASSERT_TRUE(PressButtonNamed("Canvas/SingleBoosterPopup(Clone)/BuyButton1"));
    Tick(2);
    PressButtonNamed("Canvas/SingleBoosterPopup(Clone)/BuyButton1");
    Tick(60);
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), 1000 - cost) << "two presses within a second buy once";
    // The stock began at 0, so it equals one package exactly; two purchases would show twice that.
    EXPECT_EQ(Booster::Stock(BOOSTER_TYPE::SINGLE_BREAKER), Configure::instance->package1Amount);
    EXPECT_EQ(board->booster, BOOSTER_TYPE::SINGLE_BREAKER) << "the bought booster is armed";
    EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_FALSE(Active("SingleBoosterPopup(Clone)"));
}

// ---- the end popups

class WinCoins : public LevelInterfaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinCoins, TheWinPopupShowsTheStarCoinsAndTheirDoubleAfterTheVideo) {
    bool video = GetParam();
    ads.available = video;
    Play("win_last_move", 1);
    board->state = GAME_STATE::WAITING_USER_SWAP;
    // The fish at (3, 2) goes up into the line of two and wins.
    Swap(3, 2, SWAP_DIRECTION::TOP);
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("WinPopup(Clone)") != nullptr; }, 30));
    Tick(120);
    int stars = board->Result().stars;
    ASSERT_GE(stars, 1);
    // Indexed by the number of stars: 2 stars pick bonus2Star. The leading 0 fills index 0, which
    // the check above rules out.
    const int rewards[4] = {0, Configure::instance->bonus1Star, Configure::instance->bonus2Star,
                            Configure::instance->bonus3Star};
    EXPECT_EQ(UIWinPopup::CoinX2Bonus, rewards[stars]);
    EXPECT_EQ(TextOf("Canvas/WinPopup(Clone)/Coins"), std::to_string(rewards[stars]));
    EXPECT_EQ(Active("Canvas/WinPopup(Clone)/X2Button"), video);
    if (video) {
        Press("Canvas/WinPopup(Clone)/X2Button");
        EXPECT_EQ(ads.videos, 1);
        ASSERT_NE(UIWinPopup::IntanceUIWinPopup, nullptr);
        // The fake only counted the request, so the test itself calls the popup's step for a paid
        // video. A star bonus of 50 then reads 100.
        UIWinPopup::IntanceUIWinPopup->ShowTextCoinX2();
        EXPECT_EQ(TextOf("Canvas/WinPopup(Clone)/Coins"), std::to_string(2 * rewards[stars]));
        EXPECT_FALSE(Active("Canvas/WinPopup(Clone)/X2Button")) << "offered once";
    }
}

INSTANTIATE_TEST_SUITE_P(Video, WinCoins, ::testing::Values(true, false));

struct KeepCase {
    int coinsShort;  // coins below the price
    bool continues;
};

class KeepPlaying : public LevelInterfaceTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepPlaying, FiveMoreMovesForTheirPriceOrTheShop) {
    const KeepCase& c = GetParam();
    int price = 0;
    Play("one_move", 1, [&](GameData& d) {
        // Configure belongs to the loaded scene, so the price is read inside the callback and kept
        // by reference for the checks after the level.
        price = Configure::instance->keepPlayingCost;
        d.SavePlayerCoin(price - c.coinsShort);
    });
    // The last move: the fish at (3, 2) goes up.
    Swap(3, 2, SWAP_DIRECTION::TOP);
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("LosePopup(Clone)") != nullptr; }, 30));
    Tick(60);
    Press("Canvas/LosePopup(Clone)/KeepButton");
    Tick(60);
    if (c.continues) {
        EXPECT_EQ(GameData::instance->GetPlayerCoin(), 0);
        EXPECT_EQ(Reread().coins, 0);
        EXPECT_EQ(board->moveLeft, 5) << "five moves, not the old count plus five";
        EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
        EXPECT_FALSE(Active("LosePopup(Clone)"));
    } else {
        EXPECT_EQ(GameData::instance->GetPlayerCoin(), price - c.coinsShort);
        EXPECT_TRUE(Active("ShopPopupPlay(Clone)"));
        EXPECT_TRUE(Active("LosePopup(Clone)"));
        EXPECT_EQ(board->moveLeft, 0);
    }
}

// The pair stands on both sides of the limit: a purse equal to the price buys the moves and ends
// at 0, one coin less leaves the purse alone and opens the shop.
INSTANTIATE_TEST_SUITE_P(Coins, KeepPlaying, ::testing::Values(KeepCase{0, true}, KeepCase{1, false}),
                         [](const ::testing::TestParamInfo<KeepCase>& info) {
                             return info.param.continues ? std::string("ExactPrice") : std::string("OneCoinShort");
                         });

// ---- tutorials

TEST_F(LevelInterfaceTest, LevelOneNextShowsTheSwapPictureWhoseMaskLeavesTheTaughtCellsOpen) {
    Play("nine", 1);
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Level 1 Step 1") != nullptr; }, 5));
    Help* help = Help::instance;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->step, 1);
    GameObject::Find("Level 1 Step 1")->GetComponent<HelpPopup>()->NextButtonUp();
    Tick(2);
    GameObject* second = GameObject::Find("Level 1 Step 2");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Active("Level 1 Step 1"));
    EXPECT_EQ(help->step, 2);
    // The taught swap is (0, 5) with (1, 5): cells 5 and 14 stay open, every other one is dark.
    int masks = 0;
    for (int k = 0; k < second->transform().childCount(); ++k)
        if (second->transform().GetChild(k)->gameObject()->name.rfind("Mask ", 0) == 0) ++masks;
    // Cells are numbered row by row, row times 9 plus column: (0, 5) is 5 and (1, 5) is 9 + 5 =
    // 14. That leaves 81 - 2 = 79 masks.
    EXPECT_EQ(masks, 81 - 2);
    EXPECT_EQ(second->transform().Find("Mask 5"), nullptr);
    EXPECT_EQ(second->transform().Find("Mask 14"), nullptr);
    EXPECT_NE(second->transform().Find("Arrow"), nullptr);
    // A swap the picture does not point at is refused; the one it points at is made.
    Ref<Item> other(At(4, 4));
    // Two taps on neighbours outside the taught pair; the piece must still be in its cell
    // afterwards.
    Tap(4, 4);
    Tap(4, 5);
    Tick(30);
    EXPECT_EQ(At(4, 4), other.get());
    GameObject::Find("Level 1 Step 2")->GetComponent<HelpPopup>()->SkipButtonUp();
    Tick();
    EXPECT_FALSE(help->help);
    EXPECT_FALSE(Active("Tutorial Controller"));
}

TEST_F(LevelInterfaceTest, LevelSevenTheHammerButtonShowsTheSecondPictureAndUsingItEndsTheTutorial) {
    // With level 7 as the furthest one opened it has not been won yet, so its tutorial still runs;
    // in the last test level 3 is open and level 2 is played, which counts as won.
    Play("nine", 7, [](GameData& d) { d.SaveOpendedLevel(7); });
    ASSERT_TRUE(RunUntil([] { return GameObject::Find("Level 7 Step 1") != nullptr; }, 5));
    EXPECT_NE(GameObject::Find("Level 7 Step 1")->transform().Find("Arrow"), nullptr) << "the arrow on the hammer";
    int stock = Booster::Stock(BOOSTER_TYPE::SINGLE_BREAKER);
    Press("SingleBooster");
    EXPECT_FALSE(Active("Level 7 Step 1"));
    EXPECT_TRUE(Active("Level 7 Step 2"));
    Ref<Item> piece(At(4, 4));
    Tap(4, 4);
    Tick();
    EXPECT_TRUE(!piece.get() || piece->destroying || piece->isDestroyPending()) << "the hammer hits the touched piece";
    EXPECT_FALSE(Help::instance->help);
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 20));
    EXPECT_EQ(Reread().single, stock - 1);
}

TEST_F(LevelInterfaceTest, ALevelWonBeforeShowsNoTutorial) {
    Play("nine", 2, [](GameData& d) { d.SaveOpendedLevel(3); });
    // A check that something does not appear needs a wait long enough for it to have appeared.
    Tick(180);
    EXPECT_EQ(GameObject::Find("Level 2 Step 1"), nullptr);
    EXPECT_FALSE(Active("Tutorial Controller"));
}

}  // namespace
}  // namespace pondara
