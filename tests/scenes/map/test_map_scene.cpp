// The level map as a player finds it: which buttons are open, current or locked, the stars and
// the purse, the pages and clouds, the level start, the popups' buttons and the back key.
#include <filesystem>
#include <fstream>

#include "level/level_loader.h"
#include "map/level_control.h"
#include "map/map_scene.h"
#include "map/shipped_levels.h"
#include "map/snap_scroll_rect.h"
#include "map/ui_level.h"
#include "map_fixture.h"
#include "platform/application.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "ui/popup.h"
#include "ui/ui_level_popup.h"

namespace pondara::test {
namespace {

// Opens the map for a chosen progress and compares the scene with the rules for levels, pages and
// popups. Progress has to be saved before OpenMap, since the buttons, the marker and the opening
// page are read from the scene right after it loads. From there the tests press buttons and let
// time pass; playLoads and the active scene name tell whether a level really started.
class MapSceneTest : public MapFixture {};

// Searches inactive objects as well, because the buttons of blocks not yet revealed exist but are
// switched off. Null means that there is no such object or that it has no UILevel, which the tests
// use to show that a level has no button.
UILevel* LevelButton(int level) {
    GameObject* go = GameObject::FindIncludingInactive("Level" + std::to_string(level) + "Button");
    return go ? go->GetComponent<UILevel>() : nullptr;
}

TEST_F(MapSceneTest, ButtonsShowWhatThePlayerHasDone) {
    // With level 13 opened and 3 stars each, the 12 levels won give 36 stars out of 13 * 3 = 39.
    // Level 13 lies on the second page, index 1, and two blocks of ten make 20 buttons visible.
    struct Case {
        int opened;
        int starsEach;
        const char* starText;
        int page;
        int shownButtons;
    };
    // A new player; after winning level 12 with 3 stars; after winning level 10 with 2 stars.
    for (Case c : {Case{1, 0, "0/3", 0, 10}, Case{13, 3, "36/39", 1, 20}, Case{11, 2, "20/33", 1, 20}}) {
        SCOPED_TRACE("opened level " + std::to_string(c.opened));
        Restart();
        Progress(c.opened, c.starsEach);
        OpenMap();
        for (int level = 1; level <= ShippedLevelCount(); ++level) {
            UILevel* ui = LevelButton(level);
            ASSERT_NE(ui, nullptr) << level;
            MAP_LEVEL_STATUS expected = level < c.opened    ? MAP_LEVEL_STATUS::OPENED
                                        : level == c.opened ? MAP_LEVEL_STATUS::CURRENT
                                                            : MAP_LEVEL_STATUS::LOCKED;
            // Levels above 81 count as shown whatever the progress, because the blocks that
            // LevelControl reveals end at 81.
            bool shown = level <= c.shownButtons || level > 81;
            EXPECT_EQ(ui->gameObject()->activeInHierarchy(), shown) << level;
            if (!shown) continue;
            EXPECT_EQ(ui->status, expected) << level;
            EXPECT_EQ(ui->number->text, std::to_string(level));
            // The first star decides whether stars are visible at all. The current level shows
            // them too, but the gold and grey sprites are compared only for levels already won.
            bool starsShown = ui->star1->gameObject()->activeSelf();
            EXPECT_EQ(starsShown, expected != MAP_LEVEL_STATUS::LOCKED) << level;
            if (expected == MAP_LEVEL_STATUS::OPENED) {
                // Two stars make the second one gold and leave the third grey; three make both
                // gold.
                EXPECT_EQ(ui->star2->sprite, c.starsEach >= 2 ? ui->starGoldSprite : ui->starGreySprite) << level;
                EXPECT_EQ(ui->star3->sprite, c.starsEach >= 3 ? ui->starGoldSprite : ui->starGreySprite) << level;
            }
        }
        EXPECT_EQ(TextOf("Canvas/StarBar/StarText"), c.starText);
        EXPECT_EQ(TextOf("Canvas/CoinBar/CoinText"), std::to_string(Coins()));
        // The marker stands on the current level's page, above its button.
        GameObject* person = GameObject::Find("Person");
        ASSERT_NE(person, nullptr);
        // Sharing a parent with the button puts the marker on the same page, which gives the
        // height comparison after it a meaning.
        EXPECT_EQ(person->transform().parent(), LevelButton(c.opened)->transform().parent());
        EXPECT_GT(person->transform().position().y, LevelButton(c.opened)->transform().position().y);
        auto* snap = GameObject::FindObjectOfType<SnapScrollRect>();
        ASSERT_NE(snap, nullptr);
        EXPECT_EQ(snap->index, c.page);
        // Clouds lie only over the pages after the current one: on page 1, clouds 0 and 1 are off
        // and the later ones are on.
        for (int p = 0; p < static_cast<int>(snap->_may.size()); ++p)
            EXPECT_EQ(snap->_may[p]->activeSelf(), p > c.page) << "cloud over page " << p;
    }
}

TEST_F(MapSceneTest, EveryShippedLevelHasAButtonAndNoMore) {
    int shipped = 0;
    // Counts files upwards from 1 and stops at the first number that is absent, so a gap in the
    // numbering ends the count.
    while (std::filesystem::exists(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels/" + std::to_string(shipped + 1) +
                                   ".json"))
        ++shipped;
    // Guards against a data directory that was not found, where a count of 0 would make the later
    // comparisons worthless.
    ASSERT_GE(shipped, 20);
    EXPECT_EQ(ShippedLevelCount(), shipped);
    OpenMap();
    EXPECT_NE(LevelButton(shipped), nullptr);
    EXPECT_EQ(LevelButton(shipped + 1), nullptr);
    // Rounds up to whole pages of ten: 20 levels need 2 pages, 21 need 3.
    EXPECT_EQ(GameObject::FindObjectOfType<SnapScrollRect>()->screens, (shipped + 9) / 10);
}

TEST_F(MapSceneTest, ProgressPastTheShippedLevelsShowsThemAllOpenedAndNoMarker) {
    int shipped = ShippedLevelCount();
    // Five past the last level leaves no button current. All are won, the marker has nowhere to
    // stand, and the pager stops at its last page.
    Progress(shipped + 5);
    OpenMap();
    EXPECT_EQ(LevelButton(shipped)->status, MAP_LEVEL_STATUS::OPENED);
    EXPECT_EQ(LevelButton(shipped + 1), nullptr);
    EXPECT_EQ(GameObject::Find("Person"), nullptr);
    auto* snap = GameObject::FindObjectOfType<SnapScrollRect>();
    EXPECT_EQ(snap->index, snap->screens - 1);
}

TEST_F(MapSceneTest, LevelControlRevealsBlocksOfTen) {
    struct Case {
        int opened, shown;
    };
    // The count rounds up to a full ten and is capped at 81: level 11 reveals 20 buttons, level 80
    // reveals 80, and level 81 gives 81 instead of 90.
    for (Case c : {Case{1, 10}, Case{10, 10}, Case{11, 20}, Case{13, 20}, Case{80, 80}, Case{81, 81}, Case{83, 81}})
        EXPECT_EQ(LevelControl::ShownButtons(c.opened), c.shown) << c.opened;
}

TEST_F(MapSceneTest, ALockedLevelStaysShutAndAnOpenedOneIsPlayed) {
    Progress(3);
    OpenMap();
    // Calls the handler directly, so the refusal has to come from the level itself and not from a
    // button that ignores the press.
    LevelButton(4)->LevelClick();
    // The same wait is long enough further down for a started level to reach the play scene, so a
    // late start would be noticed here.
    Seconds(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kMapScene);
    EXPECT_EQ(playLoads, 0);

    // An opened level opens its start popup, once however often it is tapped; its play button
    // starts the level.
    Press("Level2Button");
    Press("Level2Button");
    Seconds(1.0);
    EXPECT_EQ(SceneManager::activeSceneName(), kMapScene);
    EXPECT_EQ(GameObject::FindObjectsOfType<UILevelPopup>().size(), 1u);
    Press("Canvas/LevelPopup(Clone)/PlayButton");
    Seconds(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kPlayScene);
    EXPECT_EQ(playLoads, 1);
    EXPECT_EQ(LevelLoader::instance->level, 2);
    EXPECT_TRUE(LevelLoader::instance->loaded());
}

TEST_F(MapSceneTest, ALevelThatCanNotBeReadKeepsThePlayerOnTheMap) {
    // The damaged level goes into a copy of the game data, which leaves the shipped files
    // untouched.
    TempDir data;
    std::filesystem::create_directories(data.path() + "/Levels");
    std::filesystem::copy(std::string(PONDARA_DEFAULT_DATA_DIR), data.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The text breaks off inside an array and so is not valid JSON. It is written after the copy,
    // which overwrites existing files and would put the good level back.
    std::ofstream(data.file("Levels/1.json")) << "{ \"width\": 9, \"layers\": [";
    Resources::SetRoot(data.path());
    OpenMap();
    Press("Level1Button");
    Seconds(1.5);
    EXPECT_EQ(SceneManager::activeSceneName(), kMapScene);
    EXPECT_EQ(playLoads, 0);
    EXPECT_TRUE(Debug::HasLine("Can not load level data"));
}

// A level start popup stand-in, registered under the level interface's template path.
void RegisterLevelPopupStandIn() {
    // A RectTransform and a Popup are enough for the object to be found and closed. It has no
    // PlayButton, so no level can be started from it.
    Templates::Register("Prefabs/UI/LevelPopup", [](GameObject& go) {
        RectTransform::Of(&go);
        go.AddComponent<Popup>();
    });
}

TEST_F(MapSceneTest, TheMapReopensTheLevelNamedAfterAWinOrAReplay) {
    RegisterLevelPopupStandIn();
    // With autoPopup 5 the map opens level 5 and resets the value to 0, so the popup comes once.
    // Zero asks for nothing, and 83 opens nothing and stays as it was.
    struct Case {
        int autoPopup, opened;
        bool opens;
        int autoPopupAfter;
    };
    for (Case c : {Case{5, 6, true, 0}, Case{0, 6, false, 0}, Case{83, 83, false, 83}}) {
        SCOPED_TRACE("autoPopup " + std::to_string(c.autoPopup));
        Restart();
        RegisterLevelPopupStandIn();
        GameData::instance->SaveOpendedLevel(c.opened);
        Configure::instance->autoPopup = c.autoPopup;
        OpenMap();
        Seconds(0.3);
        EXPECT_EQ(GameObject::Find("LevelPopup(Clone)"), nullptr) << "not before half a second";
        // The two waits reach 0.6 s, so the popup has to appear between 0.3 s and 0.6 s after the
        // map opens.
        Seconds(0.3);
        EXPECT_EQ(GameObject::Find("LevelPopup(Clone)") != nullptr, c.opens);
        if (c.opens) {
            EXPECT_EQ(LevelLoader::instance->level, c.autoPopup);
        }
        EXPECT_EQ(Configure::instance->autoPopup, c.autoPopupAfter);
        EXPECT_EQ(playLoads, 0);
    }
}

TEST_F(MapSceneTest, TheBackKeyClosesTheLevelPopupThenQuits) {
    RegisterLevelPopupStandIn();
    OpenMap();
    Press("Level1Button");
    ASSERT_NE(GameObject::Find("LevelPopup(Clone)"), nullptr);
    EXPECT_EQ(playLoads, 0) << "with a start popup the tap only opens it";
    Input::KeyDown(Key::Escape);
    Frames(1);
    // The key is released so that the second KeyDown counts as a new press and not as the same one
    // still held.
    Input::KeyUp(Key::Escape);
    // Leaves the closing popup time to disappear before it is looked up.
    Seconds(0.7);
    EXPECT_EQ(GameObject::Find("LevelPopup(Clone)"), nullptr);
    EXPECT_FALSE(Application::quitRequested());
    Input::KeyDown(Key::Escape);
    Frames(1);
    EXPECT_TRUE(Application::quitRequested());
    // The quit request belongs to the whole application and would otherwise still be set for the
    // tests that run afterwards.
    Application::ResetQuitForTest();
}

TEST_F(MapSceneTest, EachPopupButtonOpensOnePopup) {
    OpenMap();
    struct Case {
        const char* button;
        const char* popup;
    };
    for (Case c :
         {Case{"CoinButton", "ShopPopupMap(Clone)"}, Case{"ShopButton", "ShopPopupMap(Clone)"},
          Case{"DailyGiftButton", "DaiLyGiftPopupMap(Clone)"}, Case{"SpinWheelButton", "SpinPopupMap(Clone)"}}) {
        SCOPED_TRACE(c.button);
        Press(c.button);
        Press(c.button);
        Seconds(0.5);
        int open = 0;
        GameObject* canvas = GameObject::Find("Canvas");
        // Counts the canvas children by name, because Find returns a single object and could not
        // reveal a second copy.
        for (int k = 0; k < canvas->transform().childCount(); ++k)
            open += canvas->transform().GetChild(k)->gameObject()->name == c.popup;
        EXPECT_EQ(open, 1);
        // The first two cases open a popup of the same name, so one left open would be counted
        // again in the next case.
        GameObject::Find(c.popup)->GetComponent<Popup>()->Close();
        Seconds(0.7);
    }
}

}  // namespace
}  // namespace pondara::test
