/*
 * Posts messages to the player and steps frames to see the banner show them one after another,
 * each for kShowSeconds, and then disappear. Notices are shared static state, so the fixture
 * clears them before and after each test.
 */
#include <string>

#include "platform/player_notice.h"
#include "platform/scene.h"
#include "platform/widgets/text.h"
#include "platform/widgets/widgets_fixture.h"
#include "ui/notice_banner.h"

namespace pondara {
namespace {

using testing::UiTest;

class NoticeBannerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        PlayerNotice::ResetForTest();
    }
    void TearDown() override {
        PlayerNotice::ResetForTest();
        UiTest::TearDown();
    }
    // Gives an empty string when no label exists, so a missing banner fails a comparison instead
    // of crashing.
    static std::string OnScreen() {
        GameObject* label = GameObject::Find("NoticeText");
        return label ? label->GetComponent<Text>()->text : "";
    }
    // Counts at 60 frames a second plus one to pass the boundary: Seconds(1) is 61 frames.
    void Seconds(float s) { Frame(static_cast<int>(s * 60) + 1); }
};

TEST_F(NoticeBannerTest, ShowsEachNoticeOnceInTurnThenHides) {
    NoticeBanner* banner = NoticeBanner::Ensure();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(NoticeBanner::Ensure(), banner) << "one banner for the whole game";
    Frame();
    EXPECT_EQ(GameObject::Find("Notice"), nullptr) << "nothing to say, nothing shown";

    PlayerNotice::Post("Progress can not be saved: no space left on device.");
    PlayerNotice::Post("Your saved progress could not be read; it was kept as cookie.dat.unreadable-1.");
    // A failure that repeats on every save is told once.
    PlayerNotice::Post("Progress can not be saved: no space left on device.");
    Frame();
    EXPECT_EQ(OnScreen(), "Progress can not be saved: no space left on device.");
    Seconds(NoticeBanner::kShowSeconds - 0.5f);
    EXPECT_EQ(OnScreen(), "Progress can not be saved: no space left on device.");
    // Now about half a second past the first notice's time, so the second has taken its place.
    Seconds(1);
    EXPECT_EQ(OnScreen(), "Your saved progress could not be read; it was kept as cookie.dat.unreadable-1.");
    // Had the repeated notice been queued, it would be on screen now.
    Seconds(NoticeBanner::kShowSeconds + 0.5f);
    EXPECT_EQ(GameObject::Find("Notice"), nullptr);
    EXPECT_EQ(banner->showing(), "");
}

}  // namespace
}  // namespace pondara
