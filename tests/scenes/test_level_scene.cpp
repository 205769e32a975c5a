// The board in the real level scene: its seams bound to the interface (sound manager, popups).
#include "board/board_test.h"
#include "platform/audio.h"
#include "scenes/register.h"
#include "scenes/scenes.h"

namespace pondara::test {
namespace {

using D = SWAP_DIRECTION;

class LevelSceneTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        RegisterScenes();
        levelScene = kPlayScene;
    }
};

TEST_F(LevelSceneTest, BoardEventsPlayTheirSoundsThroughTheSoundManager) {
    ASSERT_NE(Play("one_move"), nullptr);
    Audio::ClearPlayLog();
    Swap(0, 0, D::RIGHT);  // no line: it goes back
    ASSERT_TRUE(Settle(5));
    int fish = 0;
    for (int c = 1; c <= 6; ++c) fish += Audio::PlayCount("Sounds/SoundFish_" + std::to_string(c));
    EXPECT_EQ(fish, 1) << "the touched fish";
    EXPECT_EQ(Audio::PlayCount("Sounds/swap"), 1);
    EXPECT_EQ(Audio::PlayCount("Sounds/swapBack"), 1);
    Swap(3, 2, D::TOP);
    ASSERT_TRUE(Settle());
    EXPECT_GE(Audio::PlayCount("Sounds/cookieCrush"), 1);
    EXPECT_GE(Audio::PlayCount("Sounds/drop"), 1);
    EXPECT_EQ(Audio::PlayCount("Sounds/UIPopupLose"), 1);
}

}  // namespace
}  // namespace pondara::test
