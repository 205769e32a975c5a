// Buying, level locks and rebuilding the tank from the owned-item texts.
#include "store_fixture.h"

#include "aquarium/constant_data.h"

namespace pondara {
namespace {

using test::StoreFixture;
using AquariumStore = StoreFixture;

// Drives the shop through its scene control and checks that three things stay in step: the objects
// shown, the owned-item text of each kind and the saved purse. Stored texts and the opened level
// are put in place before Build and StartScene, because the start reads them to rebuild the tank
// and open locks. Press handlers take numbers from 1 while the lists count from 0, so item 2 is
// entry 1. A restart is played by resetting the engine, making a new GameData and building again,
// while PlayerPrefs keeps its contents.
TEST_F(AquariumStore, FirstStartOnlyEvaluatesLocks) {
    data->openedLevel = 1;
    Build(3, 2, {4, 5});
    StartScene();
    for (auto& fish : control->listFishKoiBuy) EXPECT_FALSE(Shown(fish));
    EXPECT_TRUE(Shown(control->listBtnBuyFish[0]));
    EXPECT_FALSE(Shown(control->listBtnBuyFish[1]));  // locked
    EXPECT_TRUE(Shown(control->listBeatLevelFish[0]));
    for (auto& b : control->listBtnRong) EXPECT_TRUE(Shown(b));
    EXPECT_EQ(GetLabelText(control->LevelText.get()), "1");
    EXPECT_FALSE(PlayerPrefs::HasKey(ConstantData::SAVEBUYFISH_HOCA));
}

TEST_F(AquariumStore, LocksOpenOnceTheirLevelIsPassed) {
    struct Case {
        int openedLevel;
        // A lock opens only when the opened level is greater than its own: level 4 leaves the lock
        // of 4 shut and level 5 opens it. Lock entry 0 guards the second fish, since the first has
        // none.
        bool first, second;
    } cases[] = {{4, false, false}, {5, true, false}, {6, true, true}, {40, true, true}};
    for (const Case& c : cases) {
        // Every row needs a fresh scene, and the new GameData must have its level before
        // StartScene evaluates the locks.
        Engine::Reset();
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        data->openedLevel = c.openedLevel;
        Build(3, 0, {4, 5});
        StartScene();
        EXPECT_EQ(!Shown(control->listBeatLevelFish[0]), c.first) << c.openedLevel;
        EXPECT_EQ(Shown(control->listBtnBuyFish[1]), c.first) << c.openedLevel;
        EXPECT_EQ(!Shown(control->listBeatLevelFish[1]), c.second) << c.openedLevel;
        EXPECT_EQ(Shown(control->listBtnBuyFish[2]), c.second) << c.openedLevel;
        EXPECT_EQ(GetLabelText(control->LevelText.get()), std::to_string(c.openedLevel));
    }
}

TEST_F(AquariumStore, OwnedTextsRebuildTheTank) {
    data->openedLevel = 10;  // fish 3's lock opens in this very start
    PlayerPrefs::SetString(ConstantData::SAVEBUYFISH_HOCA, "fish1|fish3");
    PlayerPrefs::SetString(ConstantData::SAVEBUYOC_HOCA, "oc2");
    // An empty text must mean that nothing is owned, not one nameless item.
    PlayerPrefs::SetString(ConstantData::SAVEBUYRONG_HOCA, "");
    Build(3, 3, {4, 5});
    StartScene();
    EXPECT_TRUE(Shown(control->listFishKoiBuy[0]));
    EXPECT_FALSE(Shown(control->listFishKoiBuy[1]));
    EXPECT_TRUE(Shown(control->listFishKoiBuy[2]));
    EXPECT_FALSE(Shown(control->listBtnBuyFish[0]));
    EXPECT_TRUE(Shown(control->listBtnBuyFish[1]));   // unlocked, not owned
    // Level 10 opens this lock, which would show the button, but ownership has to win or the fish
    // could be bought again.
    EXPECT_FALSE(Shown(control->listBtnBuyFish[2]));  // unlocked and owned
    EXPECT_EQ(Shown(control->listOcSoBuy[0]), false);
    EXPECT_EQ(Shown(control->listOcSoBuy[1]), true);
    EXPECT_FALSE(Shown(control->listBtnOcSo[1]));
    for (auto& r : control->listRongBuy) EXPECT_FALSE(Shown(r));
}

TEST_F(AquariumStore, TokensWithoutATankObjectAreSkipped) {
    // Only rong2 has a place among the three. rong0 would be entry −1, rong99 is past the end, and
    // rongX and the number too big for 32 bits both read as −1.
    PlayerPrefs::SetString(ConstantData::SAVEBUYRONG_HOCA, "rong0|rongX|rong99|rong2|rong99999999999");
    Build(1, 3, {});
    StartScene();
    EXPECT_FALSE(Shown(control->listRongBuy[0]));
    EXPECT_TRUE(Shown(control->listRongBuy[1]));
    EXPECT_FALSE(Shown(control->listRongBuy[2]));
    // The log gives the parsed number, not the token, so a token without digits is reported as −1.
    EXPECT_TRUE(Debug::HasLine("holds an item 99 that the tank does not have"));
    EXPECT_TRUE(Debug::HasLine("holds an item -1 that the tank does not have"));
}

TEST_F(AquariumStore, BuyingNeedsThePriceAndChargesItOnce) {
    struct Case {
        int purse, price;
        // A purse equal to the price is enough and one coin less is not. An item priced 0 can be
        // bought too.
        bool bought;
    } cases[] = {{100, 100, true}, {99, 100, false}, {500, 0, true}, {0, 1, false}, {1000, 40, true}};
    for (const Case& c : cases) {
        Engine::Reset();
        // Engine::Reset leaves PlayerPrefs alone, so without this the oc2 bought in one row would
        // still be owned in the next.
        PlayerPrefs::DeleteAll();
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        Build(1, 2, {}, {}, {c.price, c.price});
        StartScene();
        data->SavePlayerCoin(c.purse);
        control->PressBuyOcSoByIndex(2);
        SCOPED_TRACE(testing::Message() << c.purse << " for " << c.price);
        EXPECT_EQ(Shown(control->PanelLoseCoin), !c.bought);
        EXPECT_EQ(Shown(control->listOcSoBuy[1]), c.bought);
        EXPECT_EQ(Shown(control->listBtnOcSo[1]), !c.bought);
        EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYOC_HOCA), c.bought ? "oc2" : "");
        int expectedPurse = c.bought ? c.purse - c.price : c.purse;
        EXPECT_EQ(data->playerCoin, expectedPurse);
        if (c.bought) {
            EXPECT_EQ(GetLabelText(control->TextCoin.get()), std::to_string(expectedPurse));
        }
        // The purse is on disk, not only in memory.
        GameData reread;
        // A separate instance loads the saved data, so a purse changed only in the running
        // GameData would show its old amount here.
        ASSERT_TRUE(reread.LoadGameData());
        EXPECT_EQ(reread.playerCoin, expectedPurse);
        // A second tap that reaches the handler before the button is gone charges nothing.
        control->PressBuyOcSoByIndex(2);
        // With 1000 coins and a price of 40 the purse stays at 960 and does not drop to 920. A
        // refused purchase is simply refused again.
        EXPECT_EQ(data->playerCoin, expectedPurse);
        control->PressClosePanelLoseCoin();
        EXPECT_FALSE(Shown(control->PanelLoseCoin));
    }
}

TEST_F(AquariumStore, PurchasesAppendToTheKindsText) {
    data->SavePlayerCoin(1000);
    PlayerPrefs::SetString(ConstantData::SAVEBUYRONG_HOCA, "rong1");
    Build(3, 4, {0, 0});
    StartScene();
    control->PressBuyRongByIndex(4);
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYRONG_HOCA), "rong1|rong4");
    control->PressBuyFishByIndex(3);
    control->PressBuyFishByIndex(2);
    // The text keeps the order of purchase, not the order of the numbers.
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYFISH_HOCA), "fish3|fish2");
    // One rong at 40, fish 3 at 300 and fish 2 at 200 leave 460 coins.
    EXPECT_EQ(data->playerCoin, 1000 - 40 - 300 - 200);
    // Out of range: nothing bought, nothing charged.
    for (int bad : {0, -1, 5, 1000}) control->PressBuyRongByIndex(bad);
    EXPECT_EQ(data->playerCoin, 1000 - 40 - 300 - 200);
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYRONG_HOCA), "rong1|rong4");

    // The next start shows exactly what was bought.
    Engine::Reset();
    data = GameObject::Create("GameData")->AddComponent<GameData>();
    Build(3, 4, {0, 0});
    StartScene();
    std::vector<bool> fish, rong;
    for (auto& f : control->listFishKoiBuy) fish.push_back(Shown(f));
    for (auto& r : control->listRongBuy) rong.push_back(Shown(r));
    EXPECT_EQ(fish, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(rong, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(data->playerCoin, 1000 - 40 - 300 - 200);
}

TEST_F(AquariumStore, FreeFirstFishKeepsFishBoughtBefore) {
    data->SavePlayerCoin(1000);
    // Step 7 is the finished tutorial, so this press tests the gift alone, without a change of
    // step.
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 7);
    Build(3, 0, {0, 0});
    StartScene();
    control->PressBuyFishByIndex(2);
    control->PressBuyFish01Tutorial();
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYFISH_HOCA), "fish2|fish1");
    EXPECT_EQ(data->playerCoin, 1000 - 200);  // the first fish costs nothing
    // A second press must not append another fish1.
    control->PressBuyFish01Tutorial();
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYFISH_HOCA), "fish2|fish1");
    EXPECT_TRUE(Shown(control->listFishKoiBuy[0]));
    EXPECT_FALSE(Shown(control->listBtnBuyFish[0]));
}

}  // namespace
}  // namespace pondara
