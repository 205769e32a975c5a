#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "sim/session.h"

namespace pondara::sim {
namespace {

class Sleeper : public Component {
public:
    double wait = 0.5;
    bool everyFrame = false;
    int wakes = 0;
    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
        for (;;) {
            if (everyFrame)
                co_await NextFrame();
            else
                co_await Wait(wait);
            ++wakes;
        }
    }
};

class JumpClock : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static Sleeper* Add(double wait, bool everyFrame) {
        auto* s = GameObject::Create("sleeper")->AddComponent<Sleeper>();
        s->wait = wait;
        s->everyFrame = everyFrame;
        return s;
    }
    // Runs the first frame so the component starts.
    static Sleeper* Make(double wait, bool everyFrame) {
        Sleeper* s = Add(wait, everyFrame);
        Engine::Tick(kFrameSeconds);
        return s;
    }
};

TEST_F(JumpClock, JumpsStraightToTheNextTimedWait) {
    Sleeper* s = Make(0.35, false);
    int64_t t0 = Time::microseconds();
    StepClock(ClockMode::Jump);
    EXPECT_EQ(Time::microseconds() - t0, 350000);
    EXPECT_EQ(s->wakes, 1);
    StepClock(ClockMode::Jump);
    EXPECT_EQ(Time::microseconds() - t0, 700000);
    EXPECT_EQ(s->wakes, 2);
}

TEST_F(JumpClock, NeverJumpsMoreThanASecond) {
    Sleeper* slow = Make(5.0, false);
    int64_t t0 = Time::microseconds();
    StepClock(ClockMode::Jump);
    EXPECT_EQ(Time::microseconds() - t0, Time::ToMicroseconds(kMaxJumpSeconds));
    EXPECT_EQ(slow->wakes, 0);
}

TEST_F(JumpClock, AFrameWaitGetsAtLeastAFrameAndAtMostUpToTheNextTimedMoment) {
    struct Case {
        double timed;  // a timed wait pending beside a routine that waits for every frame
        int64_t step;  // the tick the clock takes
    };
    const Case cases[] = {
        {0.3, 300000},                                 // up to the timed moment
        {0.005, Time::ToMicroseconds(kFrameSeconds)},  // never less than a frame
        {9.0, Time::ToMicroseconds(kMaxJumpSeconds)},  // never more than the cap
    };
    for (const auto& c : cases) {
        Engine::Reset();
        Add(c.timed, false);
        Sleeper* framed = Add(0, true);
        Engine::Tick(kFrameSeconds);
        int wakes = framed->wakes;
        int64_t t0 = Time::microseconds();
        StepClock(ClockMode::Jump);
        EXPECT_EQ(Time::microseconds() - t0, c.step) << c.timed;
        EXPECT_EQ(framed->wakes, wakes + 1) << "a frame wait wakes once per tick";
    }
}

TEST_F(JumpClock, LandsOnATweensStartAndEnd) {
    GameObject* go = GameObject::Create("mover");
    bool started = false, done = false;
    Tweens::MoveLocal(go, {1, 0, 0}, 0.25f).OnComplete([&] { done = true; });
    Tweens::MoveLocal(GameObject::Create("late"), {1, 0, 0}, 0.5f).SetDelay(0.1f).OnStart([&] { started = true; });
    int64_t t0 = Time::microseconds();
    StepClock(ClockMode::Jump);
    EXPECT_EQ(Time::microseconds() - t0, 100000);
    EXPECT_TRUE(started);
    EXPECT_FALSE(done);
    StepClock(ClockMode::Jump);
    EXPECT_EQ(Time::microseconds() - t0, 250000);
    EXPECT_TRUE(done);
    StepClock(ClockMode::Jump);
    EXPECT_EQ(Time::microseconds() - t0, 600000);
}

TEST_F(JumpClock, TheFramesClockAlwaysStepsOneFrame) {
    Make(5.0, false);
    int64_t t0 = Time::microseconds();
    StepClock(ClockMode::Frames);
    EXPECT_EQ(Time::microseconds() - t0, Time::ToMicroseconds(kFrameSeconds));
}

}  // namespace
}  // namespace pondara::sim
