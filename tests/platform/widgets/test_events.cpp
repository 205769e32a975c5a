/*
 * Feeds pointer input to the interface frame by frame and checks who receives it: buttons,
 * toggles, scroll views or objects in the world. Most tests build a small scene on the fixture's
 * canvas, press, move and release through Input, then compare a log that listeners or probe
 * components filled in. Input takes effect when a frame runs, so each step of a gesture is
 * followed by one. Later tests reuse the button and drag helpers of the first fixture, and the
 * scroll tests extend it with a ready-made scroll view.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/test_layers.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/widgets_fixture.h"

namespace pondara {
namespace {

using testing::UiTest;

class UiEventsTest : public UiTest {
protected:
    // Each click appends the button's name to the log, so one log shows both which buttons fired
    // and in what order. The listener keeps only a pointer, so the log has to outlive the clicks.
    Button* MakeButton(const std::string& name, Transform* parent, Vec2 size, Vec2 pos, std::vector<std::string>* log) {
        Button* b = Ui::CreateButton(name, parent, "", size, pos);
        b->AddListener([log, name] { log->push_back(name); });
        return b;
    }
    // A press, moves in equal steps over `frames` frames, and a release.
    void Drag(Vec2 from, Vec2 to, int frames) {
        // The press gets a frame of its own before anything moves. Steps run from 1 to `frames`,
        // so the last move already lands on `to` and the release adds no motion; four steps over
        // 100 units are 25 each. `frames` must be at least 1, or there is no move at all. The
        // second frame after the release is one without a touch.
        Input::PointerDown(from);
        Frame();
        for (int i = 1; i <= frames; ++i) {
            Input::PointerMove(Vec2::Lerp(from, to, float(i) / frames));
            Frame();
        }
        Input::PointerUp(to);
        Frame(2);
    }
};

TEST_F(UiEventsTest, TheTopmostElementTakesThePress) {
    // Setup changes one thing about the two overlapping buttons; clicked is what a tap on the
    // overlap must then log.
    struct Case {
        const char* name;
        std::function<void(Button* under, Button* over)> setup;
        std::vector<std::string> clicked;
    };
    const std::vector<Case> cases = {
        {"later sibling is drawn on top", [](Button*, Button*) {}, {"Over"}},
        {"an element that takes no raycasts lets the press through",
         [](Button*, Button* over) { over->GetComponent<Image>()->raycastTarget = false; },
         {"Under"}},
        {"a group that does not block raycasts lets it through",
         [](Button*, Button* over) { over->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"Under"}},
        {"a canvas of higher order wins over hierarchy",
         [](Button* under, Button*) {
             // Reparenting without keeping the world position leaves the local placement as it
             // was, so "Under" stays at the same spot, now on a canvas of order 3.
             GameObject* top = Ui::CreateCanvas("Top", TestLayers::UI, 3);
             under->transform().SetParent(&top->transform(), false);
         },
         {"Under"}},
        {"a hidden element takes nothing",
         [](Button*, Button* over) { over->gameObject()->SetActive(false); },
         {"Under"}},
        {"a button that is not interactable still stops the press",
         [](Button*, Button* over) { over->interactable = false; },
         {}},
        {"a group that is not interactable disables the button",
         [](Button*, Button* over) { over->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh scene. The first pass tears down what the test framework
        // set up, and the framework tears down the last one, so the calls stay paired.
        TearDown();
        SetUp();
        std::vector<std::string> log;
        // "Under" covers x from -100 to 100 and "Over" from 0 to 200, so they share 0 to 100: a
        // tap at 50 hits both and one at -80 only the first.
        Button* under = MakeButton("Under", &canvas->transform(), {200, 200}, {0, 0}, &log);
        Button* over = MakeButton("Over", &canvas->transform(), {200, 200}, {100, 0}, &log);
        c.setup(under, over);
        Tap(Px(50, 0));  // where the two overlap
        EXPECT_EQ(log, c.clicked);
        log.clear();
        Tap(Px(-80, 0));  // only "Under" is here
        EXPECT_EQ(log, std::vector<std::string>{"Under"});
    }
}

// What the board or the tank would read during their Update.
class ConsumptionProbe : public Component {
public:
    std::string seen;
    void Update() override {
        // Adds one character per frame: 'U' for a touch the interface took, 'w' for one left to
        // the world, '-' for no touch, and '!' if the interface still claims the pointer when no
        // touch is left.
        if (Input::touchCount() == 0) {
            seen += EventSystem::pointerConsumedByUI() ? '!' : '-';
            return;
        }
        seen += EventSystem::pointerConsumedByUI() ? 'U' : 'w';
    }
};

TEST_F(UiEventsTest, ATouchOnAButtonIsNotAlsoATouchOnTheWorld) {
    std::vector<std::string> log;
    MakeButton("Play", &canvas->transform(), {200, 100}, {0, -500}, &log);
    auto* probe = GameObject::Create("Board")->AddComponent<ConsumptionProbe>();
    int worldQueries = 0;
    // Counts how often the world is asked and hits nothing, so the count alone tells whether the
    // interface answered first.
    EventSystem::SetWorldRaycaster([&](Vec3) -> GameObject* {
        ++worldQueries;
        return nullptr;
    });

    Input::PointerDown(Px(0, -500));
    Frame();
    // A shift of 10 units stays well inside the 200-wide button, so the release still counts as a
    // click.
    Input::PointerMove(Px(10, -500));
    Frame();
    Input::PointerUp(Px(10, -500));
    // The first frame handles the release and still sees the touch, which gives the third 'U'; the
    // second sees none and gives '-'.
    Frame(2);
    EXPECT_EQ(probe->seen, "UUU-") << "consumed from the press through the release frame";
    EXPECT_EQ(worldQueries, 0) << "the world is not asked when an interface element was hit";
    EXPECT_EQ(log, std::vector<std::string>{"Play"});

    probe->seen.clear();
    Tap(Px(0, 300));
    EXPECT_EQ(probe->seen, "ww-");
    // Only a lower bound, since how many times the world is asked during a tap is not part of what
    // is promised.
    EXPECT_GE(worldQueries, 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Px(50, -500)));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Px(0, 300)));
}

TEST_F(UiEventsTest, PressesBubbleToTheNearestHandlerAndADragIsNoClick) {
    std::vector<std::string> log;
    Button* button = MakeButton("Shop", &canvas->transform(), {300, 120}, {0, 0}, &log);
    // The icon covers x from -130 to -70, inside the button's -150 to 150, and has no click
    // listener of its own.
    Image* icon = Ui::CreateImage("Icon", &button->transform(), nullptr, {60, 60}, {-100, 0});
    ASSERT_TRUE(icon->raycastTarget);
    Tap(Px(-100, 0));  // on the icon: the button above it handles the click
    EXPECT_EQ(log, std::vector<std::string>{"Shop"});

    log.clear();
    Input::PointerDown(Px(0, 0));
    Frame();
    Input::PointerUp(Px(400, 0));  // released off the button
    Frame(2);
    EXPECT_TRUE(log.empty());

    // Under a scroll view a press that turns into a drag moves the view instead of clicking.
    GameObject* view = Ui::CreateStretched("View", &canvas->transform());
    view->AddComponent<Image>()->color = Color::Clear();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = Ui::CreateElement("Content", &view->transform(), {720, 3000}, {0, 0}, {0.5f, 1});
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    // Without inertia the content stays where the drag left it, so its position can be checked
    // against the drag's length.
    scroll->inertia = false;
    button->transform().SetParent(&content->transform(), false);
    button->GetComponent<RectTransform>()->SetAnchoredPosition({0, -300});
    Frame();
    Vec2 onButton = ScreenOf(button->gameObject());
    // Screen y grows downwards and canvas y upwards, so 200 pixels towards the top of the screen
    // raise the anchored y by 200.
    Drag(onButton, onButton + Vec2{0, -200}, 5);
    EXPECT_TRUE(log.empty()) << "no click after a drag";
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition().y, 200, 0.5f);
    // The button moved along with the content, so its place on the screen is worked out again.
    Tap(ScreenOf(button->gameObject()));
    EXPECT_EQ(log, std::vector<std::string>{"Shop"}) << "a plain tap still clicks";
}

class WorldDragProbe : public Component,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IPointerDownHandler {
public:
    std::vector<std::string> events;
    Vec3 lastWorld;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& d) override {
        // Runs of drag events are folded into one entry, so the log does not depend on the number
        // of steps. Reading the last entry needs a non-empty log, which holds because a press is
        // logged before any drag.
        if (events.back() != "drag") events.push_back("drag");
        lastWorld = d.worldPosition;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

TEST_F(UiEventsTest, WorldObjectsGetDragsThroughTheRaycaster) {
    GameObject* shell = GameObject::Create("Shell");
    shell->transform().localPosition = {2, 1, 0};
    auto* probe = shell->AddComponent<WorldDragProbe>();
    GameObject* child = GameObject::Create("Collider", &shell->transform());
    // Returns the child, which has no handlers, so the events reach the probe only by climbing to
    // its parent.
    EventSystem::SetWorldRaycaster([&](Vec3 w) -> GameObject* {
        return Vec3::Distance(w, shell->transform().position()) < 0.5f ? child : nullptr;
    });
    Vec2 at = ScreenOf(shell);
    // A hundred pixels are one world unit here, so the drag ends at (1, 0). From the second step
    // on the pointer is 0.7 or more from the shell, outside the raycaster's 0.5, yet the drag
    // stays with the object that was pressed.
    Drag(at, at + Vec2{-100, 100}, 4);
    EXPECT_EQ(probe->events, (std::vector<std::string>{"down", "begin", "drag", "end"}));
    EXPECT_NEAR(probe->lastWorld.x, 1.0f, 1e-3f);
    EXPECT_NEAR(probe->lastWorld.y, 0.0f, 1e-3f);

    probe->events.clear();
    // Starts two units to the right of the shell, well out of the raycaster's reach.
    Drag(at + Vec2{200, 0}, at + Vec2{300, 0}, 4);  // missed it
    EXPECT_TRUE(probe->events.empty());

    // An interface element in front of it takes the touch instead.
    Ui::CreateImage("Panel", &canvas->transform(), nullptr, {720, 1280});
    Drag(at, at + Vec2{-100, 100}, 4);
    EXPECT_TRUE(probe->events.empty());
}

// Sets up a view over the whole canvas with 3000 units of content hung from its top edge,
// scrolling vertically and clamped at both ends. With 1280 units visible, the content can travel
// 1720.
class ScrollTest : public UiEventsTest {
protected:
    void SetUp() override {
        UiEventsTest::SetUp();
        GameObject* view = Ui::CreateStretched("Scroll View", &canvas->transform());
        // Fully transparent, but it gives a press on the empty area something to hit.
        view->AddComponent<Image>()->color = Color::Clear();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        content = Ui::CreateElement("Content", &view->transform(), {720, 3000}, {0, 0}, {0.5f, 1})
                      ->GetComponent<RectTransform>();
        scroll->content = content;
        Frame();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragsMoveTheContentWithinItsEdges) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "starts showing the top";
    scroll->inertia = false;
    Drag(Px(0, 0), Px(0, 300), 6);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.5f);
    // 300 of the 1720 units of travel are used up, so the position falls from 1 to about 0.826.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 300.f / (3000 - 1280), 1e-3f);
    // Unclamped, this would carry the content from 300 to -300.
    Drag(Px(0, 0), Px(0, -600), 6);  // pulled past the top: held at the edge
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

    // Ends on 1 so that the check after the loop finds the content back at the top.
    for (float n : {0.f, 0.25f, 1.f}) {
        scroll->SetVerticalNormalizedPosition(n);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), n, 1e-4f);
    }
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition().y, 3000 - 1280, 1e-2f) << "0 shows the bottom";
}

TEST_F(ScrollTest, AFlickGlidesOnAndSlowsToAStop) {
    Drag(Px(0, -400), Px(0, 0), 4);  // 100 units a frame
    float atRelease = content->anchoredPosition().y;
    // A loose bound: 100 units a frame would be 6000 a second at 60 frames a second.
    EXPECT_GT(scroll->velocity.y, 1000);
    Frame(10);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, atRelease + 50) << "inertia carries the content on";
    // Long enough for the glide to die out. The speed has to be exactly 0, not merely small, or
    // the content would keep creeping.
    Engine::Advance(5.0);
    EXPECT_EQ(scroll->velocity.y, 0) << "and it comes to rest";
    float rest = content->anchoredPosition().y;
    Frame(5);
    EXPECT_EQ(content->anchoredPosition().y, rest);
    EXPECT_LE(rest, 3000 - 1280 + 1e-2f) << "never past the bottom edge";
}

}  // namespace
}  // namespace pondara

namespace pondara {
namespace {

TEST_F(UiEventsTest, ToggleFlipsShowsItsMarkAndReports) {
    Image* box = Ui::CreateImage("Music", &canvas->transform(), nullptr, {100, 100});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    GameObject* mark = Ui::CreateImage("Tick", &box->transform(), nullptr, {60, 60})->gameObject();
    mark->GetComponent<Image>()->raycastTarget = false;
    toggle->checkmark = mark;
    std::vector<bool> reported;
    toggle->onValueChanged.push_back([&](bool on) { reported.push_back(on); });
    // The toggle was not set by hand, so the mark showing after this frame means that it starts
    // switched on.
    Frame();
    EXPECT_TRUE(mark->activeSelf());
    Tap(Px(0, 0));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(mark->activeSelf());
    toggle->SetIsOn(false);  // no change, no report
    toggle->interactable = false;
    Tap(Px(0, 0));
    EXPECT_FALSE(toggle->isOn);
    toggle->interactable = true;
    Tap(Px(0, 0));
    EXPECT_TRUE(mark->activeSelf());
    // Only the two real flips are reported; the starting state, the call that changed nothing and
    // the tap while disabled add no entry.
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace pondara
