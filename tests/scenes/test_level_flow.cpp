// The win and lose popups' buttons that leave the level, in the real game with the player's files
// in a temporary folder; the scenes they lead to are stand-ins that count their loads.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "level/configure.h"
#include "level/draw_layers.h"
#include "level/game_data.h"
#include "level/level_loader.h"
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
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "support/temp_dir.h"
#include "ui/animated_button.h"
#include "ui/popup.h"

namespace pondara {
namespace {

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
        Application::SetPersistentDataPath(dir.path());
        Graphics::SetHeadlessSize(720, 1280);
        RegisterScenes();
        mapLoads = playLoads = 0;
        Debug::ClearLines();
    }
    void TearDown() override {
        Engine::Reset();
        Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    }
    // The scenes the buttons lead to, as stand-ins that count how often they were built.
    static void StubScene(const char* name, int& counter) {
        SceneManager::Register(name, [name, &counter] {
            ++counter;
            AddGameSingletons();
            GameObject::Create(std::string(name) + "Stub");
        });
    }
    static void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 1 / 60.0) Engine::Tick(1 / 60.0);
    }
    static bool LogHas(const std::string& words) {
        for (const auto& line : Debug::Lines())
            if (line.find(words) != std::string::npos) return true;
        return false;
    }

    test::TempDir dir;
    static inline int mapLoads = 0, playLoads = 0;
};

// ---- the win and lose popups' buttons

struct ButtonCase {
    const char* popup;
    const char* button;
    const char* scene;   // where the press leads
    int autoPopupAfter;  // with level 4 played and autoPopup 0 before
};
// Printed by meaning: the default printout shows the raw bytes of the pointers inside, which
// differ between builds and end up in the test names.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.popup << "_" << c.button; }

class PopupButtons : public FlowTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PopupButtons, OnePressLeadsOnOnceWithTheRightChoiceForTheMap) {
    const ButtonCase& c = GetParam();
    StubScene(kMapScene, mapLoads);
    StubScene(kPlayScene, playLoads);
    SceneManager::Register("Level", [] {
        AddGameSingletons();
        Ui::CreateCanvas("Canvas", Layers::UI);
        GameObject* cover = GameObject::Create("Cover");
        cover->tag = "Splash";
        cover->SetActive(false);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    LevelLoader::instance->level = 4;
    Configure::instance->autoPopup = 0;

    auto* opener = GameObject::Create("Opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = Templates::Load(std::string("Prefabs/UI/") + c.popup);
    GameObject* popup = opener->OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, std::string(c.popup) + "(Clone)");
    Frames(0.5);

    // A second press, and a third from the other button, while the first is on its way.
    ASSERT_TRUE(PressButtonNamed(c.button));
    Frames(0.05);
    PressButtonNamed(c.button);
    PressButtonNamed("MapButton");
    Frames(2.0);

    EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
    EXPECT_EQ(mapLoads + playLoads, 1) << "one scene change, however often the buttons were pressed";
    EXPECT_EQ(Configure::instance->autoPopup, c.autoPopupAfter);
    EXPECT_EQ(LevelLoader::instance->level, 4) << "the level played stays chosen";
}

INSTANTIATE_TEST_SUITE_P(LevelEnd, PopupButtons,
                         ::testing::Values(ButtonCase{"WinPopup", "NextButton", kMapScene, 5},
                                           ButtonCase{"WinPopup", "MapButton", kMapScene, 0},
                                           ButtonCase{"WinPopup", "ReplayButton", kMapScene, 4},
                                           ButtonCase{"LosePopup", "RetryButton", kMapScene, 4},
                                           ButtonCase{"LosePopup", "MapButton", kMapScene, 0}),
                         [](const auto& info) { return std::string(info.param.popup) + "_" + info.param.button; });

}  // namespace
}  // namespace pondara
