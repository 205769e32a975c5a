/*
 * Drives tweens through the engine's own clock and checks where they leave a game object and how
 * often their callbacks run. A test builds a tween with chained setters, steps time with
 * Engine::Advance or Engine::Tick, then reads the transform, the counters or Tweens::ActiveCount.
 * Tweens, time and objects are state shared through the engine, so it has to be reset between
 * tests. The easing test at the end needs no engine, since it calls the curve function directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace pondara {
namespace {

// The engine is reset on both sides of a test, so no tween or clock reading passes from one test
// to the next. The object is created after the reset and belongs to the engine: tests never delete
// the pointer, and must not use it after Object::Destroy.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        go = GameObject::Create("Mover");
    }
    void TearDown() override { Engine::Reset(); }
    GameObject* go = nullptr;
};

TEST_F(TweenTest, MoveReachesTargetAndFiresCallbacksOnce) {
    int starts = 0, completes = 0;
    Tweens::Move(go, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.1f).OnStart([&] { ++starts; }).OnComplete([&] {
        ++completes;
    });
    // 0.1 s of delay plus half of the 0.5 s play, so a linear move to 2 stands at 1. The next
    // advance runs past the end at 0.6 s, where the target must be hit exactly.
    Engine::Advance(0.1 + 0.25, 0.01);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 0.03f);
    Engine::Advance(0.5, 0.01);
    EXPECT_FLOAT_EQ(go->transform().position().x, 2.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Tweens::MoveLocal(go, {1, 0, 0}, 0.2f).SetDelay(0.2f).SetEase(Ease::Linear);
    go->transform().localPosition = {0.5f, 0, 0};  // moved before the tween begins
    Engine::Advance(0.3, 0.01);
    // The play is half done 0.3 s in: from 0.5 towards 1 gives 0.5 + 0.5 * 0.5 = 0.75. A start
    // value taken when the tween was made would give 0.5 instead.
    EXPECT_NEAR(go->transform().localPosition.x, 0.75f, 0.03f);
}

TEST_F(TweenTest, EndsSilentlyWhenTargetDies) {
    int completes = 0;
    Tweens::Scale(go, {2, 2, 1}, 0.5f).OnComplete([&] { ++completes; });
    Object::Destroy(go);
    // The advance is twice the tween's length, so a tween that outlived its target would have
    // completed by now and raised the count.
    Engine::Advance(1.0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndByIdWithAndWithoutCompletion) {
    int completes = 0;
    Tweens::Rotate(go, 90, 1.0f).SetId("spin").OnComplete([&] { ++completes; });
    // This tween has no target object, so only its id can reach it. Kill(go) below must count one
    // tween, not two, and leave this one for the last line to find.
    Tweens::Value(0, 1, 1.0f, [](float) {}).SetId("other");
    // No engine step lies between this call and the checks, so both the jump to the end value and
    // OnComplete have to happen inside Kill.
    EXPECT_EQ(Tweens::Kill("spin", true), 1);
    EXPECT_FLOAT_EQ(go->transform().localRotation, 90.f) << "killing with completion jumps to the end";
    EXPECT_EQ(completes, 1);
    Tweens::Scale(go, {3, 3, 1}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_EQ(Tweens::Kill("other"), 1);
}

TEST_F(TweenTest, ATweenMadeAfterOthersEndedCarriesNothingOfTheirs) {
    int oldCalls = 0;
    // What the callbacks hold is let go when the tween is emptied, whichever callback holds it.
    std::vector<std::weak_ptr<int>> held;
    // The caller's callback becomes the only owner of the returned pointer, so a weak_ptr in held
    // expires exactly when that callback is destroyed. The chained setters run in order, which
    // makes indexes 0 to 2 start, update and complete, 3 captureStart and 4 the custom tween.
    auto hold = [&held] {
        auto p = std::make_shared<int>(0);
        held.push_back(p);
        return p;
    };
    Tween& old = Tweens::Scale(go, {2, 2, 1}, 0.1f)
                     .SetId("old")
                     .SetDelay(0.05f)
                     .SetLoops(3, LoopType::Yoyo)
                     .SetEase(Ease::Linear)
                     .OnStart([&, p = hold()] { ++oldCalls; })
                     .OnUpdate([&, p = hold()] { ++oldCalls; })
                     .OnComplete([&, p = hold()] { ++oldCalls; });
    // The reference is to the live tween, so the field has to be set before the Kill below.
    old.captureStart = [p = hold()] {};
    Tweens::Custom(go, 0.02f, [p = hold()](float, float) {});
    Tweens::Kill("old");
    // Release is checked after a tick, not straight after Kill. This tick covers half of the
    // custom tween's 0.02 s, so that one is still active and must keep its callback; the second
    // tick ends it.
    Engine::Tick(0.01);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(held[i].expired()) << "callback " << i;
    EXPECT_FALSE(held[4].expired());
    Engine::Tick(0.01);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_TRUE(held[4].expired());
    int seenBefore = oldCalls;

    // A plain callback tween on the same object: it moves nothing by itself.
    go->transform().localScale = {5, 5, 1};
    float last = -1;
    Tween& fresh = Tweens::Custom(go, 0.5f, [&](float eased, float) { last = eased; });
    EXPECT_TRUE(fresh.id().empty());
    EXPECT_FLOAT_EQ(fresh.duration(), 0.5f);
    Engine::Advance(0.25, 0.01);
    // Half way through, a quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75. A leftover linear ease
    // would give 0.5, and a leftover 0.05 s delay about 0.64, both outside the tolerance.
    EXPECT_NEAR(last, 0.75f, 0.03f) << "the default ease from no delay, not the old tween's";
    EXPECT_EQ(go->transform().localScale, (Vec3{5, 5, 1}));
    Engine::Advance(0.5, 0.01);
    EXPECT_FLOAT_EQ(last, 1.f);
    EXPECT_EQ(oldCalls, seenBefore) << "an ended tween's callbacks never run again";
    EXPECT_EQ(Tweens::Kill("old"), 0);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    int completes = 0;
    // The loop count is in single plays: one out and one back, 1 s in all. OnComplete belongs to
    // the whole run, so it fires once and not after each play.
    Tweens::MoveLocal(go, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completes;
    });
    Engine::Advance(0.5, 0.01);
    EXPECT_NEAR(go->transform().localPosition.x, 1.f, 0.03f);
    Engine::Advance(0.25, 0.01);
    EXPECT_NEAR(go->transform().localPosition.x, 0.5f, 0.03f);
    Engine::Advance(0.3, 0.01);
    EXPECT_FLOAT_EQ(go->transform().localPosition.x, 0.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, InfiniteLoopKeepsRunning) {
    Tweens::MoveLocal(go, {0, 0.2f, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // Ten plays' worth of time, so a loop count of -1 can't be passing as a finite number.
    Engine::Advance(10.0, 0.05);
    EXPECT_TRUE(Tweens::IsTweening(go));
}

TEST_F(TweenTest, LoopsForAWhileRestWhereTheyStarted) {
    // Seconds become a whole number of plays. 4 s of 0.5 s plays is 8; 4 s of 0.8 s is 5, raised
    // to 6 and so 4.8 s; 1 s of a 2 s yoyo still takes 2 plays, 4 s; 4 s of 1.5 s restarts is 2
    // plays, 3 s.
    struct Case {
        const char* name;
        float duration, seconds;
        LoopType type;
        double runsUntil;  // the last play ends here
    } cases[] = {
        {"yoyo, whole number of plays", 0.5f, 4.f, LoopType::Yoyo, 4.0},
        {"yoyo, odd count made even", 0.8f, 4.f, LoopType::Yoyo, 4.8},  // 5 plays would end away
        {"yoyo, shorter than one play", 2.f, 1.f, LoopType::Yoyo, 4.0},
        {"restart, a turning glow", 1.5f, 4.f, LoopType::Restart, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go->transform().localPosition = {};
        Tweens::MoveLocal(go, {1, 0, 0}, c.duration).SetEase(Ease::Linear).SetLoopsFor(c.seconds, c.type);
        // Checking 0.1 s before and 0.1 s after the expected end pins the number of plays, as one
        // play more or less would miss this window.
        Engine::Advance(c.runsUntil - 0.1, 0.01);
        EXPECT_TRUE(Tweens::IsTweening(go));
        Engine::Advance(0.2, 0.01);
        EXPECT_FALSE(Tweens::IsTweening(go)) << "it comes to rest";
        // A yoyo rests at its start; a restarting loop at its end (a full turn looks like the start).
        EXPECT_FLOAT_EQ(go->transform().localPosition.x, c.type == LoopType::Yoyo ? 0.f : 1.f);
    }
}

TEST_F(TweenTest, PunchAndShakeSettleOnTheStartValue) {
    go->transform().localScale = {1, 1, 1};
    Tweens::PunchScale(go, {0.3f, 0.3f, 0}, 0.4f);
    Tweens::ShakePosition(go, 0.4f, 0.5f);
    Engine::Advance(0.1, 0.01);
    EXPECT_NE(go->transform().localScale, (Vec3{1, 1, 1}));
    Engine::Advance(0.4, 0.01);
    // These compare exactly, without a tolerance, so not even a tiny rest of the punch or shake
    // may remain in the transform.
    EXPECT_EQ(go->transform().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(go->transform().localPosition, (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, PathVisitsEveryPoint) {
    std::vector<Vec3> seen;
    Tweens::MovePath(go, {{1, 0, 0}, {1, 1, 0}}, 1.0f).OnUpdate([&] { seen.push_back(go->transform().position()); });
    Engine::Advance(1.1, 0.01);
    EXPECT_EQ(go->transform().position(), (Vec3{1, 1, 0}));
    bool passedCorner = false;
    // The path is 2 units long and takes 1 s, so a 0.01 s frame covers 0.02 units on average.
    // Longer frames could step over the corner without a sample near it.
    for (auto p : seen) passedCorner |= (std::fabs(p.x - 1) < 0.02f && std::fabs(p.y) < 0.02f);
    EXPECT_TRUE(passedCorner);
}

TEST_F(TweenTest, DelayedCallAndOwnerDeath) {
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { ++calls; });
    // Same delay and same callback, but with an owner as the last argument. Only the call without
    // an owner may still count after the destroy.
    Tweens::DelayedCall(
        0.3f, [&] { ++calls; }, go);
    Object::Destroy(go);
    Engine::Advance(0.5);
    EXPECT_EQ(calls, 1) << "the owned call dies with its owner";
}

// However the time is cut into frames, a tween starts and ends in the first frame that reaches
// its moment, counted in whole microseconds from the frame it was made in.
TEST_F(TweenTest, StartsAndEndsInTheFirstFrameThatReachesTheirMoment) {
    struct Case {
        float delay, duration;
        int loops;
        uint32_t seed;  // uneven frames of 1 µs to 40 ms, from a fixed sequence
    } cases[] = {
        {0, 0.3f, 1, 1}, {0.1f, 0.2f, 1, 2},  {0.05f, 0.35f, 2, 3},
        {0, 0.7f, 1, 4}, {0.25f, 0.1f, 3, 5}, {0, 1.1f, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Engine::Reset();
        GameObject* mover = GameObject::Create("Mover");
        int64_t madeAt = Time::microseconds(), startedAt = -1, endedAt = -1;
        Tweens::MoveLocal(mover, {1, 0, 0}, c.duration)
            .SetDelay(c.delay)
            .SetLoops(c.loops)
            .OnStart([&] { startedAt = Time::microseconds(); })
            .OnComplete([&] { endedAt = Time::microseconds(); });
        int64_t startDue = madeAt + Time::ToMicroseconds(c.delay);
        // A play is rounded to microseconds first and then multiplied, so rounding adds up per
        // loop.
        int64_t endDue = startDue + Time::ToMicroseconds(c.duration) * c.loops;
        int64_t firstAtStart = -1, firstAtEnd = -1;
        uint32_t x = c.seed;
        // The extra 100 ms bounds the loop, so a tween that never completes fails the checks below
        // and doesn't hang the test.
        while (endedAt < 0 && Time::microseconds() < endDue + 100000) {
            x = x * 1664525u + 1013904223u;
            // A frame is 1 to 40000 µs. The multiplier and increment above are both odd, so the
            // lowest bit of x flips every round, and every other frame is cut to land exactly on a
            // due moment inside it.
            int64_t now = Time::microseconds(), dt = 1 + (x >> 8) % 40000;
            // As a jumping clock does: straight onto the moment when one falls inside the frame.
            for (int64_t due : {startDue, endDue})
                if (now < due && now + dt > due && x % 2) dt = due - now;
            Engine::Tick(static_cast<double>(dt) / 1e6);
            // Read back from the engine, so the expected frame follows its own rounding of the
            // step.
            now = Time::microseconds();
            // Made this frame: first stepped by the next one.
            if (firstAtStart < 0 && now >= startDue && now > madeAt) firstAtStart = now;
            if (firstAtEnd < 0 && now >= endDue) firstAtEnd = now;
        }
        EXPECT_EQ(startedAt, firstAtStart);
        EXPECT_EQ(endedAt, firstAtEnd);
        EXPECT_FLOAT_EQ(mover->transform().localPosition.x, 1.f);
    }
}

TEST(Easing, EndpointsAreExact) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InBack, Ease::OutBack,
                   Ease::InOutBack, Ease::OutElastic, Ease::OutBounce, Ease::InOutSine, Ease::OutExpo}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    // Values between the ends may leave the range 0 to 1, so clamping the result of Evaluate would
    // break such curves.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots";
    EXPECT_EQ(EaseFromName("InOutBack"), Ease::InOutBack);
}

}  // namespace
}  // namespace pondara
