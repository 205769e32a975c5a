// Koi on real physics bodies: touches and fountains, wandering, facing, seaweed contact.
#include <gtest/gtest.h>

#include <set>

#include "aquarium/decorations.h"
#include "aquarium/fish_koi.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace pondara {
namespace {

class KoiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Physics2D::SetGravity({0, 0});
        Graphics::SetHeadlessSize(720, 1280);
        Random::InitState(99);
        Engine::Init();  // input and pointer events at frame start
        FishKoiPointMove::isShowEffect = false;
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 8;
        // A fountain template of our own: the shipped one's look does not matter here.
        Templates::Register("Test/VonNuoc", [](GameObject& go) { go.name = "VonNuoc"; });
        fountain = Templates::Load("Test/VonNuoc");
    }
    void TearDown() override { Engine::Reset(); }

    GameObject* Fish(const std::string& name, Vec3 at, std::vector<Vec3> points) {
        GameObject* f = GameObject::Create(name);
        f->SetActive(false);
        f->tag = FishKoiPointMove::kTag;
        f->transform().localPosition = at;
        auto* rb = f->AddComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        auto* c = f->AddComponent<CircleCollider2D>();
        c->radius = 0.3f;
        c->isTrigger = true;
        f->AddComponent<FishKoiMovementAIRigidbody>();
        f->AddComponent<FishKoiSteering>();
        auto* m = f->AddComponent<FishKoiPointMove>();
        m->ObjectVonNuoc = fountain;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* p = GameObject::Create(name + "_p" + std::to_string(i));
            p->transform().localPosition = points[i];
            m->listTarget.emplace_back(p);
        }
        f->SetActive(true);
        return f;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Tick(1 / 60.0);
    }
    static Vec2 Screen(Vec3 world) { return Camera::main()->WorldToScreenPoint(world); }
    static void TapWorld(Vec3 world) {
        Input::PointerDown(Screen(world));
        Frames(1);
        Input::PointerUp(Screen(world));
        Frames(1);
    }
    static int Fountains() {
        int n = 0;
        for (auto* d : GameObject::FindObjectsOfType<DestroyVonNuoc>()) n += d->isDestroyPending() ? 0 : 1;
        return n;
    }

    const Prefab* fountain = nullptr;
};

TEST_F(KoiTest, OneTapCallsEveryFishAndMakesOneFountain) {
    // Both start on a way point, so they "arrive" every other step: a tap must not be lost to
    // the next way point picked.
    GameObject* a = Fish("A", {-3, 3, 0}, {{-3, 4, 0}, {3, 4, 0}});
    GameObject* b = Fish("B", {3, -3, 0}, {{3, -4, 0}, {-3, -4, 0}});
    Frames(5);
    Vec3 tap{1, 1, 0};
    TapWorld(tap);
    Frames(2);
    EXPECT_EQ(Fountains(), 1);
    for (GameObject* f : {a, b}) {
        auto* m = f->GetComponent<FishKoiPointMove>();
        EXPECT_TRUE(m->IsClick) << f->name;
        EXPECT_LE(std::fabs(m->newTarget.x - tap.x), 0.5f + 1e-4f) << f->name;
        EXPECT_LE(std::fabs(m->newTarget.y - tap.y), 0.5f + 1e-4f) << f->name;
        EXPECT_EQ(m->newTarget.z, 0.f);
    }
    // Each aims at its own point near the tap.
    EXPECT_NE(a->GetComponent<FishKoiPointMove>()->newTarget, b->GetComponent<FishKoiPointMove>()->newTarget);
    // The fountain stands where the first fish to handle the touch aimed.
    auto fountains = GameObject::FindObjectsOfType<DestroyVonNuoc>();
    ASSERT_EQ(fountains.size(), 1u);
    Vec3 at = fountains[0]->transform().position();
    EXPECT_LE(std::fabs(at.x - tap.x), 0.5f + 1e-4f);
    EXPECT_LE(std::fabs(at.y - tap.y), 0.5f + 1e-4f);
}

TEST_F(KoiTest, ASecondFountainOnlyAfterATenthOfASecond) {
    Fish("A", {0, 0, 0}, {{0, 4, 0}, {0, -4, 0}});
    Frames(3);
    TapWorld({2, 2, 0});
    // 0.05 s after the first tap: the fish turn, no second fountain.
    Frames(1);
    TapWorld({-2, 2, 0});
    EXPECT_EQ(Fountains(), 1);
    auto* m = GameObject::Find("A")->GetComponent<FishKoiPointMove>();
    EXPECT_LT(m->newTarget.x, -1.4f);
    Engine::Advance(0.2);
    TapWorld({-2, -2, 0});
    Frames(2);
    EXPECT_EQ(Fountains(), 2);
}

TEST_F(KoiTest, TheFountainLivesTenSecondsAndReleasesFishItReaches) {
    GameObject* f = Fish("A", {0, 0, 0}, {{5, 5, 0}, {-5, -5, 0}});
    Frames(3);
    TapWorld({0.2f, 0.2f, 0});  // on the fish: it is inside the fountain at once
    ASSERT_EQ(Fountains(), 1);
    double made = Time::timeAsDouble();
    GameObject* fountainObject = GameObject::FindObjectsOfType<DestroyVonNuoc>()[0]->gameObject();
    ASSERT_TRUE(fountainObject->GetComponent<Collider2D>()->isTrigger);
    Frames(6);
    auto* m = f->GetComponent<FishKoiPointMove>();
    EXPECT_FALSE(m->IsClick) << "reached the fountain: no longer called";
    Engine::Advance(1.0);
    EXPECT_TRUE(m->isMoving);
    EXPECT_EQ(m->newTarget, (Vec3{5, 5, 0})) << "back to wandering";
    Ref<GameObject> ref(fountainObject);
    Engine::Advance(made + 9.9 - Time::timeAsDouble());
    EXPECT_TRUE(ref);
    Engine::Advance(0.4);
    EXPECT_FALSE(ref) << "gone about 10.1 s after it was made";
}

TEST_F(KoiTest, ALostFountainDoesNotBlockLaterOnes) {
    Fish("A", {0, 0, 0}, {{0, 4, 0}, {0, -4, 0}});
    Frames(3);
    TapWorld({2, 2, 0});
    // The scene goes before the fountain let go of the shared flag.
    for (auto* d : GameObject::FindObjectsOfType<DestroyVonNuoc>()) Object::Destroy(d->gameObject());
    Frames(1);
    EXPECT_FALSE(FishKoiPointMove::isShowEffect);
}

TEST_F(KoiTest, WanderingNeverHeadsForTheLastWayPoint) {
    std::vector<Vec3> points = {{-3, 3, 0}, {3, 3, 0}, {0, -3, 0}};
    GameObject* f = Fish("A", {0, 0, 0}, points);
    auto* m = f->GetComponent<FishKoiPointMove>();
    std::set<std::string> sought;
    for (int i = 0; i < 60 * 60; ++i) {
        Frames(1);
        if (m->PostionCurrent) sought.insert(m->PostionCurrent->name);
        ASSERT_NE(m->newTarget, points[2]);
    }
    EXPECT_EQ(sought, (std::set<std::string>{"A_p0", "A_p1"}));
    // A single way point is sought.
    GameObject* lone = Fish("L", {0, 0, 0}, {{2, 2, 0}});
    Frames(3);
    EXPECT_EQ(lone->GetComponent<FishKoiPointMove>()->newTarget, (Vec3{2, 2, 0}));
}

TEST_F(KoiTest, SpeedIsCappedAndAFishAtRestKeepsItsHeading) {
    GameObject* f = Fish("A", {0, 0, 0}, {{5, 5, 0}, {-5, -5, 0}});
    auto* rb = f->GetComponent<Rigidbody2D>();
    auto* steering = f->GetComponent<FishKoiSteering>();
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        ASSERT_LE(rb->velocity().magnitude(), steering->maxVelocity + 1e-4f);
    }
    // At rest: no turn is asked for, whatever the heading.
    f->GetComponent<FishKoiPointMove>()->SetEnabled(false);
    rb->SetVelocity({0, 0});
    Frames(2);
    float heading = rb->rotation();
    steering->velocitySamples.Clear();
    for (int i = 0; i < 10; ++i) {
        steering->LookWhereYoureGoing();
        Frames(1);
    }
    EXPECT_NEAR(rb->rotation(), heading, 1e-3f);
}

TEST_F(KoiTest, FishTurnToFaceWhereTheySwim) {
    GameObject* f = Fish("A", {0, 0, 0}, {{0, 6, 0}, {0, -6, 0}});
    Frames(120);
    auto* rb = f->GetComponent<Rigidbody2D>();
    Vec2 v = rb->velocity();
    float heading = f->transform().rotation() * Mathf::Deg2Rad;
    ASSERT_GT(v.magnitude(), 1.f);
    EXPECT_GT((v.x * std::cos(heading) + v.y * std::sin(heading)) / v.magnitude(), 0.9f);
}

TEST_F(KoiTest, ASwimThroughSeaweedShakesIt) {
    GameObject* weed = GameObject::Create("Rong1");
    weed->tag = ScaleRongReuControl::kTag;
    weed->transform().localPosition = {0, 2, 0};
    auto* box = weed->AddComponent<BoxCollider2D>();
    box->size = {1, 1};
    box->isTrigger = true;
    auto* control = weed->AddComponent<ScaleRongReuControl>();
    control->ValueScaleCurrent = 1;
    control->ValueMaxScale = 0.1f;
    Fish("A", {0, -2, 0}, {{0, 7, 0}, {0, -6, 0}});  // wanders up through the seaweed
    bool shook = false;
    for (int i = 0; i < 120 && !shook; ++i) {
        Frames(1);
        // The trigger's enter and stay arrive in the physics step, before the seaweed's update.
        shook = Tweens::IsTweening(weed);
    }
    EXPECT_TRUE(shook);
    Frames(120);  // out the other side
    EXPECT_FALSE(control->IsRungRongReu);
}

}  // namespace
}  // namespace pondara
