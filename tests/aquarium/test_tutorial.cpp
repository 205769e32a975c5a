// The aquarium's seven-step tutorial: start states and every handler from every step.
#include "store_fixture.h"

#include <functional>
#include <map>

#include "aquarium/constant_data.h"

namespace pondara {
namespace {

using AquariumTutorial = test::StoreFixture;

// Checks the guide that leads a new player through steps 1 to 7. The step is kept in PlayerPrefs,
// so a half-done or finished tutorial is taken up again at the next start. A handler pressed at
// its own step moves the guide on, changes which arrows are shown and puts up one of these six
// texts. At other steps it leaves step, arrows and text alone, except that play always ends the
// guide at 7 and the free fish is given in every step. The tests press handlers on a built scene
// and compare all of this.
const std::vector<std::string> kTexts = {
    "Hi! My name\u2019s Dezu, what\u2019s yours?",
    "Nice to meet you! This is your aquarium, and I\u2019m going to help you set it up.",
    "What good is an aquarium without any fish? Tap Store.",
    "Let\u2019s start by buying a Koi fish and touch on screen to call fish.",
    "You can decorate your aquarium however you want , but decorations cost coin",
    "Tap here to start the level and earn some coins!",
};

TEST_F(AquariumTutorial, TextsAreTheGuidesWordsWithTypographicApostrophes) {
    EXPECT_EQ(TutorialHoCaControl::TutorialTexts(), kTexts);
    // Looks at the bytes themselves, since a plain apostrophe, or a source read in another
    // encoding, would look much the same on the page.
    EXPECT_NE(kTexts[0].find("\xE2\x80\x99"), std::string::npos);  // U+2019 in UTF-8
}

TEST_F(AquariumTutorial, StartStates) {
    struct Case {
        int stored;  // -1: key absent
        // panelBefore is how the scene has the panel before the start runs, and panelAfter is what
        // the start makes of it.
        bool panelBefore, panelAfter;
        int stepAfter;
        std::string text;
    } cases[] = {
        {-1, false, true, 1, kTexts[0]},                          // first visit: greeting
        {0, false, true, 1, kTexts[0]},  {3, true, true, 3, ""},  // resumed: the scene's own state is left alone
        {3, false, false, 3, ""},        {6, true, true, 6, ""},
        {7, true, false, 7, ""},  // finished: the guide is hidden
    };
    for (const Case& c : cases) {
        Engine::Reset();
        PlayerPrefs::DeleteAll();
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        // With −1 the key stays absent, which must act like a stored 0: both greet the player and
        // move on to step 1.
        if (c.stored >= 0) PlayerPrefs::SetInt("TUTORIAL_HOCA", c.stored);
        Build(1, 0, {});
        // Set between Build and StartScene, so the result shows whether the start overruled the
        // scene or left it alone.
        control->TutorialPanel->SetActive(c.panelBefore);
        StartScene();
        EXPECT_EQ(Shown(control->TutorialPanel), c.panelAfter) << c.stored;
        // The default of −1 makes a key that was never written fail instead of passing for a step.
        EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA", -1), c.stepAfter) << c.stored;
        EXPECT_EQ(TutorialText(), c.text) << c.stored;
        EXPECT_EQ(control->TextTutorial.get(), label.get());
        EXPECT_EQ(control->listTextTutorial, kTexts);
    }
}

// Every handler from every step: where it leads and what it shows.
TEST_F(AquariumTutorial, TransitionsTable) {
    enum Handler { Next, Store, BuyFish1, Play };
    struct Row {
        Handler handler;
        int from;
        int to;
        // Objects named in neither list must keep the visibility they had.
        std::vector<std::string> shows, hides;
        int text;  // -1: unchanged
    };
    // These five pairs are the only ones that advance by one step. Play has no row because it
    // leads to 7 from everywhere. In each row the text index equals the step being left; text 0 is
    // the greeting shown at the start.
    const std::vector<Row> rows = {
        {Next, 1, 2, {}, {}, 1},
        {Next, 2, 3, {"MuiTenStore"}, {}, 2},
        {Store, 3, 4, {"MuiTenBuyFish"}, {"MuiTenStore"}, 3},
        {BuyFish1, 4, 5, {"MuiTenCoin"}, {"MuiTenBuyFish", "ShopFishHoCaPanel"}, 4},
        {Next, 5, 6, {"MuiTenPlay"}, {"MuiTenCoin"}, 5},
    };
    const std::vector<std::string> arrows = {"MuiTenStore", "MuiTenBuyFish", "MuiTenCoin", "MuiTenPlay",
                                             "ShopFishHoCaPanel"};
    // Looks the object up again on each call, because every round builds a new scene and a
    // reference kept from an earlier one would point at old objects.
    auto objectNamed = [&](const std::string& name) -> Ref<GameObject> {
        for (auto* r : {&control->MuiTenStore, &control->MuiTenBuyFish, &control->MuiTenCoin, &control->MuiTenPlay,
                        &control->ShopFishHoCaPanel})
            if ((*r)->name == name) return *r;
        return {};
    };
    // Four handlers at seven steps make 28 rounds, each on a fresh scene with empty storage.
    for (Handler h : {Next, Store, BuyFish1, Play}) {
        for (int from = 1; from <= 7; ++from) {
            Engine::Reset();
            PlayerPrefs::DeleteAll();
            data = GameObject::Create("GameData")->AddComponent<GameData>();
            PlayerPrefs::SetInt("TUTORIAL_HOCA", from);
            Build(1, 0, {});
            StartScene();
            // Mixed visibility, so both showing and hiding are seen.
            std::map<std::string, bool> before;
            for (size_t i = 0; i < arrows.size(); ++i) {
                // Done after StartScene, so nothing the start shows or hides can blur what the
                // press did. Entries 0, 2 and 4 begin shown, 1 and 3 hidden.
                objectNamed(arrows[i])->SetActive(i % 2 == 0);
                before[arrows[i]] = i % 2 == 0;
            }
            // A marker replaces the greeting that the start may have written, so any text put up
            // by the press stands out.
            SetLabelText(label.get(), "unchanged");
            switch (h) {
                case Next: control->PressNextTutorial(); break;
                case Store: control->PressStoreShowTutorial(); break;
                case BuyFish1: control->PressBuyFish01Tutorial(); break;
                case Play: control->PressMatch3Tutorial(); break;
            }
            const Row* row = nullptr;
            for (const Row& r : rows)
                if (r.handler == h && r.from == from) row = &r;
            SCOPED_TRACE(testing::Message() << "handler " << h << " from step " << from);
            // Buying the fish at step 2 has no row, so the step stays 2. At step 4 the row leads
            // to 5.
            int expectedStep = h == Play ? 7 : row ? row->to : from;
            EXPECT_EQ(control->tutorialStep(), expectedStep);
            // Starting from the earlier state means that untouched objects are compared too, not
            // just those in the row.
            std::map<std::string, bool> expected = before;
            if (row) {
                for (auto& s : row->shows) expected[s] = true;
                for (auto& s : row->hides) expected[s] = false;
            }
            for (auto& [name, shown] : expected) EXPECT_EQ(Shown(objectNamed(name)), shown) << name;
            EXPECT_EQ(TutorialText(), row ? kTexts[row->text] : "unchanged");
            // The free first fish is given in every step.
            EXPECT_EQ(Shown(control->listFishKoiBuy[0]), h == BuyFish1);
        }
    }
}

TEST_F(AquariumTutorial, AFirstTimePlayersWalkThrough) {
    Build(2, 1, {3});
    StartScene();
    EXPECT_EQ(TutorialText(), kTexts[0]);
    control->PressStoreShowTutorial();  // the store at step 1 does nothing
    EXPECT_EQ(control->tutorialStep(), 1);
    control->PressNextTutorial();
    control->PressBuyFish01Tutorial();  // buying early gives the fish but does not advance
    EXPECT_EQ(control->tutorialStep(), 2);
    EXPECT_TRUE(Shown(control->listFishKoiBuy[0]));
    control->PressNextTutorial();
    EXPECT_TRUE(Shown(control->MuiTenStore));
    control->PressStoreShowTutorial();
    EXPECT_EQ(control->tutorialStep(), 4);
    // The fish is already owned from step 2, yet the press must still advance, or the player would
    // be stuck at step 4.
    control->PressBuyFish01Tutorial();
    EXPECT_EQ(control->tutorialStep(), 5);
    // Two presses have been made by now, but the text holds a single fish1.
    EXPECT_EQ(PlayerPrefs::GetString(ConstantData::SAVEBUYFISH_HOCA), "fish1");
    control->PressNextTutorial();
    EXPECT_EQ(TutorialText(), kTexts[5]);
    EXPECT_TRUE(Shown(control->MuiTenPlay));
    control->PressMatch3Tutorial();
    EXPECT_EQ(control->tutorialStep(), 7);
    control->PressNextTutorial();  // over for good
    EXPECT_EQ(control->tutorialStep(), 7);
}

TEST_F(AquariumTutorial, PlayAtStepThreeEndsItForGood) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 3);
    Build(1, 0, {});
    StartScene();
    // Goes from 3 straight to 7, skipping the steps between.
    control->PressMatch3Tutorial();
    EXPECT_EQ(control->tutorialStep(), 7);
    Engine::Reset();
    data = GameObject::Create("GameData")->AddComponent<GameData>();
    Build(1, 0, {});
    // The panel is switched on by hand, so finding it hidden afterwards proves that the start did
    // it.
    control->TutorialPanel->SetActive(true);
    StartScene();
    EXPECT_FALSE(Shown(control->TutorialPanel));
    EXPECT_EQ(control->tutorialStep(), 7);
}

}  // namespace
}  // namespace pondara
