// The level HUD laid out on real screen shapes: tall phones, the reference phone, square-ish and
// landscape windows. Every panel lies on the screen, none covers another or the board, and the
// words and targets on the top bar or card keep clear of the moves box.
#include <algorithm>
#include <string>
#include <vector>

#include "board/board_test.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/sprite_renderer.h"
#include "platform/widgets/rect_transform.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "ui/hud_layout.h"

namespace pondara::test {
namespace {

struct Box {
    std::string name;
    Rect r;  // screen pixels, top-left origin
};

// Takes two opposite corners in either order: the smaller coordinates become the origin and the
// differences the size. Corners that land at (100, 300) and (400, 50) give x 100, y 50, 300 wide
// and 250 high.
Rect ScreenRect(const Camera& camera, Vec3 a, Vec3 b) {
    Vec2 p = camera.WorldToScreenPoint(a), q = camera.WorldToScreenPoint(b);
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::abs(p.x - q.x), std::abs(p.y - q.y)};
}

// Corners 0 and 2 lie diagonally across the rectangle, so the two are enough. A null object gives
// a zero rectangle, which overlaps nothing; Named has recorded the failure by then.
Rect ScreenRectOf(const Camera& camera, GameObject* go) {
    if (!go) return {};
    Vec3 c[4];
    RectTransform::Of(go)->GetWorldCorners(c);
    return ScreenRect(camera, c[0], c[2]);
}

// Gives the shared area in square pixels. A side shared by half a pixel or less counts as mere
// touching, so rounding does not upset the checks that compare with exactly 0: x ranges 0 to 100
// and 99.7 to 200 share 0.3 and give 0, while a start at 98 gives 2 times the shared height.
float Overlap(const Rect& a, const Rect& b) {
    float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f ? w * h : 0;
}

// An edge may stick out by up to half a pixel: x -0.4 passes inside a screen that starts at 0,
// -0.6 does not.
bool Inside(const Rect& inner, const Rect& outer) {
    const float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

// Points BoardTest at the play scene so that Play also builds the HUD, which the tests then
// measure in screen pixels.
class HudLayoutTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        RegisterScenes();
        levelScene = kPlayScene;
    }
    // A missing object is recorded as a failure without stopping the test, so the remaining panels
    // are still checked; callers must accept the null that comes back.
    GameObject* Named(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        if (!go) ADD_FAILURE() << "no " << name;
        return go;
    }
};

// `wide` is the arrangement HudLayout is expected to choose for the size. A square window counts
// as tall, 1024 by 768 as wide.
struct ScreenCase {
    int width, height;
    bool wide;
};

TEST_F(HudLayoutTest, PanelsStayOnScreenApartFromEachOtherAndTheBoard) {
    const ScreenCase cases[] = {
        {540, 960, false}, {720, 1280, false}, {1080, 2340, false}, {800, 800, false},
        {1280, 720, true}, {960, 540, true},   {1024, 768, true},   {2560, 1080, true},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size is set before Play, so the scene is built for it; changing the size of a
        // running scene is the last test's concern.
        Graphics::SetHeadlessSize(c.width, c.height);
        // The widest board under the fullest top bar.
        ASSERT_NE(Play("four_targets", 7, 20), nullptr);
        Tick(2);
        auto* layout = GameObject::FindObjectOfType<HudLayout>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->wide(), c.wide);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const Rect screen{0, 0, float(c.width), float(c.height)};

        // Node positions are cell centres, so the board's outline lies half a cell further out.
        // With 9 columns the outer centres are 8 cells apart and the outline is 9 wide.
        float half = Board::NodeSize() * 0.5f;
        Vec3 first = board->NodeWorldPosition(0, 0),
             last = board->NodeWorldPosition(board->rows() - 1, board->columns() - 1);
        Rect cells = ScreenRect(*camera, first + Vec3{-half, half, 0}, last + Vec3{half, -half, 0});

        // The order matters further down: the bar is taken as panels[1] and the targets card as
        // the last entry, so a new panel belongs between those two.
        std::vector<Box> panels = {{"board", cells},
                                   {"Top Bar", ScreenRectOf(*camera, Named("Top Bar"))},
                                   {"Progress Panel", ScreenRectOf(*camera, Named("Progress Panel"))},
                                   {"Booster Bar", ScreenRectOf(*camera, Named("Booster Bar"))}};
        if (c.wide) panels.push_back({"Targets Card", ScreenRectOf(*camera, Named("Targets Card"))});
        for (size_t a = 0; a < panels.size(); ++a) {
            EXPECT_TRUE(Inside(panels[a].r, screen)) << panels[a].name << " " << Describe(panels[a].r);
            for (size_t b = a + 1; b < panels.size(); ++b)
                EXPECT_EQ(Overlap(panels[a].r, panels[b].r), 0.f)
                    << panels[a].name << " " << Describe(panels[a].r) << " covers " << panels[b].name << " "
                    << Describe(panels[b].r);
        }
        // The board is no smaller than on the reference phone's share of the screen height.
        EXPECT_GE(cells.h, c.height * 0.4f) << Describe(cells);

        // What stands on the bar (or the cards) stays on it and keeps clear of the moves box.
        Rect bar = panels[1].r;
        Rect moves = ScreenRectOf(*camera, Named("Moves Box"));
        Rect holder = c.wide ? panels.back().r : bar;
        EXPECT_TRUE(Inside(moves, bar)) << Describe(moves);
        for (const char* name : {"Level Text", "Score Text"}) {
            Rect r = ScreenRectOf(*camera, Named(name));
            EXPECT_TRUE(Inside(r, bar)) << name << " " << Describe(r);
            EXPECT_EQ(Overlap(r, moves), 0.f) << name << " " << Describe(r) << " on the moves box";
        }
        for (int k = 1; k <= 4; ++k) {
            std::string name = "Target " + std::to_string(k);
            Rect r = ScreenRectOf(*camera, Named(name));
            EXPECT_TRUE(Inside(r, holder)) << name << " " << Describe(r);
            EXPECT_EQ(Overlap(r, moves), 0.f) << name << " " << Describe(r) << " on the moves box";
        }
    }
}

TEST_F(HudLayoutTest, TutorialWordsStayOnScreenAndOffTheBoard) {
    const ScreenCase cases[] = {{540, 960, false}, {1280, 720, true}, {960, 540, true}, {2560, 1080, true}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Graphics::SetHeadlessSize(c.width, c.height);
        ASSERT_NE(Play("four_targets", 7, 1), nullptr);  // the first level, with a fresh player
        Tick(2);
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        GameObject* words = GameObject::Find("Tutorial Controller/Level 1 Step 1/Panel");
        ASSERT_NE(words, nullptr) << "the first tutorial picture is up";
        auto* sprite = words->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        Vec3 at = words->transform().position();
        // The words are a sprite in world space, so their rectangle is built from the position and
        // half the bounds on either side of it.
        Vec2 half = sprite->boundsSize() * 0.5f;
        Rect r = ScreenRect(*camera, at - Vec3{half.x, half.y, 0}, at + Vec3{half.x, half.y, 0});
        EXPECT_TRUE(Inside(r, {0, 0, float(c.width), float(c.height)})) << Describe(r);
        float cell = Board::NodeSize() * 0.5f;
        Vec3 first = board->NodeWorldPosition(0, 0),
             last = board->NodeWorldPosition(board->rows() - 1, board->columns() - 1);
        Rect cells = ScreenRect(*camera, first + Vec3{-cell, cell, 0}, last + Vec3{cell, -cell, 0});
        EXPECT_EQ(Overlap(r, cells), 0.f) << Describe(r) << " over the board " << Describe(cells);
        EXPECT_GE(r.h, c.height * 0.1f) << "still big enough to read";
    }
}

TEST_F(HudLayoutTest, TheLayoutFollowsTheWindowWhenItChangesShape) {
    Graphics::SetHeadlessSize(720, 1280);
    ASSERT_NE(Play("four_targets", 7, 20), nullptr);
    auto* layout = GameObject::FindObjectOfType<HudLayout>();
    ASSERT_NE(layout, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(layout->wide());
    // Kept to compare with the wide view and to check that the way back restores it.
    float tallSize = camera->orthographicSize;

    Graphics::SetHeadlessSize(1280, 720);
    Tick(2);
    EXPECT_TRUE(layout->wide());
    // The orthographic size measures how much world height is in view, so a smaller one draws the
    // board larger.
    EXPECT_LT(camera->orthographicSize, tallSize) << "the board grows into the height the top bar left";
    EXPECT_FLOAT_EQ(camera->transform().position().y, -1.f) << "centred on the board";
    Rect bar = ScreenRectOf(*camera, Named("Top Bar"));
    EXPECT_LT(bar.x + bar.w, 1280 * 0.5f) << "the card stands left of the board " << Describe(bar);

    // Going back must land on the first values again; a layout that built on its own previous
    // result would drift.
    Graphics::SetHeadlessSize(720, 1280);
    Tick(2);
    EXPECT_FALSE(layout->wide());
    EXPECT_FLOAT_EQ(camera->orthographicSize, tallSize);
    bar = ScreenRectOf(*camera, Named("Top Bar"));
    EXPECT_NEAR(bar.w, 720, 1) << "across the screen again";
    EXPECT_NEAR(bar.y, 0, 1);
}

}  // namespace
}  // namespace pondara::test
