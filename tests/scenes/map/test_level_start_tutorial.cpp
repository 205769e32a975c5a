// The picture over the level start popup on the levels that open a begin booster.
#include <gtest/gtest.h>

#include "level/configure.h"
#include "map_fixture.h"
#include "platform/object.h"
#include "ui/animated_button.h"
#include "ui/help.h"

namespace pondara::test {
namespace {

// Opens the level 10 popup by pressing its map button, once with level 10 as the current level and
// once with it already won. Both tests also assert that the popup exists, because a missing
// picture would prove nothing if no popup had opened.
class LevelStartTutorialTest : public MapFixture {};

TEST_F(LevelStartTutorialTest, LevelTenShowsItsPictureOverThePopupAndABeginBoosterEndsIt) {
    Progress(10);
    OpenMap();
    ASSERT_TRUE(PressButtonNamed("Level10Button"));
    Seconds(0.3);
    ASSERT_NE(GameObject::Find("LevelPopup(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("Level 10 Begin Step 1"), nullptr) << "half a second after the popup";
    // The waits add up to 0.8 s after the press. No picture at 0.3 s and a picture at 0.8 s
    // bracket its delay without tying the test to an exact frame.
    Seconds(0.5);
    ASSERT_NE(GameObject::Find("Level 10 Begin Step 1"), nullptr);
    ASSERT_NE(Help::instance, nullptr);
    EXPECT_EQ(Help::instance->step, 1);

    Press("Canvas/LevelPopup(Clone)/BeginBooster1");
    EXPECT_EQ(GameObject::Find("Level 10 Begin Step 1"), nullptr);
    EXPECT_FALSE(Help::instance->help);
    EXPECT_TRUE(Configure::instance->beginFiveMoves) << "the press also switches the booster on";
}

TEST_F(LevelStartTutorialTest, APassedLevelTenShowsNoPicture) {
    Progress(12);
    OpenMap();
    ASSERT_TRUE(PressButtonNamed("Level10Button"));
    // One second is longer than the 0.8 s by which the first test sees the picture, so its absence
    // is not a matter of looking too early.
    Seconds(1.0);
    ASSERT_NE(GameObject::Find("LevelPopup(Clone)"), nullptr);
    EXPECT_EQ(GameObject::Find("Level 10 Begin Step 1"), nullptr);
}

}  // namespace
}  // namespace pondara::test
