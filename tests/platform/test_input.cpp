/*
 * Plays scripted pointer and key events and checks what a component sees of them frame by frame. A
 * test queues events through the Input calls, Engine::Tick runs one frame, and the state is then
 * read either by a watcher component in its Update or by the test itself after the tick. Queued
 * events change nothing visible until a tick takes them up. Input and engine are reached through
 * static calls and keep their state between tests, so the fixture resets the engine before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"

namespace pondara {
namespace {

// What a component sees of the pointer in its Update, one letter per frame:
// B began, M moved, S stationary, E ended, - no touch.
class PointerWatcher : public Component {
public:
    std::string phases;
    std::vector<Vec2> deltas;
    int downs = 0, ups = 0;
    // The button edges are counted before the touch is looked at, because a frame without a touch
    // returns early and a stray press or release in it would go unnoticed.
    void Update() override {
        if (Input::GetMouseButtonDown(0)) ++downs;
        if (Input::GetMouseButtonUp(0)) ++ups;
        if (Input::touchCount() == 0) {
            phases += '-';
            return;
        }
        Touch t = Input::GetTouch(0);
        deltas.push_back(t.deltaPosition);
        switch (t.phase) {
            case TouchPhase::Began: phases += 'B'; break;
            case TouchPhase::Moved: phases += 'M'; break;
            case TouchPhase::Stationary: phases += 'S'; break;
            case TouchPhase::Ended: phases += 'E'; break;
            case TouchPhase::Canceled: phases += 'C'; break;
        }
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Init();
        watcher = GameObject::Create("Watcher")->AddComponent<PointerWatcher>();
    }
    void TearDown() override { Engine::Reset(); }
    PointerWatcher* watcher = nullptr;
};

struct PointerCase {
    const char* name;
    // Events queued before each frame: "d x y", "m x y", "u x y".
    std::vector<std::vector<std::string>> frames;
    // Needs one letter for each entry of frames, since one tick follows each entry; an empty entry
    // is a frame without events.
    std::string phases;
    int downs, ups;
};

void Queue(const std::string& event) {
    char kind = 0;
    float x = 0, y = 0;
    std::sscanf(event.c_str(), "%c %f %f", &kind, &x, &y);
    if (kind == 'd') Input::PointerDown({x, y});
    if (kind == 'm') Input::PointerMove({x, y});
    if (kind == 'u') Input::PointerUp({x, y});
}

// At most one press or release takes effect per frame and the rest wait. The two quick taps queue
// four events at once, which play out as B, E, B, E over four frames and leave the fifth without a
// touch. A second press while pressed, or a release while released, is dropped and takes up no
// frame.
TEST_F(InputTest, PointerPhasesFrameByFrame) {
    const std::vector<PointerCase> cases = {
        // A scripted tap queues down and up together: the game still sees a whole touch.
        {"tap in one frame", {{"d 10 10", "u 10 10"}, {}, {}}, "BE-", 1, 1},
        {"press, hold, release", {{"d 5 5"}, {}, {}, {"u 5 5"}, {}}, "BSSE-", 1, 1},
        {"drag", {{"d 0 0"}, {"m 20 0"}, {"m 20 30"}, {}, {"u 20 30"}, {}}, "BMMSE-", 1, 1},
        // A finger and the mouse event the system makes from it report the same press twice.
        {"mouse twin of a touch", {{"d 7 7", "d 7 7", "u 7 7", "u 7 7"}, {}, {}, {}}, "BE--", 1, 1},
        {"two quick taps", {{"d 1 1", "u 1 1", "d 2 2", "u 2 2"}, {}, {}, {}, {}}, "BEBE-", 2, 2},
        {"release without press", {{"u 3 3"}, {}}, "--", 0, 0},
        {"hover moves no touch", {{"m 50 50"}, {"m 60 60"}}, "--", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // A new watcher starts with empty phases and zero counts, so the results of one case do
        // not run into the next.
        watcher = GameObject::Create("Watcher")->AddComponent<PointerWatcher>();
        for (const auto& frame : c.frames) {
            for (const auto& e : frame) Queue(e);
            Engine::Tick(1.0 / 60);
        }
        EXPECT_EQ(watcher->phases, c.phases);
        EXPECT_EQ(watcher->downs, c.downs);
        EXPECT_EQ(watcher->ups, c.ups);
    }
}

TEST_F(InputTest, DeltaAndPositionFollowThePointer) {
    Input::PointerDown({100, 200});
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2{}) << "the first frame of a touch has no motion";
    Input::PointerMove({110, 190});
    Input::PointerMove({130, 180});  // several motions between frames add up to one
    Engine::Tick(1.0 / 60);
    // Measured from the position of the last frame, (100, 200), to the last motion, (130, 180): 30
    // across and -20 down the axis.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{30, -20}));
    EXPECT_EQ(Input::mousePosition(), (Vec2{130, 180}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Input::PointerUp({140, 180});
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{140, 180}));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1) << "the ending touch is still counted in its last frame";
}

TEST_F(InputTest, KeysChangeAtMostOncePerFrame) {
    struct Seen {
        bool down, held, back;
    };
    std::vector<Seen> seen;
    auto frame = [&] {
        Engine::Tick(1.0 / 60);
        seen.push_back({Input::GetKeyDown('r'), Input::GetKey('r'), Input::backKeyDown()});
    };
    // Both events wait before the first tick, yet the first frame must show the key down and held;
    // the release is put off to the second frame. Otherwise a quick tap would be lost.
    Input::KeyDown('r');
    Input::KeyUp('r');  // a key tapped between two frames
    frame();
    frame();
    frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].down && seen[0].held);
    EXPECT_TRUE(!seen[1].down && !seen[1].held);
    EXPECT_FALSE(seen[2].down);

    seen.clear();
    Input::KeyDown('r');
    frame();
    Input::KeyDown('r');  // auto-repeat while held is no new press
    frame();
    Input::KeyDown(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(seen[0].down);
    EXPECT_FALSE(seen[1].down);
    EXPECT_TRUE(seen[1].held);
    EXPECT_TRUE(seen[2].back) << "Escape is the back key";
    EXPECT_FALSE(seen[0].back);
}

TEST_F(InputTest, ResetForgetsQueuedAndHeldInput) {
    Input::PointerDown({1, 1});
    Input::KeyDown('x');
    Engine::Tick(1.0 / 60);
    // This release is still queued when the reset comes. Clearing the queue alone would leave the
    // touch held and touchCount at 1, so the reset has to drop the held state as well.
    Input::PointerUp({1, 1});
    Input::Reset();
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey('x'));
}

}  // namespace
}  // namespace pondara
