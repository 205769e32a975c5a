// The coin shop inside a level, opened where the coins do not reach (keep playing, a booster
// package): the store's five packs, a confirmed one credits its coins and shows them on every
// purse on screen, and the purchase that was short then goes through.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "board/board.h"
#include "board/board_extensions.h"
#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_select.h"
#include "map/iap_manager.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/widgets/text.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "services/local_store.h"
#include "support/temp_dir.h"
#include "support/virtual_clock.h"
#include "ui/animated_button.h"
#include "ui/booster_bar.h"
#include "ui/popup.h"

namespace pondara {
namespace {

using test::kFrame;
using test::RunUntil;
using test::Tick;

// Plays one purchase flow through the real level scene for two kinds of shortage. Each ShortCase
// starts the level with too few coins and makes a purchase that opens the shop; the shared test
// body then checks the packs, buys the second one, closes the shop and lets the case repeat its
// purchase. The handlers and the body work on the same `GameData::instance` and on the fixture's
// `board`, which Play sets, so Play must run before anything reads them. The order matters: the
// retry presses a popup that lies under the shop, so the shop has to be closed first.
class LevelShopTest : public ::testing::Test {
public:
    // The save path is pointed at this test's own directory before a scene loads, so coins and
    // stocks saved by one test do not reach the next.
    void SetUp() override {
        Engine::Reset();
        Debug::SetEcho(false);
        IAPManager::ResetForTest();
        Application::SetPersistentDataPath(dir.path());
        RegisterScenes();
    }
    // Runs while `dir` still exists, because members are destroyed only after TearDown; the engine
    // is reset before its directory goes.
    void TearDown() override {
        Engine::Reset();
        IAPManager::ResetForTest();
        Debug::SetEcho(true);
    }
    // `prepare` runs after the load, which is when GameData::instance is checked, and before the
    // wait for the board. A failed ASSERT leaves only this method, so callers must test
    // HasFatalFailure before they use `board`.
    void Play(const std::string& fixture, int level, const std::function<void(GameData&)>& prepare) {
        Random::InitState(7);
        ASSERT_TRUE(SelectLevel(level, std::string(PONDARA_TEST_FIXTURES) + "/board/" + fixture + ".json"));
        SceneManager::LoadSceneNow(kPlayScene);
        ASSERT_NE(GameData::instance, nullptr);
        prepare(*GameData::instance);
        board = Board::Find();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(RunUntil([this] { return BoardSettled(*board); }, 10));
    }
    // A failed press is recorded but returns only from here, so the caller carries on. The ten
    // ticks let the interface react before the next check.
    static void Press(const std::string& name) {
        ASSERT_TRUE(PressButtonNamed(name)) << name;
        Tick(10);
    }
    static std::string TextOf(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Reads the purse through a second GameData, so the check does not depend on the amount held
    // by the live instance.
    static int SavedCoins() {
        GameData again;
        again.Initialise();
        return again.GetPlayerCoin();
    }

    test::TempDir dir;
    Board* board = nullptr;
};

// Where the level sends a player who is short of coins, and what the coins bought there unlock.
struct ShortCase {
    // Doubles as the suffix of the generated test's name, so it must be unique and made of letters
    // and digits.
    const char* name;
    // Must equal what `reachShop` saves in the purse (40 and 0 below); the test compares the two
    // while the shop is open.
    int coins;
    // Brings the shop up: the purchase that the coins did not reach.
    std::function<void(LevelShopTest&, Board*&)> reachShop;
    // The same purchase again, now paid; checks what it gave.
    std::function<void(LevelShopTest&, Board*)> buyAgain;
};

// Printed by name, not as the bytes of its handlers.
void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class LevelShopWhenShort : public LevelShopTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(LevelShopWhenShort, APackBoughtInTheLevelPaysForWhatTheCoinsDidNotReach) {
    const ShortCase& c = GetParam();
    c.reachShop(*this, board);
    // An ASSERT that fails inside the handler leaves only the handler, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    ASSERT_NE(GameObject::Find("ShopPopupPlay(Clone)"), nullptr);
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), c.coins) << "nothing was bought while short";
    EXPECT_EQ(TextOf("Canvas/ShopPopupPlay(Clone)/CoinAmount"), std::to_string(c.coins));
    const char* prices[5] = {"$0.99", "$1.99", "$2.99", "$3.99", "$4.99"};
    for (int k = 1; k <= 5; ++k) {
        std::string row = "Canvas/ShopPopupPlay(Clone)/Pack" + std::to_string(k);
        // Packs are numbered from 1 in the scene but from 0 in the arrays: k = 2 reads kPacks[1]
        // and the price "$1.99".
        EXPECT_EQ(TextOf(row + "/Coins"), std::to_string(IAPManager::kPacks[k - 1].coins) + " coins");
        EXPECT_EQ(TextOf(row + "/BuyPack" + std::to_string(k) + "Button/Price"), prices[k - 1]) << "the store's price";
    }

    Press("Canvas/ShopPopupPlay(Clone)/Pack2/BuyPack2Button");
    ASSERT_NE(GameObject::Find(LocalStore::kDialogName), nullptr) << "the store asks first";
    Press("StoreConfirmButton");
    // 256 is what the second pack adds: 40 becomes 296 in the first case, 0 becomes 256 in the
    // second.
    int now = c.coins + 256;
    EXPECT_EQ(GameData::instance->GetPlayerCoin(), now);
    EXPECT_EQ(SavedCoins(), now);
    EXPECT_EQ(TextOf("Canvas/ShopPopupPlay(Clone)/CoinAmount"), std::to_string(now));
    // Only the keep-playing case has this popup open; the hammer case plays no move, so the check
    // is skipped there.
    if (GameObject::Find("LosePopup(Clone)")) {
        EXPECT_EQ(TextOf("Canvas/LosePopup(Clone)/CoinText"), std::to_string(now)) << "the purse under the shop too";
    }

    Press("Canvas/ShopPopupPlay(Clone)/CloseButton");
    Tick(60);
    EXPECT_EQ(GameObject::Find("ShopPopupPlay(Clone)"), nullptr);
    c.buyAgain(*this, board);
}

INSTANTIATE_TEST_SUITE_P(
    Where, LevelShopWhenShort,
    ::testing::Values(
        ShortCase{"KeepPlaying", 40,
                  [](LevelShopTest& t, Board*& board) {
                      // 40 has to stay below keepPlayingCost, and 40 + 256 = 296 has to reach it,
                      // or one of the two presses of KeepButton would not do what the case
                      // expects.
                      t.Play("one_move", 1, [](GameData& d) { d.SavePlayerCoin(40); });
                      if (::testing::Test::HasFatalFailure()) return;
                      // Sets the state directly, so the drag does not depend on how the level gets
                      // to its first turn.
                      board->state = GAME_STATE::WAITING_USER_SWAP;
                      Vec2 from, to;
                      std::string error;
                      ASSERT_TRUE(SwapGesturePoints(3, 2, SWAP_DIRECTION::TOP, from, to, error)) << error;
                      // The drag advances one step per tick, so the board sees the finger move
                      // over several frames.
                      FingerDrag finger(from, to);
                      while (finger.Step()) Tick();
                      ASSERT_TRUE(RunUntil([] { return GameObject::Find("LosePopup(Clone)") != nullptr; }, 30));
                      Tick(60);
                      // The prices it shows: five moves, and skipping the level (a price only).
                      EXPECT_EQ(LevelShopTest::TextOf("Canvas/LosePopup(Clone)/KeepButton/KeepCost"),
                                std::to_string(Configure::instance->keepPlayingCost));
                      EXPECT_EQ(LevelShopTest::TextOf("Canvas/LosePopup(Clone)/SkipPrice/SkipCost"),
                                std::to_string(Configure::instance->skipLevelCost));
                      LevelShopTest::Press("Canvas/LosePopup(Clone)/KeepButton");
                      // The short purchase must not hand out its five moves.
                      EXPECT_EQ(board->moveLeft, 0);
                  },
                  [](LevelShopTest&, Board* board) {
                      // Read before the press, so the cost is checked as a difference, whatever
                      // pack was bought.
                      int coins = GameData::instance->GetPlayerCoin();
                      LevelShopTest::Press("Canvas/LosePopup(Clone)/KeepButton");
                      EXPECT_EQ(board->moveLeft, 5);
                      EXPECT_EQ(GameData::instance->GetPlayerCoin(), coins - Configure::instance->keepPlayingCost);
                      EXPECT_EQ(board->state, GAME_STATE::WAITING_USER_SWAP);
                  }},
        ShortCase{"HammerPackage", 0,
                  [](LevelShopTest& t, Board*&) {
                      t.Play("nine", 30, [](GameData& d) {
                          d.SavePlayerCoin(0);
                          // With no breaker in stock the booster button offers the package, and
                          // the stock after buying is exactly package1Amount.
                          d.SaveSingleBreaker(0);
                      });
                      if (::testing::Test::HasFatalFailure()) return;
                      LevelShopTest::Press("SingleBooster");
                      LevelShopTest::Press("Canvas/SingleBoosterPopup(Clone)/BuyButton1");
                      EXPECT_NE(GameObject::Find("SingleBoosterPopup(Clone)"), nullptr) << "the package popup stays";
                  },
                  [](LevelShopTest&, Board* board) {
                      int coins = GameData::instance->GetPlayerCoin();
                      LevelShopTest::Press("Canvas/SingleBoosterPopup(Clone)/BuyButton1");
                      EXPECT_EQ(GameData::instance->GetPlayerCoin(), coins - Configure::instance->singleBreakerCost1);
                      EXPECT_EQ(Booster::Stock(BOOSTER_TYPE::SINGLE_BREAKER), Configure::instance->package1Amount);
                      EXPECT_EQ(board->booster, BOOSTER_TYPE::SINGLE_BREAKER) << "bought and armed";
                  }}),
    [](const ::testing::TestParamInfo<ShortCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pondara
