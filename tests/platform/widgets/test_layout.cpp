/*
 * Checks where interface elements end up and what is sent to be drawn. Tests build elements on the
 * fixture's canvas, run a frame so that layout and drawing catch up, then compare rectangles,
 * world positions, draw commands or single pixels with values worked out by hand. Two coordinate
 * systems meet here: canvas and world y grow upwards, while screen rectangles count pixels down
 * from the top left corner. Later tests cover draw order, masks and the stacking of rows.
 */
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/test_layers.h"
#include "platform/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "platform/widgets/widgets_fixture.h"

namespace pondara {
namespace {

using testing::UiTest;

::testing::AssertionResult RectNear(const Rect& got, const Rect& want) {
    // In pixels for screen rectangles, and small enough to notice a wrong scale while allowing for
    // float rounding. The comparisons are strict, so a NaN in any field counts as a mismatch.
    const float tol = 0.02f;
    if (std::fabs(got.x - want.x) < tol && std::fabs(got.y - want.y) < tol && std::fabs(got.w - want.w) < tol &&
        std::fabs(got.h - want.h) < tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got {" << got.x << ", " << got.y << ", " << got.w << ", " << got.h
                                         << "} want {" << want.x << ", " << want.y << ", " << want.w << ", " << want.h
                                         << "}";
}

// Where the image lands on the screen with the current camera and screen size, in pixels. A failed
// placement marks the test as failed but does not stop it, so the comparison that follows still
// runs.
Rect ScreenRect(Image* image) {
    Graphic::Placement p;
    EXPECT_TRUE(image->Place(Graphics::ComputeView(), p));
    return p.screen;
}

class UiLayoutTest : public UiTest {};

// One layout on screens of different aspects and canvas match modes: every element keeps its
// place relative to the edges it is anchored to.
TEST_F(UiLayoutTest, AnchorsPivotsAndSizesOnDifferentScreens) {
    struct Case {
        const char* name;
        int w, h;
        CanvasMatch match;
        Rect topBar, corner, backdrop, badge;
    };
    // Expand takes the smaller of the two ratios to 720x1280. For 1080x2340 these are 1.5 and
    // 1.828, so the scale is 1.5 and the bar is 1080 wide. Matching the height uses 1.828125: the
    // bar becomes 1316.25 wide and starts at (1080 - 1316.25) / 2 = -118.125, off the screen on
    // both sides. For 1280x720 the scale is 0.5625, which gives a bar of 405 centred at 437.5.
    const std::vector<Case> cases = {
        {"reference 720x1280",
         720,
         1280,
         CanvasMatch::Expand,
         {0, 0, 720, 100},
         {20, 1220, 80, 40},
         {20, 20, 680, 1240},
         {660, 25, 50, 50}},
        {"tall 1080x2340, expand",
         1080,
         2340,
         CanvasMatch::Expand,
         {0, 0, 1080, 150},
         {30, 2250, 120, 60},
         {30, 30, 1020, 2280},
         {990, 37.5f, 75, 75}},
        {"tall 1080x2340, match width",
         1080,
         2340,
         CanvasMatch::Width,
         {0, 0, 1080, 150},
         {30, 2250, 120, 60},
         {30, 30, 1020, 2280},
         {990, 37.5f, 75, 75}},
        {"tall 1080x2340, match height",
         1080,
         2340,
         CanvasMatch::Height,
         {-118.125f, 0, 1316.25f, 182.8125f},
         {36.5625f, 2230.3125f, 146.25f, 73.125f},
         {36.5625f, 36.5625f, 1006.875f, 2266.875f},
         {1088.4375f, 45.703125f, 91.40625f, 91.40625f}},
        {"landscape 1280x720, expand",
         1280,
         720,
         CanvasMatch::Expand,
         {437.5f, 0, 405, 56.25f},
         {11.25f, 686.25f, 45, 22.5f},
         {11.25f, 11.25f, 1257.5f, 697.5f},
         {808.75f, 14.0625f, 28.125f, 28.125f}},
    };
    Transform* root = &canvas->transform();
    // The last argument serves as anchor and pivot alike. The bar hangs from the middle of the top
    // edge, and the corner image keeps its own lower left corner 20 units in from that of the
    // canvas.
    Image* topBar = Ui::CreateImage("TopBar", root, nullptr, {720, 100}, {0, 0}, {0.5f, 1});
    Image* corner = Ui::CreateImage("Corner", root, nullptr, {80, 40}, {20, 20}, {0, 0});
    Image* backdrop = Ui::CreateStretched("Backdrop", root)->AddComponent<Image>();
    // A stretched element is its parent's size plus this delta, so -40 leaves a margin of 20 on
    // each side.
    backdrop->rectTransform()->SetSizeDelta({-40, -40});
    // Anchored to the bar, not the canvas: its right edge sits 10 units inside the bar's, so x is
    // 720 - 10 - 50 = 660 at the reference size.
    Image* badge = Ui::CreateImage("Badge", &topBar->transform(), nullptr, {50, 50}, {-10, 0}, {1, 0.5f});

    // Both passes expect the same rectangles, since screen positions must not depend on the
    // camera.
    for (int moved = 0; moved < 2; ++moved) {
        // The canvas follows the camera wherever it is and however much it shows.
        if (moved) {
            camera->transform().localPosition = {3, -2, -10};
            camera->orthographicSize = 5;
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (moved ? ", camera moved" : ""));
            Graphics::SetHeadlessSize(c.w, c.h);
            canvas->GetComponent<Canvas>()->match = c.match;
            Frame();
            EXPECT_TRUE(RectNear(ScreenRect(topBar), c.topBar));
            EXPECT_TRUE(RectNear(ScreenRect(corner), c.corner));
            EXPECT_TRUE(RectNear(ScreenRect(backdrop), c.backdrop));
            EXPECT_TRUE(RectNear(ScreenRect(badge), c.badge));
        }
    }
}

TEST_F(UiLayoutTest, AnchoredPositionIsTheLocalPositionAndTweensMoveIt) {
    GameObject* label = Ui::CreateElement("Label", &canvas->transform(), {200, 50}, {0, -100}, {0.5f, 1});
    auto* rt = label->GetComponent<RectTransform>();
    // The anchor stays on the top edge while the pivot moves to the centre, so the offset of -100
    // now runs from that edge to the label's middle.
    rt->SetPivot({0.5f, 0.5f});
    Frame();
    // The top edge of the view is at y = 6.4; 100 canvas units are 1 world unit here.
    EXPECT_NEAR(label->transform().position().y, 5.4f, 1e-4f);
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{0, -100}));

    // The target is given in the same terms as the anchored position, so y stays at -100 and only
    // x moves.
    Tweens::MoveLocal(label, {50, -100, 0}, 0.2f);
    Engine::Advance(0.3);
    EXPECT_NEAR(rt->anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(label->transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(ScreenOf(label).x, 360 + 50, 1e-2f) << "drawn where its world position says";

    // World x of -1 is -100 canvas units from the centre line. World y of 0 lies 6.4 units below
    // the top edge the label is anchored to, hence -640.
    label->transform().SetPosition({-1, 0, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, -100, 1e-3f) << "setting the world position sets the anchored one";
    EXPECT_NEAR(rt->anchoredPosition().y, -640, 1e-3f);
}

TEST_F(UiLayoutTest, RectangleFollowsPivotAndStretchedSize) {
    GameObject* panel = Ui::CreateElement("Panel", &canvas->transform(), {400, 300});
    auto* rt = panel->GetComponent<RectTransform>();
    rt->SetPivot({0, 1});
    // The rectangle is relative to the pivot and starts at its lower left corner. With the pivot
    // at the top left, the panel reaches from y = -300 up to 0.
    Rect r = rt->rect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, -300);
    EXPECT_EQ(r.w, 400);

    GameObject* fill = Ui::CreateStretched("Fill", &panel->transform());
    auto* frt = fill->GetComponent<RectTransform>();
    EXPECT_EQ(frt->size(), (Vec2{400, 300}));
    // Setting a size on a stretched element stores the difference to its parent: 380 - 400 = -20
    // and 250 - 300 = -50.
    frt->SetSize({380, 250});
    EXPECT_EQ(frt->sizeDelta(), (Vec2{-20, -50}));
    rt->SetSizeDelta({500, 300});  // the parent grows: the stretched child grows with it
    // The stored difference stays the same while the parent changes: 500 - 20 = 480.
    EXPECT_EQ(frt->size(), (Vec2{480, 250}));
}

TEST_F(UiLayoutTest, ImageFillAndPreserveAspect) {
    // Pixels are read back below, which needs a working renderer; without one the rest of the test
    // has no meaning.
    ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));
    Image* bar = Ui::CreateImage("Bar", &canvas->transform(), Sprite::Solid(Color::Rgb(255, 0, 0)), {400, 100});
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    Frame();
    const auto& list = Graphics::LastDrawList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].command.fill, FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(list[0].command.fillAmount, 0.5f);
    // The command keeps the whole bar's rectangle, centred on the screen, and passes the fill
    // amount beside it; the cut is made when drawing.
    EXPECT_TRUE(RectNear(list[0].command.screen, {160, 590, 400, 100}));
    EXPECT_EQ(list[0].command.layer, TestLayers::UI);

    // The pixels: the left half of the bar is red, the right half shows the background.
    auto pixel = [](int x, int y) {
        Uint32 p = 0;
        // Reads a single pixel, so the pitch of 4 is just the size of one 32-bit value. The mask
        // drops the alpha byte and leaves only the colour to compare.
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(Graphics::Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    };
    // The bar covers x from 160 to 560 and is filled up to 360, so 200 lies in the filled half and
    // 520 in the empty one.
    EXPECT_EQ(pixel(200, 640), 0xFF0000u);
    EXPECT_NE(pixel(520, 640), 0xFF0000u);

    bar->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.f) << "fill amounts clamp to 0..1";
    bar->SetFillAmount(0);
    Frame();
    EXPECT_TRUE(Graphics::LastDrawList().empty()) << "an empty fill draws nothing";

    auto wide = std::make_shared<Sprite>();
    wide->sourceWidth = 200;
    wide->sourceHeight = 100;
    Image* icon = Ui::CreateImage("Icon", &canvas->transform(), wide, {100, 100});
    icon->preserveAspect = true;
    // Fitting 200x100 into a square of 100 halves it to 100x50. The rectangle is relative to the
    // centred pivot, so it starts at (-50, -25).
    Rect pr = icon->pictureRect();
    EXPECT_TRUE(RectNear(pr, {-50, -25, 100, 50})) << "a 2:1 picture in a square keeps its shape, centred";
    icon->preserveAspect = false;
    EXPECT_TRUE(RectNear(icon->pictureRect(), {-50, -50, 100, 100}));
}

TEST_F(UiLayoutTest, DrawOrderGroupsAndMasks) {
    ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));
    Transform* root = &canvas->transform();
    auto solid = Sprite::Solid(Color::White());
    Ui::CreateImage("Back", root, solid, {100, 100}, {-200, 0});
    GameObject* panel = Ui::CreateElement("Panel", root, {300, 300});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    panel->AddComponent<RectMask2D>();
    // Twice as wide as the masked panel. Its own alpha of 0.8 times the group's 0.5 gives the 0.4
    // expected below.
    Image* inner = Ui::CreateImage("Inner", &panel->transform(), solid, {600, 100});
    inner->color = {1, 1, 1, 0.8f};
    Ui::CreateImage("Hidden", root, solid, {50, 50})->gameObject()->SetActive(false);
    Text* label = Ui::CreateText("Label", root, "Level 7", 40, {300, 60}, {0, 200});
    GameObject* overlay = Ui::CreateCanvas("Overlay", TestLayers::UI, 5);
    Ui::CreateImage("OnTop", &overlay->transform(), solid, {100, 100});
    // Its order is below that of every other canvas here, yet it has to come last: the layer is
    // compared before the order.
    GameObject* cover = Ui::CreateCanvas("Cover", TestLayers::UILayer, -3);
    Ui::CreateImage("Cover", &cover->transform(), solid, {100, 100});
    // The overlay canvas is made after "Canvas" but before this one: order decides, not birth.
    Ui::CreateImage("Front", root, solid, {100, 100}, {200, 0});
    Frame();

    std::vector<std::string> order;
    const auto& list = Graphics::LastDrawList();
    // Text items are identified by their text, all others by the order of their canvas. The
    // inactive image would show up as one more "0".
    for (const auto& item : list) order.push_back(item.text.empty() ? std::to_string(item.command.order) : item.text);
    // Back, Inner, the label, Front (hierarchy of "Canvas"), then the overlay's order 5, then the
    // cover layer above all.
    ASSERT_EQ(order, (std::vector<std::string>{"0", "0", "Level 7", "0", "5", "-3"}));
    EXPECT_EQ(list[5].command.layer, TestLayers::UILayer);
    const DrawCommand& innerCmd = list[1].command;
    EXPECT_NEAR(innerCmd.tint.a, 0.4f, 1e-5f) << "group alpha multiplies the colour's";
    EXPECT_TRUE(innerCmd.clip);
    // The panel is 300 square and centred on a 720x1280 screen, so the clip starts at 360 - 150 =
    // 210 and 640 - 150 = 490.
    EXPECT_TRUE(RectNear(innerCmd.clipRect, {210, 490, 300, 300})) << "the mask clips the wide child to the panel";
    EXPECT_TRUE(RectNear(list[2].command.screen, {210, 410, 300, 60}));
    (void)label;
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

TEST_F(UiLayoutTest, LayoutGroupStacksChildrenAndFitsItsContent) {
    GameObject* list = Ui::CreateElement("List", &canvas->transform(), {400, 10}, {0, 0}, {0.5f, 1});
    auto* group = list->AddComponent<LayoutGroup>();
    // Spacing goes between rows only, so three visible rows get two gaps.
    group->SetSpacing(10);
    group->SetPadding({0, 0, 20, 5});
    // The list was created 10 units high; fitting replaces that with the height its visible rows
    // need.
    group->SetFitContent(true);
    std::vector<GameObject*> rows;
    for (float h : {100.f, 50.f, 80.f}) rows.push_back(Ui::CreateElement("Row", &list->transform(), {300, h}));
    // At 500 units it would clearly spoil the total of 275 if inactive rows were counted.
    GameObject* hidden = Ui::CreateElement("Hidden", &list->transform(), {300, 500});
    hidden->SetActive(false);
    Frame();
    EXPECT_EQ(list->GetComponent<RectTransform>()->size().y, 20 + 100 + 10 + 50 + 10 + 80 + 5)
        << "hidden rows take no room";
    // Tops in screen pixels: the list's top is the screen's top.
    std::vector<float> tops;
    for (GameObject* row : rows) {
        Vec3 corners[4];
        row->GetComponent<RectTransform>()->GetWorldCorners(corners);
        // Corner 1 lies on the row's top edge; converted to the screen it gives the distance from
        // the top in pixels.
        tops.push_back(Graphics::ComputeView().WorldToScreen(corners[1]).y);
        EXPECT_NEAR(ScreenOf(row).x, 360, 1e-3f) << "centred across";
    }
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[0], 20, 1e-3f);
    // Each top is the one before plus that row's height and the spacing: 20 + 100 + 10 = 130, then
    // 130 + 50 + 10 = 190.
    EXPECT_NEAR(tops[1], 130, 1e-3f);
    EXPECT_NEAR(tops[2], 190, 1e-3f);
}

}  // namespace
}  // namespace pondara
