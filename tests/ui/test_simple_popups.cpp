// The plain level popups' buttons and the stand-in map, in the real game with the player's files
// in a temporary folder; the scenes they lead to are stand-ins that count their loads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "level/configure.h"
#include "level/game_data.h"
#include "level/level_loader.h"
#include "level/temp_dir.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "platform/widgets/button.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "ui/animated_button.h"
#include "ui/popup.h"
#include "ui/simple_popups.h"
#include "level/draw_layers.h"

namespace pondara {
namespace {

// Sets the real game up on an empty player folder and a 720 by 1280 view. Tests then load a scene,
// press buttons by name, step frames, and check which scene is active and what the singletons
// hold.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneManager::Reset();
        Input::Reset();
        EventSystem::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path());
        Graphics::SetHeadlessSize(720, 1280);
        RegisterGame();
        mapLoads = playLoads = 0;
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        SceneManager::Reset();
        Input::Reset();
        PlayerPrefs::Close();
        Templates::ClearCache();
        // One test points the root at its own temporary folder, which is gone by the time the next
        // test starts.
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    }
    // The scenes the buttons lead to, as stand-ins that count how often they were built.
    static void StubScene(const char* name, int& counter) {
        // The builder keeps the name pointer and a reference to the counter, so both must outlive
        // the registration; string constants and static counters do. The singletons are added as
        // in a real scene, so checks on them still work after the change.
        SceneManager::Register(name, [name, &counter] {
            ++counter;
            AddGameSingletons();
            GameObject::Create(std::string(name) + "Stub");
        });
    }
    // Steps time in sixtieths of a second: 0.5 gives about 30 frames. Adding up the fractions may
    // cost one frame more, so tests leave some margin.
    static void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 1 / 60.0) Engine::Tick(1 / 60.0);
    }
    static bool LogHas(const std::string& words) {
        for (const auto& line : Debug::Lines())
            if (line.find(words) != std::string::npos) return true;
        return false;
    }

    test::TempDir dir;
    // Shared by all tests and therefore set to 0 in SetUp.
    static inline int mapLoads = 0, playLoads = 0;
};

// ---- the win and lose popups' buttons

struct ButtonCase {
    const char* popup;
    const char* button;
    const char* scene;      // where the press leads
    int autoPopupAfter;     // with level 4 played and autoPopup 0 before
};

// The test body runs once for each row of the list below it.
class PopupButtons : public FlowTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PopupButtons, OnePressLeadsOnOnceWithTheRightChoiceForTheMap) {
    const ButtonCase& c = GetParam();
    StubScene(kMapScene, mapLoads);
    StubScene(kPlayScene, playLoads);
    // A small level scene with just what the popups need: the singletons, a canvas to open on and
    // a hidden cover tagged Splash.
    SceneManager::Register("Level", [] {
        AddGameSingletons();
        Ui::CreateCanvas("Canvas", Layers::UI);
        GameObject* cover = GameObject::Create("Cover");
        cover->tag = "Splash";
        cover->SetActive(false);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    // The starting point for autoPopupAfter: going on from level 4 must name level 5, and the
    // other buttons must leave the 0 alone.
    LevelLoader::instance->level = 4;
    Configure::instance->autoPopup = 0;

    auto* opener = GameObject::Create("Opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = Templates::Load(std::string("Prefabs/UI/") + c.popup);
    GameObject* popup = opener->OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, std::string(c.popup) + "(Clone)");
    // Gives the opening animation time to finish before the first press.
    Frames(0.5);

    // A second press, and a third from the other button, while the first is on its way.
    ASSERT_TRUE(PressButtonNamed(c.button));
    Frames(0.05);
    // The results of these two presses are ignored, since a button may refuse them or take them
    // without effect. What counts is the single scene change and the choice made by the first
    // press.
    PressButtonNamed(c.button);
    PressButtonNamed("MapButton");
    Frames(2.0);

    EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
    EXPECT_EQ(mapLoads + playLoads, 1) << "one scene change, however often the buttons were pressed";
    EXPECT_EQ(Configure::instance->autoPopup, c.autoPopupAfter);
    EXPECT_EQ(LevelLoader::instance->level, 4) << "the level played stays chosen (a retry plays it again)";
}

// Only the win popup's NextButton names a level for the map, 4 + 1 = 5. Retrying or going back to
// the map names none.
INSTANTIATE_TEST_SUITE_P(LevelEnd, PopupButtons,
                         ::testing::Values(ButtonCase{"WinPopup", "NextButton", kMapScene, 5},
                                           ButtonCase{"WinPopup", "MapButton", kMapScene, 0},
                                           ButtonCase{"LosePopup", "RetryButton", kPlayScene, 0},
                                           ButtonCase{"LosePopup", "MapButton", kMapScene, 0}));

// ---- the map

class MapTest : public FlowTest {
protected:
    // A player who has passed levels 1 (3 stars) and 2 (1 star) and is on level 3.
    void LoadMap(int autoPopup = 0, int opened = 3) {
        StubScene(kPlayScene, playLoads);
        // This scene exists only to create the singletons, so there is a GameData to save into
        // before the map appears.
        SceneManager::Register("Boot", [] { AddGameSingletons(); });
        ASSERT_TRUE(SceneManager::LoadSceneNow("Boot"));
        GameData* data = GameData::instance;
        data->SaveLevelStatistics(1, 900, 3);
        data->SaveLevelStatistics(2, 300, 1);
        data->SaveOpendedLevel(opened);
        // Set last, right before the load, since building the map may use the value up and put it
        // back to 0.
        Configure::instance->autoPopup = autoPopup;
        ASSERT_TRUE(SceneManager::LoadSceneNow(kMapScene));
        Frames(0.2);
    }
    // Empty when there is no such label, so the comparison fails with a readable message.
    static std::string PlayText() {
        GameObject* label = GameObject::Find("Canvas/PlayButton/PlayText");
        return label ? label->GetComponent<Text>()->text : "";
    }
};

TEST_F(MapTest, ButtonsShowWhatThePlayerHasDone) {
    LoadMap();
    struct Expect {
        int level;
        bool interactable;
        bool starsShown;
    };
    // Levels 1 and 2 are passed, 3 is open but has no stars yet, and 4 and 20 are locked. Level 20
    // is the last button on the map, as the check for 21 confirms.
    for (Expect e : std::vector<Expect>{{1, true, true}, {2, true, true}, {3, true, false}, {4, false, false},
                                        {20, false, false}}) {
        std::string name = "Level" + std::to_string(e.level) + "Button";
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_EQ(go->GetComponent<Button>()->interactable, e.interactable) << name;
        EXPECT_EQ(go->transform().Find("Star1") != nullptr, e.starsShown) << name;
    }
    EXPECT_EQ(GameObject::Find("Level21Button"), nullptr);
    GameObject* stars = GameObject::Find("Canvas/StarBar/StarText");
    ASSERT_NE(stars, nullptr);
    // 3 + 1 stars earned, out of 3 for each of the three opened levels.
    EXPECT_EQ(stars->GetComponent<Text>()->text, "4/9");
    EXPECT_EQ(PlayText(), "Level 3");
}

TEST_F(MapTest, ALockedLevelStaysShutAndAnOpenedOneIsPlayed) {
    LoadMap();
    // The press itself is refused; the wait after it shows that nothing was started in spite of
    // that.
    EXPECT_FALSE(PressButtonNamed("Level4Button"));
    Frames(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kMapScene);

    ASSERT_TRUE(PressButtonNamed("Level2Button"));
    Frames(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kPlayScene);
    EXPECT_EQ(playLoads, 1);
    // Level 2 and not the current level 3: the button that was pressed decides. The level's data
    // is already loaded when the play scene stands.
    EXPECT_EQ(LevelLoader::instance->level, 2);
    EXPECT_TRUE(LevelLoader::instance->loaded());
    EXPECT_GT(LevelLoader::instance->row, 0);
}

TEST_F(MapTest, TheLevelNamedAfterAWinIsTheOneThePlayButtonPlays) {
    struct Case {
        int autoPopup, opened;
        const char* shown;
        int autoPopupAfter;
    };
    // A level named by autoPopup wins over the current one and is then cleared, so it counts for a
    // single visit. With 83 the value stays as it is.
    for (Case c : std::vector<Case>{{2, 3, "Level 2", 0},      // taken once
                                    {0, 3, "Level 3", 0},      // nothing named: the current level
                                    {83, 83, "Level 83", 83}}) {  // the last level: left for later
        SCOPED_TRACE(c.shown);
        LoadMap(c.autoPopup, c.opened);
        EXPECT_EQ(PlayText(), c.shown);
        EXPECT_EQ(Configure::instance->autoPopup, c.autoPopupAfter);
        // Clears the scenes and objects for the next round; the game has to be registered again
        // because the reset drops it. The player's folder stays the same through all three rounds.
        Engine::Reset();
        SceneManager::Reset();
        RegisterGame();
    }
}

TEST_F(MapTest, ALevelThatCanNotBeReadKeepsThePlayerOnTheMap) {
    // A data folder whose level 1 is broken; everything else is missing and falls back.
    test::TempDir data;
    std::filesystem::create_directories(data.path() + "/Levels");
    // The JSON breaks off inside an array, so it can not be parsed. The temporary stream closes at
    // the end of the statement, which puts the text on disk before the map loads.
    std::ofstream(data.file("Levels/1.json")) << "{ \"width\": 9, \"layers\": [";
    Resources::SetRoot(data.path());
    StubScene(kPlayScene, playLoads);
    // The map is loaded directly, with no progress saved, so the play button stands for level 1.
    ASSERT_TRUE(SceneManager::LoadSceneNow(kMapScene));
    Frames(0.2);
    // Loading from a nearly empty data folder may log lines of its own; only those caused by the
    // press should count.
    Debug::ClearLines();

    ASSERT_TRUE(PressButtonNamed("PlayButton"));
    Frames(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kMapScene);
    EXPECT_EQ(playLoads, 0);
    EXPECT_TRUE(LogHas("Can not load level data")) << "the loader names the broken file";
    EXPECT_TRUE(LogHas("level 1 can not be played"));
    // Once the file is good the same button plays it.
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    // The same map is still up, so this also shows that the failed attempt left neither the button
    // nor the scene change blocked.
    ASSERT_TRUE(PressButtonNamed("PlayButton"));
    Frames(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kPlayScene);
}

}  // namespace
}  // namespace pondara
