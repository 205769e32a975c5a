// The aquarium's own buttons: store tabs, the coin button and its one coin shop, the play button.
#include <gtest/gtest.h>

#include "aquarium/game_control.h"
#include "aquarium/labels.h"
#include "level/game_data.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "support/temp_dir.h"
#include "ui/popup.h"
#include "ui/scene_transition.h"

namespace pondara {
namespace {

class GameControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path());
        GameObject::Create("GameData")->AddComponent<GameData>();
        GameObject* go = GameObject::Create("GameControl");
        // Inactive, so a test can save coins or attach a shop before Start runs.
        go->SetActive(false);
        g = go->AddComponent<GameControl>();
        // These objects can share one name because the control reaches them through its fields.
        // They all start active, so a hidden one was hidden by the code under test.
        for (auto* r : {&g->PanelShopFish, &g->PanelShopTranTri, &g->PanelShopOc, &g->PanelShop, &g->tick_fish,
                        &g->tick_cay, &g->tick_vooc, &g->MuiTenPlay, &g->MuiTenCoin})
            *r = Ref<GameObject>(GameObject::Create("x"));
        g->coinText = Ref<GameObject>(GameObject::Create("CoinText"));
        g->TextTutorial = Ref<GameObject>(GameObject::Create("TutorialText"));
    }
    void TearDown() override { Engine::Reset(); }
    // Lists the three ticks first and then the three pages, in the order used by the expected
    // values in the tab test.
    std::vector<bool> Tabs() const {
        std::vector<bool> out;
        for (auto* r :
             {&g->tick_fish, &g->tick_cay, &g->tick_vooc, &g->PanelShopFish, &g->PanelShopTranTri, &g->PanelShopOc})
            out.push_back((*r)->activeSelf());
        return out;
    }
    test::TempDir dir;
    GameControl* g = nullptr;
};

TEST_F(GameControlTest, StartShowsThePurse) {
    // Saved before the object is activated, because the label is filled when the control starts.
    GameData::instance->SavePlayerCoin(735);
    g->gameObject()->SetActive(true);
    Engine::Tick(1 / 60.0);
    EXPECT_EQ(GetLabelText(g->coinText.get()), "735");
}

// The control is never activated here, so switching tabs must work without Start having run.
TEST_F(GameControlTest, TabsShowOnePageAndItsMark) {
    struct Case {
        int index;
        std::vector<bool> after;  // ticks fish, cay, vooc; pages fish, decorations, shells
    } cases[] = {
        {1, {true, false, false, true, false, false}},
        {2, {false, true, false, false, true, false}},
        {3, {false, false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        // The valid tab is pressed again before each bad index, so every one of them is tried
        // against a known state.
        for (int other : {0, 4, -1}) {
            g->PressShowPanelShop(c.index);
            g->PressShowPanelShop(other);  // any other index changes nothing
            EXPECT_EQ(Tabs(), c.after) << c.index << " then " << other;
        }
    }
    g->ClosePanelShop();
    EXPECT_FALSE(g->PanelShop->activeSelf());
    // Reopening does two things at once: it shows the shop panel again and selects the page, here
    // the shells, which are the third case.
    g->OpenPanelShop(3);
    EXPECT_TRUE(g->PanelShop->activeSelf());
    EXPECT_EQ(Tabs(), cases[2].after);
}

TEST_F(GameControlTest, CoinButtonOpensOneShopOrMovesTheTutorialOn) {
    GameObject::Create("Canvas");
    // A bare popup stands in for the coin shop. Its copies are recognised below by the (Clone)
    // suffix.
    Templates::Register("Test/ShopPopupMap", [](GameObject& go) { go.AddComponent<Popup>(); });
    auto* opener = g->gameObject()->AddComponent<PopupOpener>();
    opener->popupPrefab = Templates::Load("Test/ShopPopupMap");
    g->shopPopup = Ref<PopupOpener>(opener);
    g->gameObject()->SetActive(true);
    Engine::Tick(1 / 60.0);

    // Step 5 is where the tutorial waits for the coin button. The click then moves the saved step
    // on to 6 and does not open the shop.
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 5);
    // The arrows are set to the opposite of the expected result, so both changes can be seen.
    g->MuiTenCoin->SetActive(true);
    g->MuiTenPlay->SetActive(false);
    g->CoinButtonClick();
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 6);
    EXPECT_FALSE(g->MuiTenCoin->activeSelf());
    EXPECT_TRUE(g->MuiTenPlay->activeSelf());
    EXPECT_EQ(GetLabelText(g->TextTutorial.get()), "Tap here to start the level and earn some coins!");
    EXPECT_FALSE(GameObject::Find("ShopPopupMap(Clone)")) << "no shop at step 5";

    // The step is now 6, so the same button opens the shop and leaves the tutorial alone.
    g->CoinButtonClick();
    g->CoinButtonClick();  // while it is open: no second one
    Engine::Tick(1 / 60.0);
    int open = 0;
    // Adds 1 for each popup with the clone's name; popups with other names don't count.
    for (Popup* p : GameObject::FindObjectsOfType<Popup>(true)) open += p->gameObject()->name == "ShopPopupMap(Clone)";
    EXPECT_EQ(open, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 6);

    // Without a coin shop in the scene the button does nothing.
    g->shopPopup = nullptr;
    // The open shop is removed first, so a clone found afterwards could only come from the next
    // click.
    Object::DestroyImmediate(GameObject::Find("ShopPopupMap(Clone)"));
    g->CoinButtonClick();
    EXPECT_FALSE(GameObject::Find("ShopPopupMap(Clone)"));
}

TEST_F(GameControlTest, PlayLeavesForTheMap) {
    SceneManager::Register("Here", [] {});
    SceneManager::Register("Map", [] { GameObject::Create("MapScene"); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Here"));
    // A second control is made after the scene has loaded, because the fixture's control has no
    // SceneTransition. This one gets it on the same object, and the test hands over no reference,
    // so the control must find it itself.
    GameObject* go = GameObject::Create("GameControl");
    auto* control = go->AddComponent<GameControl>();
    auto* transition = go->AddComponent<SceneTransition>();
    transition->scene = "Map";
    transition->duration = 0.2f;
    transition->isScenePlay = true;
    control->PlayMatch3Game();
    // The transition lasts 0.2 s, so half a second leaves ample time for the map to load.
    Engine::Advance(0.5);
    EXPECT_EQ(SceneManager::activeSceneName(), "Map");
}

}  // namespace
}  // namespace pondara
