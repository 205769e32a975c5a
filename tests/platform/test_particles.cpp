/*
 * Runs particle effects, the particle simulation, auto tweens and a wiggle animation through
 * simulated time, then compares the component state left behind with worked-out values or with a
 * second object built the same way. Time passes when a test calls Engine::Tick for one frame or
 * Engine::Advance for a span of seconds, so results do not depend on the wall clock. The engine,
 * effect pools, template and sprite caches, resource root and effect random are shared by the
 * whole process, so the fixture sets them up around each test. Helpers that replay a scene reset
 * the engine and seed the effect random again first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <map>

#include "platform/auto_tween.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/register.h"
#include "platform/resources.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/test_layers.h"
#include "platform/tween.h"

namespace pondara {
namespace {

// One frame at 60 per second. The expected counts and frame limits below are built on it: 0.5 s is
// 30 frames, so an emitter at rate 60 makes about 30 particles in that time.
constexpr double kFrame = 1.0 / 60;
const std::string kBurst = "Effects/Test Burst";
const std::string kFountain = "Effects/Test Fountain";

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What a previous test left in the process must be gone before this one creates objects;
        // component types and layers are registered again after the reset, since templates name
        // them by text.
        Engine::Reset();
        RegisterPlatform();
        TestLayers::Register();
        Effects::ClearPools();
        // A fixed seed gives the same spread of particles on each run, so a failure can be
        // repeated.
        Effects::SeedRandom(1234);
        oldRoot_ = Resources::Root();
        // The old root is saved first because TearDown has to put it back. The caches are cleared
        // after the switch, so that templates and sprites come from the fixture folder and not
        // from an earlier root.
        Resources::SetRoot(std::string(PONDARA_TEST_FIXTURES) + "/art");
        Templates::ClearCache();
        Sprites::ClearCache();
    }
    void TearDown() override {
        // Objects are dropped first, while the render target and sprites they may refer to still
        // exist.
        Engine::Reset();
        Graphics::DestroyTarget();
        Sprites::ClearCache();
        Resources::SetRoot(oldRoot_);
    }
    std::string oldRoot_;
};

// Follows one pooled object through its whole round: spawn, burst, return to the pool and reuse.
// Reuse is proven by comparing addresses, and the two counts show that an instance is either
// active or pooled.
TEST_F(EffectsTest, FinishedEffectsGoBackToThePoolAndAreReused) {
    GameObject* first = Effects::Spawn(kBurst, {1, 2, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Test Burst(Clone)");
    EXPECT_EQ(Effects::ActiveCount(kBurst), 1);
    auto* ps = first->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    Engine::Tick(kFrame);
    EXPECT_EQ(ps->particleCount(), 5);
    // The particles are one frame old, so being within 0.1 of the spawn point shows that they
    // started there and not at the origin. The same check after the reuse catches an emitter still
    // using its old place.
    for (const auto& p : ps->particles()) EXPECT_LT(Vec2::Distance(p.position, {1, 2}), 0.1f);

    // Its auto tween asks to destroy it, but a pooled effect only goes back to the pool.
    Engine::Advance(0.8);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Effects::PooledCount(kBurst), 1);
    EXPECT_EQ(Effects::ActiveCount(kBurst), 0);
    // A Ref turns false when its object is destroyed. The extra frame gives a destroy that is
    // still waiting the chance to happen before the Ref is tested.
    Ref<GameObject> firstRef(first);
    Engine::Tick(kFrame);
    EXPECT_TRUE(firstRef);

    // The next spawn is the same object, restarted at the new place with its template's scale.
    GameObject* second = Effects::Spawn(kBurst, {-3, 0, 0});
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_FLOAT_EQ(second->transform().localScale.x, 0.5f);  // AutoTween starts again
    EXPECT_EQ(Effects::PooledCount(kBurst), 0);
    Engine::Tick(kFrame);
    EXPECT_EQ(ps->particleCount(), 5);
    for (const auto& p : ps->particles()) EXPECT_LT(Vec2::Distance(p.position, {-3, 0}), 0.1f);

    // Two at once need two objects.
    GameObject* third = Effects::Spawn(kBurst, {0, 0, 0});
    EXPECT_NE(third, second);
    EXPECT_EQ(Effects::ActiveCount(kBurst), 2);
    // One second is enough for both bursts to end (0.8 s was enough above), so both instances are
    // back and the pool has grown from one object to two.
    Engine::Advance(1.0);
    EXPECT_EQ(Effects::PooledCount(kBurst), 2);
}

TEST_F(EffectsTest, ALifetimeEndsEvenAnEndlessEffect) {
    // The last argument is a lifetime in seconds. The checks lie on both sides of it: still active
    // at 0.4 s, back in the pool at 0.6 s.
    GameObject* f = Effects::Spawn(kFountain, {0, 0, 0}, nullptr, 0.5f);
    ASSERT_NE(f, nullptr);
    Engine::Advance(0.4);
    EXPECT_TRUE(f->activeSelf());
    EXPECT_GT(f->GetComponent<ParticleSystem>()->particleCount(), 0);
    Engine::Advance(0.2);
    EXPECT_FALSE(f->activeSelf());
    EXPECT_EQ(Effects::PooledCount(kFountain), 1);
    // Without a lifetime the looping fountain keeps going.
    GameObject* g = Effects::Spawn(kFountain, {0, 0, 0});
    // This spawn takes the instance that the first one gave back, so three seconds of play also
    // show that the earlier 0.5 s lifetime does not stick to the reused object.
    Engine::Advance(3.0);
    EXPECT_TRUE(g->activeSelf());
    Effects::Despawn(g);
    EXPECT_FALSE(g->activeSelf());
    // One and not two: the second spawn took the pooled object out, and Despawn puts that same
    // object back.
    EXPECT_EQ(Effects::PooledCount(kFountain), 1);
}

// An idle instance stays a child of the parent it was spawned under, so destroying that parent
// destroys it too. The pool must then stop counting it and build a new one, instead of handing out
// an object that is gone.
TEST_F(EffectsTest, PooledInstancesDestroyedWithTheirParentAreReplaced) {
    GameObject* board = GameObject::Create("Board");
    GameObject* e = Effects::Spawn(kBurst, {0, 0, 0}, &board->transform());
    ASSERT_EQ(e->parentObject(), board);
    Engine::Advance(1.0);
    ASSERT_EQ(Effects::PooledCount(kBurst), 1);
    Object::Destroy(board);
    // Destroy takes effect by the end of this frame; the pool is counted after it, when the
    // instance has gone down with the board.
    Engine::Tick(kFrame);
    EXPECT_EQ(Effects::PooledCount(kBurst), 0);
    GameObject* fresh = Effects::Spawn(kBurst, {0, 0, 0});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(fresh->parentObject(), nullptr);
}

TEST_F(EffectsTest, MissingEffectTemplateGivesNull) {
    // Lines logged earlier are dropped first, so the one found below must come from this Spawn.
    Debug::ClearLines();
    EXPECT_EQ(Effects::Spawn("Effects/No Such Thing", {0, 0, 0}), nullptr);
    EXPECT_TRUE(Debug::HasLine("Effects/No Such Thing"));
}

// Replays the burst from a clean engine with the given seed and returns its particles after 0.2 s.
// The list is returned by value, so it outlives the next call's Engine::Reset, which clears away
// the emitter it came from. It needs the fixture's resource root to find the template.
std::vector<ParticleSystem::Particle> RunOnce(uint64_t seed) {
    Engine::Reset();
    Effects::SeedRandom(seed);
    GameObject* e = Effects::Spawn(kBurst, {0, 0, 0});
    Engine::Advance(0.2);
    return e->GetComponent<ParticleSystem>()->particles();
}

TEST_F(EffectsTest, ParticlesAreRepeatableAndNeverDrawFromTheGameRandom) {
    Random::InitState(99);
    // The count of numbers drawn from the game's random is taken before three effects are spawned
    // and must be the same afterwards. A single draw by an effect would shift what the game itself
    // gets next.
    uint64_t gameDraws = Random::Current().draws();
    auto a = RunOnce(7), b = RunOnce(7), c = RunOnce(8);
    EXPECT_EQ(Random::Current().draws(), gameDraws);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    bool differs = false;
    // Positions and lives are compared exactly, without a tolerance: the same seed must lead
    // through the same arithmetic. For the other seed it is enough that one particle ended up
    // elsewhere.
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].life, b[i].life);
        differs = differs || !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST_F(EffectsTest, ParticleMotionFollowsItsSettings) {
    GameObject* go = GameObject::Create("Emitter");
    go->transform().localPosition = {2, 1, 0};
    auto* ps = go->AddComponent<ParticleSystem>();
    // Ranges with equal ends, such as [2, 2] for speed, leave nothing to chance, so all 20
    // particles must follow one formula.
    ps->Load(nlohmann::json::parse(R"({"burst": 20, "duration": 0.1, "lifetime": [1, 1], "speed": [2, 2],
        "angle": [90, 90], "size": [0.2, 0.2], "endSize": 0.0, "gravity": 3,
        "colorStart": [1, 0, 0, 1], "colorEnd": [1, 0, 0, 0], "layer": "Item", "order": 4})"));
    EXPECT_EQ(ps->layer, TestLayers::Item);
    ps->Play();
    Engine::Tick(kFrame);
    ASSERT_EQ(ps->particleCount(), 20);
    Engine::Advance(0.5);
    // Straight up at 2 units/s, accelerating upwards at 3 units/s²: y ≈ 1 + 2t + 1.5t².
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(p.position.x, 2.f, 1e-3f);
        // At age 0.5 the formula gives 1 + 1 + 0.375 = 2.375. The tolerance leaves room for moving
        // in frame-sized steps instead of along the exact curve.
        EXPECT_NEAR(p.position.y, 1.f + 2 * p.age + 1.5f * p.age * p.age, 0.06f);
        EXPECT_GT(p.velocity.y, 2.f);
    }
    // After about 0.52 s the 0.1 s of emission is over but the particles, which live 1 s, are not:
    // an emitter counts as alive while either lasts. Another 0.6 s takes them past their life and
    // it is done.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());
    Engine::Advance(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());

    // A continuous emitter gives rate × time particles.
    ps->Load(nlohmann::json::parse(R"({"burst": 0, "rate": 30, "duration": 1, "lifetime": [5, 5]})"));
    ps->Play();
    Engine::Advance(1.0);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    Engine::Advance(0.5);
    EXPECT_NEAR(ps->particleCount(), 30, 1);  // duration over: no more
    // Sets both ends of the lifetime range, so the particles that follow would all live exactly 2
    // s.
    ps->SetStartLifetime(2.f);
    EXPECT_FLOAT_EQ(ps->lifetime.x, 2.f);
    EXPECT_FLOAT_EQ(ps->lifetime.y, 2.f);
}

TEST_F(EffectsTest, AnEmitterIsSimulatedOnceAFrameWhateverItsSwitchingAndSoIsACopyOfIt) {
    const auto settings = nlohmann::json::parse(R"({"burst": 0, "rate": 60, "duration": 1, "lifetime": [5, 5]})");
    // Both emitters share the same settings and begin in the same frame, so their counts can be
    // compared directly.
    auto make = [&](const char* name) {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->Load(settings);
        ps->Play();
        return ps;
    };
    ParticleSystem* steady = make("Steady");
    ParticleSystem* switched = make("Switched");
    // Off and on again within one frame, twice: it starts over once and stays listed once.
    for (int k = 0; k < 2; ++k) {
        switched->SetEnabled(false);
        switched->SetEnabled(true);
    }
    // Playing an emitter that already plays must not add it to the simulation a second time
    // either. Stepped twice a frame, it would hold about 60 particles after 0.5 s instead of 30.
    steady->Play();
    Engine::Advance(0.5, kFrame);
    EXPECT_NEAR(steady->particleCount(), 30, 1);
    EXPECT_EQ(switched->particleCount(), steady->particleCount());

    // A copy of a playing emitter is an emitter of its own: it goes on where the original was.
    auto* copy = static_cast<ParticleSystem*>(GameObject::Create("Copy")->AddComponentCopy(*steady));
    ASSERT_NE(copy, nullptr);
    int copied = copy->particleCount();
    Engine::Advance(0.25, kFrame);
    EXPECT_GT(copy->particleCount(), copied) << "the copy emits";
    EXPECT_NEAR(steady->particleCount(), 45, 1) << "the original is not simulated twice";
    // Emission ends after 1 s and the last particle 5 s later, so both emitters are finished well
    // within these 10 s.
    Engine::Advance(10.0, kFrame);
    EXPECT_FALSE(copy->isAlive());
    EXPECT_FALSE(steady->isAlive());
}

TEST_F(EffectsTest, ParticlesWithAStepRateMoveLessOftenButAsFarAndAsMany) {
    const char* settings = R"({"burst": 1, "rate": 30, "duration": 2, "lifetime": [5, 5], "speed": [2, 2],
        "angle": [90, 90], "size": [0.1, 0.1]})";
    // The expected moves follow from 60 frames in the second watched. At 20 steps a second a
    // particle moves on every third frame, about 20 times; at 30 on every second frame; a step
    // rate of 0 moves it on each frame. The margin of one allows for where the first step falls.
    struct Case {
        float stepRate;
        int minMoves, maxMoves;  // frames of a second (60) in which the first particle moved
    } cases[] = {{0, 59, 60}, {20, 19, 21}, {30, 29, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepRate);
        GameObject* go = GameObject::Create("Emitter");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Load(nlohmann::json::parse(settings));
        ps->stepRate = c.stepRate;
        ps->Play();
        // With a step rate the first step may come some frames after Play: at 20 a second, steps
        // are three frames apart. Four tries are enough for the slowest case.
        for (int k = 0; k < 4 && ps->particleCount() == 0; ++k) Engine::Tick(kFrame);
        ASSERT_GE(ps->particleCount(), 1);
        int moves = 0;
        for (int frame = 0; frame < 60; ++frame) {
            // The first entry stays the same particle throughout, since with a 5 s life none dies
            // and leaves the list. A frame without a step must leave its position exactly as it
            // was, so comparing floats for inequality is right here.
            float before = ps->particles()[0].position.y;
            Engine::Tick(kFrame);
            moves += ps->particles()[0].position.y != before;
        }
        EXPECT_GE(moves, c.minMoves);
        EXPECT_LE(moves, c.maxMoves);
        // Each step covers the time since the last: positions follow the particles' ages.
        for (const auto& p : ps->particles()) EXPECT_NEAR(p.position.y, 2 * p.age, 1e-3f);
        // One particle from the burst plus 30 from a second at rate 30. Emission must not slow
        // down with the step rate.
        EXPECT_NEAR(ps->particleCount(), 1 + 30, 2) << "the emission rate does not change";
        GameObject::Destroy(go);
        // Lets the destroyed emitter go before the next case starts.
        Engine::Tick(kFrame);
    }
}

// Two emitters with the same seed and settings, stepped by the same uneven frames: one is read
// after every frame, the other only now and then. What the second shows when read, and whether
// it is alive at every frame, is what the first showed, to the last bit.
TEST_F(EffectsTest, ParticlesReadNowAndThenEqualParticlesReadEveryFrame) {
    // The cases differ in what can go wrong when work is put off: deaths at mixed ages, disc
    // starts, looping, coarse steps, or a full list. In the crowded one, 60 a second living 0.4 s
    // would want 24 in flight where 8 are allowed, so which ones get in depends on the exact frame
    // at which others die.
    struct Case {
        const char* name;
        const char* settings;
        int readEvery;  // frames between looks at the lazy one (0: only at the end)
    } cases[] = {
        {"burst under gravity", R"({"burst": 12, "duration": 0.1, "lifetime": [0.3, 0.9], "speed": [1, 3],
            "gravity": -4, "spin": [-90, 90]})",
         0},
        {"steady stream", R"({"burst": 2, "rate": 45, "duration": 0.8, "lifetime": [0.2, 0.5],
            "speed": [1, 2], "radius": 0.3})",
         7},
        {"endless loop", R"({"burst": 3, "rate": 20, "duration": 0.5, "loop": true, "lifetime": [0.3, 0.6]})", 13},
        {"slow steps", R"({"burst": 4, "rate": 10, "duration": 1, "lifetime": [0.5, 0.8], "stepRate": 20,
            "gravity": 1})",
         5},
        {"crowded", R"({"burst": 6, "rate": 60, "duration": 1, "lifetime": [0.4, 0.4], "maxParticles": 8})", 3},
        // Settings changed while particles fly: those born before keep what they were born with.
        {"retuned in flight", R"({"burst": 5, "rate": 30, "duration": 2, "lifetime": [0.6, 1.2], "radius": 0.2})", 11},
        // Emitted by hand twice in a frame with other settings in between; the one read every frame
        // draws the first emission before the change.
        {"retuned between emissions", R"({"burst": 2, "rate": 0, "duration": 3, "lifetime": [2, 3]})", 1},
    };
    // The list runs from 4 ms to a quarter of a second and adds up to about 0.49 s, so 160 frames
    // ask for about 9.7 s. That is longer than the duration and lives of the cases that neither
    // loop nor emit by hand, so their end is covered too.
    const double frames[] = {1.0 / 60, 1.0 / 60, 0.1, 0.004, 1.0 / 30, 0.25, 1.0 / 60, 0.05};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // The seed is set again for each emitter, so both start from the same random state. From
        // then on they emit in turn and must still match, so neither may use up numbers the other
        // needs.
        auto make = [&](Vec3 at) {
            Effects::SeedRandom(77);
            GameObject* go = GameObject::Create("Emitter");
            go->transform().localPosition = at;
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->Load(nlohmann::json::parse(c.settings));
            ps->Play();
            return ps;
        };
        ParticleSystem* every = make({1, 2, 0});
        ParticleSystem* lazy = make({1, 2, 0});
        // Guards against a test that passes by comparing empty lists all the way.
        bool sawParticles = false;
        for (int frame = 0; frame < 160; ++frame) {
            // The emitters move: particles start wherever their emitter was when they left it.
            Vec3 at{1 + 0.01f * static_cast<float>(frame), 2, 0};
            every->transform().localPosition = at;
            lazy->transform().localPosition = at;
            // The lazy emitter of this case was last read at frame 33 and is next read at 44. The
            // change therefore lands while it may still owe the movement of several frames, which
            // must be worked out with the values the particles were born with.
            if (frame == 40 && std::string(c.name) == "retuned in flight")
                for (ParticleSystem* ps : {every, lazy}) {
                    ps->angle = {10, 20};
                    ps->speed = {4, 5};
                    ps->size = {0.5f, 0.6f};
                    ps->rotation = {30, 40};
                    ps->spin = {100, 200};
                    ps->radius = 1.f;
                }
            // Happens at frames 10, 30, 50 and so on up to 150. At frame 10 the angle becomes 10
            // to 20, the speed 1.2 to 2.2 and the radius 0.5; at frame 30 the radius goes back to
            // 0. Starting on a disc and starting at a point thus take turns.
            if (frame % 20 == 10 && std::string(c.name) == "retuned between emissions")
                for (ParticleSystem* ps : {every, lazy}) {
                    // These three still use the settings left by the previous round, the four
                    // emitted below use the new ones, and both groups fall in the same frame.
                    ps->Emit(3);
                    if (ps == every) ps->particles();
                    float k = static_cast<float>(frame);
                    ps->angle = {k, k + 10};
                    ps->speed = {1 + k / 50, 2 + k / 50};
                    ps->radius = frame % 40 == 10 ? 0.5f : 0.f;
                    ps->Emit(4);
                }
            Engine::Tick(frames[frame % std::size(frames)]);
            const auto& seen = every->particles();
            sawParticles = sawParticles || !seen.empty();
            // Asked before the lazy emitter is read in this frame: it has to know when its last
            // particle dies without anyone having looked at its particles.
            ASSERT_EQ(lazy->isAlive(), every->isAlive()) << "frame " << frame;
            // With readEvery 7 the lazy emitter is read at frames 0, 7, 14 and so on, and at the
            // last frame; with 0 it is read at frame 159 and at no other.
            bool look = frame == 159 || (c.readEvery > 0 && frame % c.readEvery == 0);
            if (!look) continue;
            // The two references point into different emitters, so reading this one leaves the
            // list read above as it was.
            const auto& got = lazy->particles();
            ASSERT_EQ(got.size(), seen.size()) << "frame " << frame;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].position, seen[i].position) << "frame " << frame << " particle " << i;
                EXPECT_EQ(got[i].velocity, seen[i].velocity);
                EXPECT_EQ(got[i].age, seen[i].age);
                EXPECT_EQ(got[i].rotation, seen[i].rotation);
                EXPECT_EQ(got[i].life, seen[i].life);
                EXPECT_EQ(got[i].startSize, seen[i].startSize);
                EXPECT_EQ(got[i].spin, seen[i].spin);
            }
        }
        EXPECT_TRUE(sawParticles);
    }
}

// A burst is made in one go when it fits under the limit; it must be the very particles that
// emitting them one by one makes, and live exactly as long.
TEST_F(EffectsTest, ABurstInOneGoEqualsItsParticlesEmittedOneByOne) {
    // The counts are chosen around the limit: 7 into a limit of 7 just fits, while 8 into 5 does
    // not and has to drop the same particles either way. The last case emits on top of a burst
    // that has flown four frames unread.
    struct Case {
        const char* name;
        const char* settings;
        int count;
        int framesBefore;  // simulated (and not looked at) before the emission
    } cases[] = {
        {"under the limit", R"({"rate": 0, "duration": 5, "lifetime": [0.2, 0.9], "speed": [1, 3]})", 9, 0},
        {"on a disc", R"({"rate": 0, "duration": 5, "lifetime": [0.3, 0.6], "radius": 0.4, "spin": [-9, 9]})", 6, 0},
        {"exactly the limit", R"({"rate": 0, "duration": 5, "lifetime": [0.3, 0.8], "maxParticles": 7})", 7, 0},
        {"over the limit", R"({"rate": 0, "duration": 5, "lifetime": [0.3, 0.8], "maxParticles": 5})", 8, 0},
        {"after others flew", R"({"burst": 3, "rate": 0, "duration": 5, "lifetime": [0.1, 1.5]})", 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // Seeding before each emitter gives both the same random state, so the particle at a given
        // place in the list must have drawn the same values in both.
        auto make = [&] {
            Effects::SeedRandom(91);
            GameObject* go = GameObject::Create("Emitter");
            go->transform().localPosition = {3, -1, 0};
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->Load(nlohmann::json::parse(c.settings));
            ps->Play();
            return ps;
        };
        ParticleSystem* whole = make();
        ParticleSystem* single = make();
        for (int f = 0; f < c.framesBefore; ++f) Engine::Tick(kFrame);
        whole->Emit(c.count);
        for (int i = 0; i < c.count; ++i) single->Emit(1);
        bool died = false;
        for (int frame = 0; frame < 120; ++frame) {
            ASSERT_EQ(whole->isAlive(), single->isAlive()) << "frame " << frame;
            // Particles are read on one frame in nine, and once more when the emitter is done. In
            // the frames between, whether it lives has to come out right without a look.
            if (frame % 9 == 0 || !whole->isAlive()) {
                const auto& got = whole->particles();
                const auto& want = single->particles();
                ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
                for (size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(got[i].position, want[i].position) << "frame " << frame << " particle " << i;
                    EXPECT_EQ(got[i].velocity, want[i].velocity);
                    EXPECT_EQ(got[i].life, want[i].life);
                    EXPECT_EQ(got[i].startSize, want[i].startSize);
                    EXPECT_EQ(got[i].rotation, want[i].rotation);
                }
            }
            // Without this the 5 s duration would keep both emitters alive beyond the 120 frames
            // (2 s) of the loop. Once stopped, their remaining particles decide, and the longest
            // possible life here is 1.5 s.
            whole->Stop();
            single->Stop();
            if (!whole->isAlive()) {
                died = true;
                break;
            }
            Engine::Tick(kFrame);
        }
        // Shows that the loop ended by the particles dying and not by running out of frames.
        EXPECT_TRUE(died);
    }
}

// A pooled effect goes back to its pool when its last particle dies, whether or not anything
// looked at the particles on the way.
TEST_F(EffectsTest, APooledEffectReturnsAtTheSameFrameWhetherItsParticlesAreReadOrNot) {
    // Returns the number of the frame after which the effect was back in its pool, or -1 if it
    // could not be spawned or did not return within 599 frames. The argument decides whether the
    // particles are read on the way.
    auto framesUntilPooled = [](bool read) {
        Engine::Reset();
        Effects::SeedRandom(5);
        GameObject* go = Effects::Spawn(kBurst, {0, 0, 0});
        auto* ps = go ? go->GetComponent<ParticleSystem>() : nullptr;
        if (!ps) return -1;
        ps->Load(nlohmann::json::parse(R"({"lifetime": [0.5, 1.4]})"));  // outlives the auto tween
        for (int frame = 1; frame < 600; ++frame) {
            // Every third frame is long, so three frames take about 0.103 s. The auto tween's 0.3
            // s are over by frame 9, while a particle living the full 1.4 s lasts until about
            // frame 41.
            Engine::Tick(frame % 3 ? 1.0 / 60 : 0.07);
            if (Effects::PooledCount(kBurst) == 1) return frame;
            if (read) (void)ps->particles();
        }
        return -1;
    };
    int unread = framesUntilPooled(false);
    // Frame 30 is about 1.03 s in. A result of -1 fails here as well, so the equality below cannot
    // pass on two runs that both came to nothing.
    EXPECT_GT(unread, 30) << "the particles, not the 0.3 s auto tween, decide";
    EXPECT_EQ(unread, framesUntilPooled(true));
}

// The pool remembers which emitter kept an effect playing; once that one no longer counts (hidden,
// moved out of the effect, destroyed) the effect must end just when the rest of it is done.
TEST_F(EffectsTest, AnEffectEndsWhenWhatKeptItPlayingNoLongerCounts) {
    const std::string pair = "Effects/Test Pair";
    // Builds an effect from two emitters, the long-lived one as child 0 and the short-lived one
    // after it. It is registered once, ahead of the loop, and each case spawns it again after
    // Engine::Reset.
    Templates::Register(pair, [](GameObject& root) {
        for (const char* settings : {R"({"burst": 3, "duration": 0.05, "lifetime": [1.2, 1.2]})",
                                     R"({"burst": 3, "duration": 0.05, "lifetime": [0.3, 0.3]})"}) {
            GameObject* child = GameObject::Create("Emitter", &root.transform());
            child->AddComponent<ParticleSystem>()->Load(nlohmann::json::parse(settings));
        }
    });
    // Each change but the last takes the long emitter out of account in a different way. The
    // lambdas capture nothing, which is what lets them be stored as plain function pointers.
    struct Case {
        const char* what;
        void (*change)(GameObject& longOne);
    } cases[] = {
        {"stopped", [](GameObject& o) { o.GetComponent<ParticleSystem>()->Stop(true); }},
        {"hidden", [](GameObject& o) { o.SetActive(false); }},
        {"moved out", [](GameObject& o) { o.transform().SetParent(nullptr); }},
        {"destroyed", [](GameObject& o) { Object::Destroy(o.GetComponent<ParticleSystem>()); }},
        {"left alone", [](GameObject&) {}},
    };
    // Holds the frame at which each case was pooled. A case that does not return within the loop
    // gets no entry, and the size check after the loop catches that.
    std::map<std::string, int> pooledAt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        GameObject* e = Effects::Spawn(pair, {0, 0, 0});
        ASSERT_NE(e, nullptr);
        GameObject* longOne = e->transform().GetChild(0)->gameObject();
        for (int frame = 1; frame < 200 && !pooledAt.count(c.what); ++frame) {
            // Five frames (0.083 s) have passed by now: both bursts are out and the pool has had
            // time to settle on the long emitter as the one to wait for.
            if (frame == 6) c.change(*longOne);
            Engine::Tick(kFrame);
            if (Effects::PooledCount(pair) == 1) pooledAt[c.what] = frame;
        }
    }
    ASSERT_EQ(pooledAt.size(), std::size(cases));
    // The short particles live 0.3 s, which is 18 frames, so the limit of 25 leaves a few to
    // spare. The other three ways must then match this frame exactly, not just roughly.
    EXPECT_LT(pooledAt["stopped"], 25) << "the short emitter alone ends it";
    for (const char* what : {"hidden", "moved out", "destroyed"})
        EXPECT_EQ(pooledAt[what], pooledAt["stopped"]) << what;
    // The long particles live 1.2 s, about 72 frames, so this case shows that the early ends above
    // come from the change.
    EXPECT_GT(pooledAt["left alone"], 60) << "the long emitter keeps it playing";
}

TEST_F(EffectsTest, ParticlesDrawAsSpritesOfTheirLayerShrinkingAndFading) {
    ASSERT_TRUE(Graphics::CreateHeadless(720, 1280));
    GameObject* go = GameObject::Create("Emitter");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Load(nlohmann::json::parse(R"({"burst": 3, "lifetime": [1, 1], "speed": [0, 0], "size": [0.5, 0.5],
        "endSize": 0.0, "colorStart": [1, 1, 1, 1], "colorEnd": [1, 1, 1, 0], "spin": [0, 0], "layer": "Effect"})"));
    ps->Play();
    Engine::Tick(kFrame);
    // Together with the tick before it this makes 0.5 s, half of the 1 s life, where size and
    // alpha should both be halfway to zero.
    Engine::Advance(0.5 - kFrame);
    std::vector<Graphics::DrawnItem> list;
    // The draw list covers the whole frame, so it is narrowed to the emitter's layer before
    // counting.
    for (const auto& d : Graphics::LastDrawList())
        if (d.command.layer == TestLayers::Effect) list.push_back(d);
    ASSERT_EQ(list.size(), 3u);
    for (const auto& d : list) {
        EXPECT_NEAR(d.command.screen.w, 25.f, 1.5f);  // half of 0.5 units × 100 px
        EXPECT_NEAR(d.command.tint.a, 0.5f, 0.03f);
        // The emitter sits at x = 0 and its particles have no speed, so they must be centred on
        // the middle of the 720 pixel wide target.
        EXPECT_NEAR(d.command.screen.x + d.command.screen.w / 2, 360.f, 0.5f);
    }
    Graphics::DestroyTarget();
}

TEST_F(EffectsTest, AutoTweenAnimatesScaleAndAlphaThenDestroys) {
    struct Case {
        bool destroyAfter;
        float delay;
    };
    for (const Case& c : {Case{true, 0.f}, Case{false, 0.f}, Case{true, 0.25f}}) {
        Engine::Reset();
        GameObject* go = GameObject::Create("Flash");
        // The object stays inactive until its parts are loaded. Otherwise the tween could start on
        // its defaults before Load gives it the values under test.
        go->SetActive(false);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Solid(Color::White());
        auto* at = go->AddComponent<AutoTween>();
        nlohmann::json p = {
            {"scaleFrom", {0, 0}}, {"scaleTo", {2, 4}}, {"alphaFrom", 1},   {"alphaTo", 0},
            {"duration", 0.5},     {"delay", c.delay},  {"ease", "Linear"}, {"destroyAfter", c.destroyAfter}};
        at->Load(p);
        go->SetActive(true);
        Ref<GameObject> ref(go);
        // The start values are in place right after activation, before a frame has run. In the
        // delayed case as well, the object must not show its normal scale while it waits.
        EXPECT_FLOAT_EQ(go->transform().localScale.x, 0.f);
        EXPECT_FLOAT_EQ(sr->color.a, 1.f);
        // Halfway through the 0.5 s tween once the delay is over. With linear easing that gives a
        // scale of 1 by 2, from 0 towards 2 by 4, and an alpha of 0.5.
        Engine::Advance(c.delay + 0.25);
        EXPECT_NEAR(go->transform().localScale.x, 1.f, 0.05f);
        EXPECT_NEAR(go->transform().localScale.y, 2.f, 0.1f);
        EXPECT_NEAR(sr->color.a, 0.5f, 0.05f);
        EXPECT_FALSE(at->finished());
        // Brings the tween to 0.55 s, just past its end. From here the Ref has to be asked first,
        // because the plain pointers are of no use once the object has destroyed itself.
        Engine::Advance(0.3);
        if (c.destroyAfter) {
            EXPECT_FALSE(ref) << "delay " << c.delay;
        } else {
            ASSERT_TRUE(ref);
            EXPECT_TRUE(at->finished());
            EXPECT_FLOAT_EQ(go->transform().localScale.y, 4.f);
            EXPECT_FLOAT_EQ(sr->color.a, 0.f);
        }
    }
}

TEST_F(EffectsTest, AutoTweenOnlyTouchesWhatItNames) {
    GameObject* go = GameObject::Create("Glow");
    // An unusual scale, so that a tween wrongly writing a default scale would show. The data below
    // names alpha and no scale, and the object must also outlive the tween, since destroyAfter is
    // not set.
    go->transform().localScale = {3, 3, 1};
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Solid(Color::White());
    go->SetActive(false);
    auto* at = go->AddComponent<AutoTween>();
    at->Load(nlohmann::json{{"alphaFrom", 0}, {"alphaTo", 1}, {"duration", 0.2}});
    go->SetActive(true);
    Engine::Advance(0.3);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 3.f);
    EXPECT_FLOAT_EQ(sr->color.a, 1.f);
}

TEST_F(EffectsTest, SkeletonAnimationWigglesAndReturnsToRest) {
    GameObject* go = GameObject::Create("blue");
    // A rest pose other than scale 1 and rotation 0 tells a true return to rest apart from a plain
    // reset to defaults.
    go->transform().localScale = {0.9f, 0.9f, 1};
    go->transform().localRotation = 10;
    auto* anim = go->AddComponent<SkeletonAnimation>();
    EXPECT_EQ(anim->currentAnimation(), "");
    anim->SetAnimation("animation", false);
    EXPECT_EQ(anim->currentAnimation(), "animation");
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        Engine::Tick(kFrame);
        auto& t = go->transform();
        // The wiggle may pass through the rest pose on some frames, so it is enough that scale or
        // rotation left it clearly on one of the 20.
        moved = moved || std::fabs(t.localScale.x - 0.9f) > 0.02f || std::fabs(t.localRotation - 10) > 1;
    }
    EXPECT_TRUE(moved);
    // That makes about 0.53 s since the start, by which time a single play must be over and the
    // pose exactly restored.
    Engine::Advance(0.2);
    EXPECT_EQ(anim->currentAnimation(), "");
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(go->transform().localScale.y, 0.9f);
    EXPECT_FLOAT_EQ(go->transform().localRotation, 10.f);

    // Touched again while playing: starts over from the same rest, not from the squashed pose.
    anim->SetAnimation("animation", false);
    Engine::Advance(0.1);
    // Comes 0.1 s into the first play, when the object may be squashed. Taking the current pose as
    // the new rest would leave it slightly deformed after each touch.
    anim->SetAnimation("animation", false);
    Engine::Advance(0.5);
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 0.9f);

    // Looping keeps going until cleared, which puts it back at once.
    anim->SetAnimation("animation", true);
    // About twice the time a single play was given above, so an animation that did not loop would
    // have ended by now.
    Engine::Advance(1.05);
    EXPECT_EQ(anim->currentAnimation(), "animation");
    anim->ClearAnimation();
    EXPECT_EQ(anim->currentAnimation(), "");
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(go->transform().localRotation, 10.f);
    // A tween left running on the component would move the object again after the pose was put
    // back.
    EXPECT_FALSE(Tweens::IsTweening(anim));
}

TEST_F(EffectsTest, SkeletonAnimationIgnoresUnknownNamesWithOneLine) {
    GameObject* go = GameObject::Create("blue");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    Debug::ClearLines();
    anim->SetAnimation("dance-unknown", false);
    anim->SetAnimation("dance-unknown", false);
    EXPECT_EQ(anim->currentAnimation(), "");
    int lines = 0;
    // Adds one for each log line containing the name. The two identical requests above must
    // produce a single line, so a wrong name asked for again and again does not flood the log.
    for (const auto& l : Debug::Lines()) lines += l.find("dance-unknown") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(EffectsTest, SkeletonAnimationStopsWhenItsObjectIsHidden) {
    GameObject* go = GameObject::Create("blue");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->SetAnimation("animation", true);
    Engine::Advance(0.1);
    go->SetActive(false);
    // Checked without running a frame in between: hiding the object must itself end the loop and
    // restore the pose, or the object would come back squashed when shown again.
    EXPECT_EQ(anim->currentAnimation(), "");
    EXPECT_FLOAT_EQ(go->transform().localScale.x, 1.f);
    EXPECT_FLOAT_EQ(go->transform().localRotation, 0.f);
}

// Later copies of a data template start from the first one's settings instead of reading the
// data again: each part must equal one loaded from the data itself, at once and while it plays,
// whatever the game did to the copies before it.
TEST_F(EffectsTest, EffectPartsCopiedFromATemplateEqualOnesLoadedFromItsData) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pondara-part-copies-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Prefabs");
    // The root is about to move to the new folder, so the image named by one of the cases has to
    // be there too.
    fs::copy_file(fs::path(PONDARA_TEST_FIXTURES) / "art" / "white_square.svg", dir / "white_square.svg");
    Resources::SetRoot(dir.string());
    // Each type appears with its type alone, to cover the defaults, and with settings. Some values
    // are odd on purpose, such as a negative burst, an unknown layer or ease, or text in place of
    // a scale: however Load treats them, a copy must end up the same as a fresh load.
    const std::vector<nlohmann::json> cases = {
        {{"type", "SkeletonAnimation"}},
        {{"type", "SkeletonAnimation"}, {"animation", "animation"}, {"loop", true}, {"duration", 0.3}},
        {{"type", "SkeletonAnimation"}, {"animation", "animation"}, {"duration", -1}},
        {{"type", "ParticleSystem"}},
        {{"type", "ParticleSystem"},
         {"image", "white_square"},
         {"burst", 7},
         {"rate", 20},
         {"duration", 0.5},
         {"loop", true},
         {"lifetime", {0.2, 0.4}},
         {"speed", 3},
         {"angle", {10, 80}},
         {"size", {0.1, 0.3}},
         {"endSize", 0.05},
         {"colorStart", {1, 0, 0, 1}},
         {"colorEnd", {0, 0, 1, 0.5}},
         {"gravity", -2},
         {"rotation", {0, 90}},
         {"spin", {-30, 30}},
         {"radius", 0.2},
         {"layer", "Effect"},
         {"order", 4},
         {"stepRate", 30},
         {"maxParticles", 12}},
        {{"type", "ParticleSystem"}, {"playOnAwake", false}, {"burst", -3}, {"layer", "No such layer"}},
        {{"type", "AutoTween"}},
        {{"type", "AutoTween"},
         {"scaleFrom", {0.5, 0.25}},
         {"alphaTo", 0},
         {"duration", 0.2},
         {"delay", 0.05},
         {"ease", "Linear"},
         {"destroyAfter", true}},
        {{"type", "AutoTween"}, {"scaleTo", "not a scale"}, {"duration", -2}, {"ease", "NoSuchEase"}},
    };
    // Turns an object's parts and pose into one line of text, so a single comparison covers all
    // the listed fields and a failure shows which one differs. Particles are counted and not
    // listed one by one, since their random starts differ from emitter to emitter. A setting added
    // to one of these parts has to be added here to be covered.
    auto describe = [](GameObject* go) {
        if (!go) return std::string("(none)");
        std::string out;
        for (const auto& owned : go->components()) {
            Component* c = owned.get();
            out += Format("[enabled=%d ", c->enabled());
            if (auto* a = ComponentCast<SkeletonAnimation>(c))
                out += Format("skeleton duration=%g playing=%s loop=%d", a->animationDuration,
                              a->currentAnimation().c_str(), a->loop());
            if (auto* p = ComponentCast<ParticleSystem>(c))
                out += Format(
                    "particles sprite=%s burst=%d rate=%g duration=%g loop=%d life=%g,%g speed=%g,%g "
                    "angle=%g,%g size=%g,%g end=%g from=%g,%g,%g,%g to=%g,%g,%g,%g gravity=%g rot=%g,%g "
                    "spin=%g,%g radius=%g layer=%d order=%d onEnable=%d max=%d stepRate=%g emitting=%d "
                    "count=%d",
                    p->sprite ? p->sprite->path.c_str() : "-", p->burst, p->rate, p->duration, p->loop, p->lifetime.x,
                    p->lifetime.y, p->speed.x, p->speed.y, p->angle.x, p->angle.y, p->size.x, p->size.y, p->endSize,
                    p->colorStart.r, p->colorStart.g, p->colorStart.b, p->colorStart.a, p->colorEnd.r, p->colorEnd.g,
                    p->colorEnd.b, p->colorEnd.a, p->gravity, p->rotation.x, p->rotation.y, p->spin.x, p->spin.y,
                    p->radius, static_cast<int>(p->layer.index), p->order, p->playOnEnable, p->maxParticles,
                    p->stepRate, p->isEmitting(), p->particleCount());
            if (auto* t = ComponentCast<AutoTween>(c))
                out += Format(
                    "tween scale=%g,%g>%g,%g alpha=%g>%g duration=%g delay=%g ease=%d destroy=%d "
                    "parts=%d%d finished=%d",
                    t->scaleFrom.x, t->scaleFrom.y, t->scaleTo.x, t->scaleTo.y, t->alphaFrom, t->alphaTo, t->duration,
                    t->delay, static_cast<int>(t->ease), t->destroyAfter, t->animateScale, t->animateAlpha,
                    t->finished());
            out += "]";
        }
        Transform& tr = go->transform();
        return out + Format(" scale=%g,%g rot=%g", tr.localScale.x, tr.localScale.y, tr.localRotation);
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].dump());
        std::string path = "Prefabs/Part" + std::to_string(k);
        // The same part sits on the root and on a child, so copying is tested at both levels. The
        // number in the path gives each case a template of its own.
        nlohmann::json data = {{"components", {cases[k]}},
                               {"children", {{{"name", "inner"}, {"components", {cases[k]}}}}}};
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Instantiate reads it.
        std::ofstream(dir / (path + ".json")) << data.dump();
        for (int copy = 0; copy < 3; ++copy) {
            SCOPED_TRACE("copy " + std::to_string(copy));
            GameObject* reference = GameObject::Create("Reference");
            // Kept inactive while its part is created and loaded, so that the part starts up with
            // the settings already in place.
            reference->SetActive(false);
            Component* loaded = ComponentRegistry::Create(cases[k]["type"].get<std::string>(), *reference);
            ASSERT_NE(loaded, nullptr);
            loaded->Load(cases[k]);
            reference->SetActive(true);
            GameObject* go = Templates::Instantiate(path);
            ASSERT_NE(go, nullptr);
            Transform* inner = go->transform().Find("inner");
            ASSERT_NE(inner, nullptr);
            // Compares at 0, 0.05 and 0.1 s. For the fully set emitter that is before its shortest
            // life of 0.2 s is over, so the particle count does not hang on the random lives
            // drawn.
            for (int frame = 0; frame < 3; ++frame) {
                EXPECT_EQ(describe(go), describe(reference)) << "frame " << frame;
                EXPECT_EQ(describe(inner->gameObject()), describe(reference)) << "frame " << frame;
                Engine::Tick(0.05);
            }
            // What the game does to one copy stays with it.
            Object::Destroy(reference);
            // Changes both parts after they have been compared. If copies shared settings with the
            // template or with each other, the next round would show it, for example as burst=99
            // or duration=9.
            for (GameObject* done : {go, inner->gameObject()}) {
                Component* c = done->components()[0].get();
                if (auto* a = ComponentCast<SkeletonAnimation>(c)) {
                    a->animationDuration = 9;
                    a->SetAnimation("animation", true);
                }
                if (auto* p = ComponentCast<ParticleSystem>(c)) {
                    p->burst = 99;
                    p->SetStartLifetime(5);
                    p->Emit(3);
                }
                if (auto* t = ComponentCast<AutoTween>(c)) {
                    t->duration = 9;
                    t->alphaFrom = 0.5f;
                    t->animateScale = !t->animateScale;
                }
                // Switching off is part of the test as well: the next copy must still come out
                // enabled and playing as its data says.
                c->SetEnabled(false);
            }
            // Runs the changed parts for one frame and lets the destroyed reference go before the
            // next copy is made.
            Engine::Tick(0.05);
        }
    }
    // The root has to leave the temporary folder before that folder is deleted.
    Resources::SetRoot(oldRoot_);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pondara
