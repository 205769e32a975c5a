/*
 * Drives buttons, a sprite swapper and a background scaler frame by frame. A test puts a finger
 * down through Input or calls Press, advances engine time, and then compares what the listeners
 * recorded. An AnimatedButton runs its listeners 0.1 s after the touch, so a test has to advance
 * past that delay before it reads the result. Buttons with an Animator and buttons without one
 * have separate fixtures, because their pressed look is checked in different ways.
 */
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/script_commands.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/widgets_fixture.h"
#include "ui/animated_button.h"
#include "ui/scale_to_screen_size.h"
#include "ui/sprite_swapper.h"
#include "ui/touch_command.h"

namespace pondara {
namespace {

using testing::UiTest;

// Puts one button with an Animator on the canvas and records the time of each click instead of a
// count, so that a test can measure the delay as well.
class AnimatedButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* image = Ui::CreateImage("Play", &canvas->transform(), nullptr, {200, 100}, {0, -300});
        image->gameObject()->AddComponent<Animator>("Button");
        button = image->gameObject()->AddComponent<AnimatedButton>();
        button->AddListener([this] { calls.push_back(Time::timeAsDouble()); });
        Frame();  // Start: the button takes its animator
        at = Px(0, -300);
    }
    std::vector<double> calls;
    AnimatedButton* button = nullptr;
    Vec2 at;
};

TEST_F(AnimatedButtonTest, ATouchAnimatesAtOnceAndRunsTheHandlersATenthLater) {
    Input::PointerDown(at);
    Frame();
    double touched = Time::timeAsDouble();
    EXPECT_TRUE(button->GetComponent<Animator>()->IsInState("Pressed")) << "the trigger fires on touch down";
    // Stops two frames short of the delay, so that rounding to whole frames cannot bring the click
    // forward into this check.
    Engine::Advance(0.1 - 2.0 / 60);
    EXPECT_TRUE(calls.empty()) << "not before 0.1 s";
    Engine::Advance(1.0);  // the finger stays down a whole second
    ASSERT_EQ(calls.size(), 1u) << "once per touch, however long it is held";
    // Clicks land on frame steps, so the measured delay may be off by one frame of 1/60 s; the
    // 1e-9 absorbs floating-point error.
    EXPECT_NEAR(calls[0] - touched, 0.1, 1.0 / 60 + 1e-9);
    Input::PointerUp(at);
    Frame(20);
    EXPECT_EQ(calls.size(), 1u) << "the release runs nothing";
    EXPECT_TRUE(button->GetComponent<Animator>()->IsInState("Normal"));
    EXPECT_NEAR(button->transform().localScale.x, 1.f, 1e-5f) << "the press animation settles at rest";

    Tap(at);
    Tap(at);
    Engine::Advance(0.2);
    EXPECT_EQ(calls.size(), 3u) << "two more touches, two more runs";
}

// The script command "touch": a real finger on the named object, so it meets what a player's
// finger meets (a button that takes no touches now is not pressed, unlike with "press").
TEST_F(AnimatedButtonTest, TheTouchCommandPutsAFingerOnTheNamedObject) {
    RegisterTouchCommand();
    const ScriptCommands::Step* touch = ScriptCommands::Find("touch");
    ASSERT_NE(touch, nullptr);
    // Calls the command again with the same context, one frame apart, for as long as it reports
    // Running. The last 0.2 s let the button's 0.1 s delay pass, so the caller can read the click
    // count at once.
    auto run = [&](std::vector<std::string> words, std::string* error = nullptr) {
        // Static, so that each run gets its own line number, as separate lines of a script would.
        static int line = 0;
        ScriptCommandContext ctx;
        ctx.args = std::move(words);
        ctx.line = ++line;
        ctx.startedAt = Time::timeAsDouble();
        CommandStatus s;
        while ((s = (*touch)(ctx)) == CommandStatus::Running) Frame();
        if (error) *error = ctx.error;
        Engine::Advance(0.2);
        return s;
    };
    EXPECT_EQ(run({"Canvas/Play"}), CommandStatus::Done);
    EXPECT_EQ(calls.size(), 1u);
    button->interactable = false;
    // Done says only that the finger did its work; the unchanged count below shows that the button
    // ignored it.
    EXPECT_EQ(run({"Canvas/Play"}), CommandStatus::Done);
    EXPECT_EQ(calls.size(), 1u) << "the finger meets a button that takes no touches";
    button->interactable = true;
    button->gameObject()->name = "Play Now";
    // The arguments are joined with a space, which gives "Canvas/Play Now".
    EXPECT_EQ(run({"Canvas/Play", "Now"}), CommandStatus::Done) << "the words make the name";
    EXPECT_EQ(calls.size(), 2u);
    std::string error;
    EXPECT_EQ(run({"Canvas/Missing"}, &error), CommandStatus::Failed);
    EXPECT_NE(error.find("no active object named \"Canvas/Missing\""), std::string::npos) << error;
    EXPECT_EQ(run({}, &error), CommandStatus::Failed);
}

TEST_F(AnimatedButtonTest, InteractableGatesTouchesButNotPress) {
    struct Case {
        const char* name;
        bool interactable;
        bool active;
        bool enabled;
        // Clicks expected from a tap and from a direct Press. The two differ only in the "not
        // interactable" row: Press ignores that flag, while a disabled component or a hidden
        // object stops both.
        size_t byTouch;
        size_t byPress;
    };
    const std::vector<Case> cases = {
        {"normal", true, true, true, 1, 1},
        {"not interactable", false, true, true, 0, 1},
        {"component disabled", true, true, false, 0, 0},
        {"object hidden", true, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        button->gameObject()->SetActive(c.active);
        calls.clear();
        Tap(at);
        Engine::Advance(0.2);
        EXPECT_EQ(calls.size(), c.byTouch);
        calls.clear();
        button->Press();
        Engine::Advance(0.2);
        EXPECT_EQ(calls.size(), c.byPress);
        button->gameObject()->SetActive(true);
        button->SetEnabled(true);
    }
}

TEST_F(AnimatedButtonTest, HandlersRunInOrderAndMayRemoveTheButton) {
    std::vector<int> order;
    // Drops the fixture's listener, so only the three added below run.
    button->m_OnClick.clear();
    button->AddListener([&] { order.push_back(1); });
    button->AddListener([&] {
        order.push_back(2);
        Object::Destroy(button->gameObject());
    });
    button->AddListener([&] { order.push_back(3); });
    button->Press();
    Engine::Advance(0.2);
    // The second listener destroys the button, yet the third must still run.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GameObject::Find("Play"), nullptr);

    // A button removed before its delay runs nothing.
    Image* image = Ui::CreateImage("Other", &canvas->transform(), nullptr, {10, 10});
    auto* other = image->gameObject()->AddComponent<AnimatedButton>();
    int ran = 0;
    other->AddListener([&] { ++ran; });
    other->Press();
    // Destroyed while the click is still pending. Waiting 0.3 s, well past the 0.1 s delay, shows
    // that it does not fire later.
    Object::Destroy(other->gameObject());
    Engine::Advance(0.3);
    EXPECT_EQ(ran, 0);
}

TEST_F(AnimatedButtonTest, PressButtonNamedFindsTheActiveButton) {
    int plain = 0;
    Button* settings = Ui::CreateButton("Settings", &canvas->transform(), "", {80, 80}, {300, 600});
    settings->AddListener([&] { ++plain; });
    // Same name, hidden: must not be the one pressed.
    Image* hidden = Ui::CreateImage("Play", &canvas->transform(), nullptr, {10, 10});
    int hiddenRuns = 0;
    hidden->gameObject()->AddComponent<AnimatedButton>()->AddListener([&] { ++hiddenRuns; });
    hidden->gameObject()->SetActive(false);

    EXPECT_TRUE(PressButtonNamed("Play"));
    Engine::Advance(0.2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(hiddenRuns, 0);
    EXPECT_TRUE(PressButtonNamed("Canvas/Settings"));
    EXPECT_EQ(plain, 1) << "a plain button clicks at once";
    EXPECT_FALSE(PressButtonNamed("Missing"));
    // Press itself ignores this flag, but PressButtonNamed checks it and returns false.
    button->interactable = false;
    EXPECT_FALSE(PressButtonNamed("Play")) << "a script's press is a player's touch";
    settings->interactable = false;
    EXPECT_FALSE(PressButtonNamed("Settings"));
    Engine::Advance(0.2);
    // Still the one click from the first call: the refused presses left nothing pending.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiTest, SpriteSwapperTogglesBetweenItsTwoPictures) {
    Image* image = Ui::CreateImage("Sound", &canvas->transform(), nullptr, {80, 80});
    auto on = Sprite::Solid(Color::White()), off = Sprite::Solid(Color::Black());
    auto* swapper = image->gameObject()->AddComponent<SpriteSwapper>();
    swapper->enabledSprite = on;
    swapper->disabledSprite = off;
    EXPECT_TRUE(swapper->IsEnabled());
    // Nothing assigns the image here; the swapper has to find the one on its own object.
    EXPECT_EQ(swapper->m_image.get(), image);
    for (bool expected : {false, true, false}) {
        swapper->SwapSprite();
        EXPECT_EQ(swapper->IsEnabled(), expected);
        EXPECT_EQ(image->sprite, expected ? on : off);
    }
}

TEST_F(UiTest, ScaleToScreenSizeCoversTheViewAndABitMore) {
    struct Case {
        int w, h;
        float ortho;
        Vec3 scale;
    };
    // world height = 2.2 × half height; width from the screen's aspect; sprite 2 × 4 world units.
    for (const Case& c : {Case{720, 1280, 6.4f, {3.96f, 3.52f, 1}}, Case{1080, 2340, 9.8f, {4.9754f, 5.39f, 1}}}) {
        // In the first case the height is 2.2 × 6.4 = 14.08, and over the sprite's 4 units that is
        // 3.52. The width is 14.08 × 720 / 1280 = 7.92, and over 2 units that is 3.96.
        Graphics::SetHeadlessSize(c.w, c.h);
        camera->orthographicSize = c.ortho;
        GameObject* bg = GameObject::Create("Background");
        // The old scale must be replaced, not multiplied: the first case expects 3.96, not 5 times
        // that.
        bg->transform().localScale = {5, 5, 1};
        auto* sprite = bg->AddComponent<SpriteRenderer>();
        sprite->size = {2, 4};
        bg->AddComponent<ScaleToScreenSize>();
        Frame();
        EXPECT_NEAR(bg->transform().localScale.x, c.scale.x, 1e-3f);
        EXPECT_NEAR(bg->transform().localScale.y, c.scale.y, 1e-3f);
    }
    GameObject* plain = GameObject::Create("NoSprite");
    plain->transform().localScale = {5, 5, 1};
    plain->AddComponent<ScaleToScreenSize>();
    Frame();
    EXPECT_EQ(plain->transform().localScale.x, 5) << "without a sprite nothing changes";
}

// ---- the pressed look and presses that slide off, on buttons without an animator

class PlainButtonTest : public UiTest {
protected:
    // Adds a button with no Animator. Buttons made here share one click counter, so a test that
    // uses several has to reset it between cases.
    AnimatedButton* Make(Transform* parent, Vec2 position) {
        Image* image = Ui::CreateImage("Plain", parent, nullptr, {200, 100}, position);
        auto* b = image->gameObject()->AddComponent<AnimatedButton>();
        b->AddListener([this] { ++clicks; });
        return b;
    }
    int clicks = 0;
};

TEST_F(PlainButtonTest, LooksPushedInWhileHeldAndSpringsBackOnRelease) {
    AnimatedButton* b = Make(&canvas->transform(), {0, -300});
    Frame();
    Vec2 at = Px(0, -300);
    Input::PointerDown(at);
    Frame();
    Engine::Advance(0.5);  // held on well past the click
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->looksPressed());
    // Without an Animator the pressed look is the transform's own scale, held at pressedScale for
    // as long as the finger is down.
    EXPECT_NEAR(b->transform().localScale.x, b->pressedScale, 1e-4f) << "pushed in while the finger stays";
    Input::PointerUp(at);
    Frame();
    Engine::Advance(0.4);
    EXPECT_FALSE(b->looksPressed());
    EXPECT_NEAR(b->transform().localScale.x, 1.f, 1e-4f) << "back at rest";
    // A script's press has no finger: it springs back by itself.
    b->Press();
    // Long enough for both the click delay and the spring back to finish.
    Engine::Advance(0.5);
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(b->transform().localScale.x, 1.f, 1e-4f);
}

TEST_F(PlainButtonTest, InAScrollViewAPressThatSlidesOffIsASwipeNotAClick) {
    GameObject* view = Ui::CreateElement("View", &canvas->transform(), {600, 800});
    view->AddComponent<ScrollRect>();
    AnimatedButton* inView = Make(&view->transform(), {0, 200});
    AnimatedButton* outside = Make(&canvas->transform(), {0, -500});
    Frame();
    struct Case {
        const char* what;
        AnimatedButton* button;
        Vec2 at;
        float slide;  // pixels the finger moves right after the touch
        int clicks;
    };
    // Inside a scroll view a move of 6 pixels still counts as a click and one of 40 cancels it, so
    // the limit lies between them. Outside a scroll view the same 40 pixels cancel nothing.
    const Case cases[] = {
        {"a tap in the view", inView, Px(0, 200), 0, 1},
        {"a small wobble in the view", inView, Px(0, 200), 6, 1},
        {"a swipe from a button in the view", inView, Px(0, 200), 40, 0},
        {"the same slide outside any view", outside, Px(0, -500), 40, 1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        Input::PointerDown(c.at);
        Frame();
        if (c.slide > 0) {
            // The slide comes one frame after the touch, while the 0.1 s delay is still running
            // and the click can be called off.
            Input::PointerMove(c.at + Vec2{c.slide, 0});
            Frame();
        }
        Engine::Advance(0.3);
        // The finger is still down here, so a click counted now comes from the touch and its
        // delay, not from the release.
        EXPECT_EQ(clicks, c.clicks) << c.what;
        Input::PointerUp(c.at + Vec2{c.slide, 0});
        Frame();
        Engine::Advance(0.4);
        // This holds for the swipe too: a press that was called off must also lose its pushed-in
        // look.
        EXPECT_FALSE(c.button->looksPressed()) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what << ": the release runs nothing more";
    }
}

}  // namespace
}  // namespace pondara
