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

enum class WaitKind { Timed, Loose, PollTurningTrue, PollAlreadyTrue, Zero, Frame, FrameEnd, Fixed };

Routine WaitOnce(WaitKind kind, const bool* flag, int64_t* resumedAt) {
    switch (kind) {
        case WaitKind::Timed: co_await Wait(0.35); break;
        case WaitKind::Loose: co_await WaitAtLeast(0.35); break;
        case WaitKind::PollTurningTrue:
        case WaitKind::PollAlreadyTrue: co_await Until([flag] { return *flag; }, 0.1); break;
        case WaitKind::Zero: co_await Wait(0); break;
        case WaitKind::Frame: co_await NextFrame(); break;
        case WaitKind::FrameEnd: co_await EndOfFrame(); break;
        case WaitKind::Fixed: co_await FixedStep(); break;
    }
    *resumedAt = Time::microseconds();
}

Routine Sleep(double seconds) { co_await Wait(seconds); }

// When one wait of each kind goes on under either clock, beside a 0.3 s wait of another routine
// and a 0.42 s timer that makes a poll's condition true. A timed moment is met exactly by the
// jumping clock and by the first 1/60 s frame at or after it by the frames clock; whatever
// waits for a frame gets the next tick, which the jumping clock stretches to the next timed moment.
TEST_F(JumpClock, EachKindOfWaitGoesOnWhereEachClockPutsIt) {
    const int64_t frame = Time::ToMicroseconds(kFrameSeconds);
    struct Case {
        const char* name;
        WaitKind kind;
        int64_t jump, frames;  // game time at which the routine went on
    } cases[] = {
        {"timed wait", WaitKind::Timed, 350000, 21 * frame},
        {"wait the clock need not stop for", WaitKind::Loose, 420000, 21 * frame},  // the timer's tick
        {"poll checked every 0.1 s", WaitKind::PollTurningTrue, 500000, 30 * frame},
        {"poll already true", WaitKind::PollAlreadyTrue, 0, 0},
        {"wait of no time", WaitKind::Zero, 300000, frame},
        {"next frame", WaitKind::Frame, 300000, frame},
        {"end of frame", WaitKind::FrameEnd, 300000, frame},
        {"fixed step", WaitKind::Fixed, 300000, 2 * frame},  // 20 ms steps
    };
    for (const Case& c : cases) {
        for (ClockMode mode : {ClockMode::Jump, ClockMode::Frames}) {
            SCOPED_TRACE(std::string(c.name) + (mode == ClockMode::Jump ? ", jump" : ", frames"));
            Engine::Reset();
            bool flag = c.kind == WaitKind::PollAlreadyTrue;
            int64_t resumedAt = -1;
            Routines::StartUnowned(Sleep(0.3));
            Engine::CallLater(
                nullptr, [&flag] { flag = true; }, 0.42f);
            Routines::StartUnowned(WaitOnce(c.kind, &flag, &resumedAt));
            while (resumedAt < 0 && Time::microseconds() < 2000000) StepClock(mode);
            EXPECT_EQ(resumedAt, mode == ClockMode::Jump ? c.jump : c.frames);
        }
    }
}

TEST_F(JumpClock, TheFramesClockAlwaysStepsOneFrame) {
    Make(5.0, false);
    int64_t t0 = Time::microseconds();
    StepClock(ClockMode::Frames);
    EXPECT_EQ(Time::microseconds() - t0, Time::ToMicroseconds(kFrameSeconds));
}

}  // namespace
}  // namespace pondara::sim
