/*
 * Checks coroutines that are started on a component and resumed by the engine as frames pass.
 * StartCoroutine runs a routine at once up to its first wait; after that, Engine::Tick and
 * Engine::Advance move the clock and resume whatever is due. Time is driven by hand, so the tests
 * can expect exact frames and times. The fixture calls Engine::Reset around each test so that the
 * clock and the running routines start anew. A routine belongs to its component's object and ends
 * when that object is destroyed or deactivated.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/time.h"

namespace pondara {
namespace {

constexpr double kFrame = 1 / 60.0;

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        owner = GameObject::Create("Owner");
        host = owner->AddComponent<Component>();
    }
    void TearDown() override { Engine::Reset(); }
    GameObject* owner = nullptr;
    Component* host = nullptr;
    std::vector<std::string> log;
};

// The routine keeps a reference to log across its waits, so the vector must outlive it. Here the
// fixture owns it.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await Wait(0.25);
    log.push_back(Format("after wait %.4f", Time::time()));
    co_await NextFrame();
    log.push_back(Format("next frame %lld", static_cast<long long>(Time::frameCount())));
}

TEST_F(RoutineTest, StartsEagerlyAndWaitsWithoutDrift) {
    host->StartCoroutine(Steps(log));
    ASSERT_EQ(log.size(), 1u) << "runs at once up to its first wait";
    EXPECT_EQ(log[0], "begin");
    // 0.25 s at 60 fps: the wait ends on frame 15 (0.25 s exactly, kept in integer ticks).
    for (int i = 0; i < 14; ++i) Engine::Tick(kFrame);
    EXPECT_EQ(log.size(), 1u);
    Engine::Tick(kFrame);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "after wait 0.2500");
    Engine::Tick(kFrame);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2], "next frame 16");
}

TEST_F(RoutineTest, UntilGoesOnAtOnceOrPollsAtItsInterval) {
    bool ready = true;
    int checks = 0;
    // A coroutine lambda keeps its captures in the closure object and not in the coroutine's
    // frame, so poll has to stay alive as a named local while its routine runs.
    auto poll = [&]() -> Routine {
        co_await Until(
            [&] {
                ++checks;
                return ready;
            },
            0.1);
        log.push_back(Format("%.3f", Time::time()));
    };
    host->StartCoroutine(poll());
    EXPECT_EQ(log.size(), 1u) << "condition already true: no wait at all";
    ready = false;
    checks = 0;
    host->StartCoroutine(poll());
    Engine::Advance(0.35, 0.01);  // 35 frames of 10 ms
    EXPECT_EQ(checks, 4) << "checked at start, then at 0.1, 0.2, 0.3";
    // The condition turns true at 0.35 s, but the next check is due at 0.4 s, which is the time
    // logged.
    ready = true;
    Engine::Advance(0.1, 0.01);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "0.400");
}

TEST_F(RoutineTest, EndOfFrameRunsAfterUpdateAndBeforeDestruction) {
    struct Marker : Component {
        std::vector<std::string>* log;
        void Update() override { log->push_back("update"); }
    };
    owner->AddComponent<Marker>()->log = &log;
    auto r = [&]() -> Routine {
        co_await EndOfFrame();
        log.push_back("end of frame");
    };
    // Started between frames, so it waits for the end of the coming frame, after that frame's
    // Update.
    host->StartCoroutine(r());
    Engine::Tick(kFrame);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "update");
    EXPECT_EQ(log[1], "end of frame");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    auto inner = [&](int n) -> Routine {
        for (int i = 0; i < n; ++i) {
            log.push_back(Format("inner %d", i));
            co_await Wait(0.1);
        }
    };
    auto outer = [&]() -> Routine {
        log.push_back("outer begin");
        co_await inner(2);
        log.push_back("outer end");
        // With n = 0 the inner routine finishes without a single wait, and outer must still go on
        // after it.
        co_await inner(0);
        log.push_back("after empty inner");
    };
    host->StartCoroutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner 0"}));
    // inner waits twice for 0.1 s, so 0.25 s covers both waits with some time to spare.
    Engine::Advance(0.25, 0.01);
    std::vector<std::string> expected = {"outer begin", "inner 0", "inner 1", "outer end", "after empty inner"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, DiesWithItsOwnerDestroyedOrDeactivated) {
    struct Guard {
        int* destroyed;
        ~Guard() { ++*destroyed; }
    };
    int destroyed = 0;
    int steps = 0;
    auto forever = [&]() -> Routine {
        // This local lives in the coroutine's frame, so the counter goes up when the frame is
        // freed, even though the loop has no end.
        Guard g{&destroyed};
        while (true) {
            ++steps;
            co_await Wait(0.1);
        }
    };
    host->StartCoroutine(forever());
    Engine::Advance(0.3, 0.01);
    int before = steps;
    owner->SetActive(false);
    EXPECT_EQ(destroyed, 1) << "stopping frees the routine's frame and its locals";
    owner->SetActive(true);
    Engine::Advance(0.3, 0.01);
    EXPECT_EQ(steps, before) << "a deactivated owner's routine does not come back";

    host->StartCoroutine(forever());
    Object::Destroy(owner);
    Engine::Tick(kFrame);
    Engine::Advance(0.3, 0.01);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, StopThroughHandleAndStoppingItselfIsSafe) {
    int steps = 0;
    // Captured by reference because the handle exists only once StartCoroutine has returned. The
    // first step runs before that, but the third comes well after it.
    RoutineHandle self;
    auto r = [&]() -> Routine {
        while (true) {
            ++steps;
            // The routine stops itself while its body is still executing. It runs on to the
            // co_await below and is not resumed from there, so steps stays at 3.
            if (steps == 3) host->StopCoroutine(self);
            co_await NextFrame();
        }
    };
    self = host->StartCoroutine(r());
    EXPECT_TRUE(self.running());
    Engine::Advance(0.2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(self.running());
}

TEST_F(RoutineTest, FixedStepWaitsFollowTheFixedClock) {
    Time::SetFixedDeltaTime(0.02f);
    int fixedSteps = 0;
    auto r = [&]() -> Routine {
        // Asks for five waits, more than the single tick below can serve, so the count shows how
        // many fixed steps that tick ran.
        for (int i = 0; i < 5; ++i) {
            co_await FixedStep();
            ++fixedSteps;
        }
    };
    host->StartCoroutine(r());
    Engine::Tick(0.05);  // two fixed steps fit in 50 ms
    EXPECT_EQ(fixedSteps, 2);
}

TEST_F(RoutineTest, NextDueTimeReportsTheEarliestWait) {
    auto r = [&]() -> Routine { co_await Wait(0.5); };
    host->StartCoroutine(r());
    // Due times are in microseconds: 0.5 s after a clock start of 0 is 500000.
    EXPECT_EQ(Routines::NextDueTime(), 500000);
}

TEST_F(RoutineTest, InactiveOwnerDoesNotStart) {
    owner->SetActive(false);
    bool ran = false;
    auto r = [&]() -> Routine {
        ran = true;
        co_return;
    };
    // Routines normally run at once up to their first wait. With an inactive owner not even that
    // part may run.
    RoutineHandle h = host->StartCoroutine(r());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, SpeedUpRunsWholeFramesDrawingOnlyTheLast) {
    // The same waits come out at the same game times, in fewer ticks; only the last frame of a
    // tick is drawn.
    int draws = 0;
    int system = Engine::AddSystem(EnginePhase::Render, [&] { ++draws; });
    host->StartCoroutine(Steps(log));
    Engine::SetSpeedUp(4);
    EXPECT_EQ(Engine::speedUp(), 4);
    for (int i = 0; i < 4; ++i) Engine::Tick(kFrame);  // 16 frames: the 0.25 s wait ends in frame 15
    EXPECT_EQ(Time::frameCount(), 16);
    EXPECT_EQ(draws, 4);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "after wait 0.2500");
    EXPECT_EQ(log[2], "next frame 16") << "a frame inside a sped-up tick is a frame of its own";
    Engine::SetSpeedUp(0);  // out of range is clamped, never zero frames
    EXPECT_EQ(Engine::speedUp(), 1);
    Engine::SetSpeedUp(4);
    // The factor is 4 again at this point, so the check below shows that Reset itself brings it
    // back to 1.
    Engine::Reset();
    EXPECT_EQ(Engine::speedUp(), 1);
    // The render callback refers to the local draws, so it has to be removed before the test
    // returns.
    Engine::RemoveSystem(system);
}

}  // namespace
}  // namespace pondara
