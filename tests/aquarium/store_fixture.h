/*
 * Gives each test a reset engine, a persistent-data path in a temporary folder and a live GameData
 * component. A test then calls Build, which makes an inactive tutorial object and fills its lists
 * of items, buttons, locks and prices so that equal indices belong together. Because the object
 * stays inactive, the test can still change saved values or fields before StartScene activates it
 * and runs one frame. The fields control and label are null until Build has run, so StartScene and
 * TutorialText need it first.
 */
#pragma once
// A small aquarium store without the scene around it: tank objects, buy buttons, locks, labels and
// the tutorial's arrows as plain objects, a GameData and a key-value store in a temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aquarium/labels.h"
#include "aquarium/tutorial_hoca_control.h"
#include "level/game_data.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "support/temp_dir.h"

namespace pondara::test {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path());
        GameObject* store = GameObject::Create("GameData");
        data = store->AddComponent<GameData>();
        // The component has to register itself as the shared instance while it is being added; no
        // frame has run yet at this point.
        ASSERT_EQ(GameData::instance, data);
        // Drops whatever the setup logged, so a later search of the log finds only lines from the
        // test itself.
        Debug::ClearLines();
    }
    void TearDown() override { Engine::Reset(); }

    static Ref<GameObject> Make(const std::string& name, bool active, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(active);
        return Ref<GameObject>(go);
    }

    // `fish` fish (locks on fish 2 on, buttons of locked fish hidden), and `decor` of each decoration.
    TutorialHoCaControl* Build(int fish, int decor, std::vector<int32_t> lockLevels,
                               std::vector<int32_t> fishPrices = {}, std::vector<int32_t> decorPrices = {}) {
        GameObject* go = GameObject::Create(TutorialHoCaControl::kObjectName);
        go->SetActive(false);  // Start runs when the test says so
        control = go->AddComponent<TutorialHoCaControl>();
        // Names count from 1 and list indices from 0, so Koi1 is at index 0. Only the first buy
        // button starts visible.
        for (int i = 1; i <= fish; ++i) {
            control->listFishKoiBuy.push_back(Make("Koi" + std::to_string(i), false));
            control->listBtnBuyFish.push_back(Make("BuyFish" + std::to_string(i), i == 1));
            // A short price list is filled up with defaults: three fish with prices {50} cost 50,
            // 200 and 300.
            control->listPriceFishKoi.push_back(fishPrices.size() >= size_t(i) ? fishPrices[i - 1] : 100 * i);
        }
        // The first lock belongs to fish 2, so lock index i goes with fish index i + 1. Levels {5,
        // 9} make LockFish2 at 5 and LockFish3 at 9.
        for (size_t i = 0; i < lockLevels.size(); ++i) {
            control->listBeatLevelFish.push_back(Make("LockFish" + std::to_string(i + 2), true));
            control->listNumberLevelBuyFish.push_back(lockLevels[i]);
        }
        for (int i = 1; i <= decor; ++i) {
            // Seaweed and shell number i share this price, so decorPrices has one entry for each
            // pair.
            int32_t price = decorPrices.size() >= size_t(i) ? decorPrices[i - 1] : 10 * i;
            control->listRongBuy.push_back(Make("Rong" + std::to_string(i), false));
            control->listBtnRong.push_back(Make("BuyRong" + std::to_string(i), true));
            control->listPriceRong.push_back(price);
            control->listOcSoBuy.push_back(Make("Oc" + std::to_string(i), false));
            control->listBtnOcSo.push_back(Make("BuyOc" + std::to_string(i), true));
            control->listPriceOcSo.push_back(price);
        }
        control->PanelLoseCoin = Make("PanelLoseCoin", false);
        control->TextCoin = Make("TextCoin", true);
        control->LevelText = Make("LevelText", true);
        GameObject* panel = Make("TutorialPanel", false).get();
        Make("Guide", true, &panel->transform());
        label = Make("TutorialText", true, &panel->transform());
        Make("NextButton", true, &panel->transform());
        control->TutorialPanel = Ref<GameObject>(panel);
        control->MuiTenStore = Make("MuiTenStore", false);
        control->MuiTenBuyFish = Make("MuiTenBuyFish", false);
        control->MuiTenCoin = Make("MuiTenCoin", false);
        control->MuiTenPlay = Make("MuiTenPlay", false);
        control->ShopFishHoCaPanel = Make("ShopFishHoCaPanel", true);
        return control;
    }
    void StartScene() {
        // Whatever Start reads must be in place before this call.
        control->gameObject()->SetActive(true);
        Engine::Tick(1 / 60.0);
    }
    // Reads the object's own flag and ignores its parents, so a child of a hidden panel can still
    // count as shown. An empty reference gives false.
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    std::string TutorialText() const { return GetLabelText(label.get()); }

    // GoogleTest makes a new fixture object for each test, so each one gets a folder of its own.
    TempDir dir;
    GameData* data = nullptr;
    TutorialHoCaControl* control = nullptr;
    Ref<GameObject> label;
};

}  // namespace pondara::test
