// The map's pages: which page a flick or a drag settles on, the page the map opens on, and a
// swipe that starts on a level button.
#include "level/level_loader.h"
#include "map/snap_scroll_rect.h"
#include "map_fixture.h"
#include "platform/widgets/scroll_rect.h"
#include "ui/popup.h"

namespace pondara::test {
namespace {

// Checks paging at two levels. A pager built on its own gets positions passed straight to its
// page-choosing methods, while the loaded map gets simulated drags and taps whose result is read
// once the glide has ended. Positions run from 0 at the first page to 1 at the last, and index
// counts pages from 0.
class SnapScrollTest : public MapFixture {
protected:
    // A scroller of nine pages on its own, on page `page`.
    SnapScrollRect* Pager(int page) {
        // Needs neither the map nor a scroll view, because the page arithmetic uses only the
        // points. Assigning index directly sets the starting page without moving anything.
        auto* snap = GameObject::Create("Pager")->AddComponent<SnapScrollRect>();
        snap->InitPoints(9);
        snap->index = page;
        return snap;
    }
    static SnapScrollRect* MapPager() { return GameObject::FindObjectOfType<SnapScrollRect>(); }
};

TEST_F(SnapScrollTest, PointsSpreadEvenlyFromZeroToOne) {
    SnapScrollRect* snap = Pager(0);
    ASSERT_EQ(snap->points.size(), 9u);
    // Nine pages have eight gaps between them, so page i lies at i / 8 and page 4 at 0.5.
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(snap->points[i], i / 8.f);
    // A single page has no gap to divide by, so its only point has to be 0.
    snap->InitPoints(1);
    EXPECT_EQ(snap->points, std::vector<float>{0.f});
}

TEST_F(SnapScrollTest, FlicksAndDragsSettleOnTheRightPage) {
    // One page step is 0.125. A position of 3.6 steps is 0.45, between page 3 at 0.375 and page 4
    // at 0.5.
    const float page = 1 / 8.f;
    // A slow drag is judged by the nearest point alone, and a tie goes to the lower page. A flick
    // also follows its direction, 1 towards later pages and -1 towards earlier ones, but only
    // after enough movement: from page 2, position 2.1 stays and 2.4 goes on to 3. Positions
    // beyond either end settle on the first or last page.
    struct Case {
        const char* what;
        bool flick;
        int from, direction;
        float position;
        int expected;
    };
    for (Case c : {Case{"slow drag between 3 and 4, nearer 4", false, 3, 1, 3.6f * page, 4},
                   Case{"slow drag exactly between 3 and 4 takes the lower", false, 3, 1, 3.5f * page, 3},
                   Case{"slow drag far past the end", false, 8, 1, 1.3f, 8},
                   Case{"flick left past page 2 goes one page on", true, 2, 1, 2.4f * page, 3},
                   Case{"a long flick left still goes one page on", true, 2, 1, 3.6f * page, 4},
                   Case{"flick that barely moved stays", true, 2, 1, 2.1f * page, 2},
                   Case{"flick right that barely moved stays", true, 2, -1, 1.9f * page, 2},
                   Case{"flick right goes one page back", true, 2, -1, 1.6f * page, 1},
                   Case{"flick right on the first page", true, 0, -1, -0.3f * page, 0},
                   Case{"flick left on the last page", true, 8, 1, 1.02f, 8}}) {
        SCOPED_TRACE(c.what);
        SnapScrollRect* snap = Pager(c.from);
        snap->direction = c.direction;
        int got = c.flick ? snap->FindNearest_FastSwipe(c.position, snap->points)
                          : snap->FindNearest_SlowSwipe(c.position, snap->points);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SnapScrollTest, PagesAreClampedAndTheOpenedLevelPicksThePage) {
    SnapScrollRect* snap = Pager(0);
    // A page out of range is pulled back to the nearest valid one, here 8, and target is the point
    // of that page, so 1.
    snap->MoveToPage(99);
    EXPECT_EQ(snap->index, 8);
    EXPECT_FLOAT_EQ(snap->target, 1.f);
    snap->MoveToPage(-4);
    EXPECT_EQ(snap->index, 0);
    // Pages hold ten levels: 10 is still on page 0 and 11 begins page 1. Both sides of a boundary
    // are listed to catch a count that is off by one.
    for (auto [level, page] :
         std::vector<std::pair<int, int>>{{1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {80, 7}, {81, 8}, {83, 8}})
        EXPECT_EQ(SnapScrollRect::PageOfLevel(level), page) << level;
}

TEST_F(SnapScrollTest, TheMapOpensOnThePageOfTheOpenedLevel) {
    for (auto [opened, page] : std::vector<std::pair<int, int>>{{1, 0}, {10, 0}, {11, 1}, {20, 1}}) {
        SCOPED_TRACE(opened);
        Restart();
        Progress(opened);
        OpenMap();
        SnapScrollRect* snap = MapPager();
        EXPECT_EQ(snap->index, page);
        // The test lets no time pass after OpenMap, so the view has to stand on the page already
        // and not glide there.
        EXPECT_NEAR(snap->scroll->horizontalNormalizedPosition(), snap->points[page], 1e-3);
        // Exactly one indicator is lit, the one of the current page.
        for (size_t i = 0; i < snap->indicators.size(); ++i)
            EXPECT_EQ(snap->indicators[i]->activeSelf(), static_cast<int>(i) == page);
        EXPECT_TRUE(snap->_backGround[page]->activeSelf());
    }
}

TEST_F(SnapScrollTest, FingersMoveThePagesAndTheViewGlidesToOne) {
    Progress(11);  // two pages open: the second is shown first
    OpenMap();
    SnapScrollRect* snap = MapPager();
    ASSERT_EQ(snap->index, 1);
    // The cases form a chain, each starting on the page where the one before ended: 1 to 0, stay
    // on 0, 0 to 1, stay on 1. Changing their order changes the expected pages.
    struct Case {
        const char* what;
        Vec2 from, to;
        int frames;
        int page;
    };
    // Fractions of the screen from the top left; 60 frames are a second.
    for (Case c : {Case{"a quick flick to the right goes back a page", {0.3f, 0.5f}, {0.5f, 0.5f}, 5, 0},
                   Case{"a slow short drag to the left stays", {0.6f, 0.5f}, {0.45f, 0.5f}, 40, 0},
                   Case{"a slow long drag to the left settles on the nearer page", {0.9f, 0.5f}, {0.3f, 0.5f}, 40, 1},
                   Case{"a quick flick that barely moved stays", {0.5f, 0.5f}, {0.45f, 0.5f}, 4, 1}}) {
        SCOPED_TRACE(c.what);
        Drag(c.from, c.to, c.frames);
        // Long enough for the glide to finish; lerp has to be off again by then and the view
        // exactly on its page.
        Seconds(1.5);
        EXPECT_EQ(snap->index, c.page);
        EXPECT_NEAR(snap->scroll->horizontalNormalizedPosition(), snap->points[c.page], 1e-3) << "glided all the way";
        EXPECT_FALSE(snap->lerp);
    }
}

TEST_F(SnapScrollTest, ASwipeThatStartsOnALevelButtonScrollsAndATapPlays) {
    Progress(11);
    OpenMap();
    SnapScrollRect* snap = MapPager();
    // Level 11, the first button of page 2, sits at 30 % across and 23 % up the page.
    Vec2 level11{0.30f, 0.77f};
    // Heights here count from the top of the screen, so 23 % up becomes 0.77. The finger goes down
    // on the button and moves 65 % of the width, which has to count as a scroll.
    Drag(level11, {0.95f, 0.77f}, 30);
    Seconds(1.5);
    EXPECT_EQ(snap->index, 0);
    EXPECT_EQ(playLoads, 0) << "the swipe did not start the level";
    EXPECT_EQ(SceneManager::activeSceneName(), kMapScene);

    // Returns to the page of level 11, so that the tap touches the very point where the swipe
    // began and only the movement differs.
    Drag({0.8f, 0.5f}, {0.2f, 0.5f}, 30);
    Seconds(1.5);
    ASSERT_EQ(snap->index, 1);
    Tap(level11);
    Seconds(1.0);
    ASSERT_NE(GameObject::Find("LevelPopup(Clone)"), nullptr) << "a tap opens the level's start popup";
    EXPECT_EQ(playLoads, 0);
    Press("Canvas/LevelPopup(Clone)/PlayButton");
    Seconds(1.5);
    // The level starts, or its start popup opens where the game has one.
    EXPECT_TRUE(playLoads == 1 || GameObject::Find("LevelPopup(Clone)")) << "the tap chose no level";
    // Shows that the tap picked the button under the finger and not some other level.
    EXPECT_EQ(LevelLoader::instance->level, 11);
}

}  // namespace
}  // namespace pondara::test
