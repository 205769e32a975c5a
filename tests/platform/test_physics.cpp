/*
 * Checks the 2D physics layer from the outside: each test builds objects with colliders and
 * bodies, drives time through Engine::Tick and compares transforms, queries or callbacks with
 * values worked out by hand. The fixture's builders set plain component fields, and Step advances
 * one fixed step and hands back the trigger callbacks logged in it. Those callbacks travel from
 * the engine through TriggerLog into the fixture's events list. Point queries and raycasts are
 * asked directly, often with no step after a change, because they must reflect the current
 * transforms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics2d.h"
#include "platform/register.h"
#include "platform/templates.h"
#include "platform/time.h"

namespace pondara {
namespace {

// About 0.0167 s, shorter than the 0.02 s fixed step, so one such tick on a fresh engine ends a
// frame without reaching a physics step.
constexpr double kFrame = 1 / 60.0;

// Writes "<kind> <other> @<fixed step>" for every trigger callback it receives.
class TriggerLog : public Component {
public:
    // Must be set before the first callback, since Add dereferences it unchecked; the fixture's
    // Log does this.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter2D(GameObject* other) override { Add("enter", other); }
    void OnTriggerStay2D(GameObject* other) override { Add("stay", other); }
    void OnTriggerExit2D(GameObject* other) override { Add("exit", other); }

private:
    // The receiver's name comes first, so "Fish enter Weed" is the callback on Fish and "Weed
    // enter Fish" its counterpart.
    void Add(const char* kind, GameObject* other) {
        out->push_back(gameObject()->name + " " + kind + " " + other->name);
    }
};

class PressLog : public Component, public IPointerDownHandler {
public:
    // A running total over the whole test, so a press that must not arrive shows as an unchanged
    // count.
    int presses = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The engine is reached through static calls and its state outlives a test, so it is reset on
    // both sides of each one.
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    GameObject* Object(const char* name, Vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().localPosition = at;
        return go;
    }
    Rigidbody2D* Body(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        return rb;
    }
    CircleCollider2D* Circle(GameObject* go, float r, bool trigger = false) {
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = r;
        c->isTrigger = trigger;
        return c;
    }
    BoxCollider2D* Box(GameObject* go, Vec2 size, bool trigger = false) {
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // The pointer into the fixture stays valid because TearDown resets the engine before the
    // events member is destroyed.
    void Log(GameObject* go) { go->AddComponent<TriggerLog>()->out = &events; }
    // Runs fixed steps one at a time; returns the events of that step.
    std::vector<std::string> Step() {
        events.clear();
        // Ticking by exactly the fixed delta is what makes one call equal one physics step.
        Engine::Tick(Time::fixedDeltaTime());
        // Returned as a copy, so a caller can keep the events of many steps although the next call
        // clears the list.
        return events;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(PhysicsTest, BodiesMoveTheirTransformsAndGravityIsScaledPerBody) {
    struct Case {
        float gravityScale;
        float expectedY;  // after 1 s under gravity (0, -10), by Box2D's semi-implicit Euler
    };
    Physics2D::SetGravity({0, -10});
    std::vector<Rigidbody2D*> bodies;
    // Semi-implicit Euler updates velocity before position, so after n steps y = -10 * 0.02² *
    // n(n+1)/2. With n = 50 that is -0.004 * 1275 = -5.1, not the -5 of the continuous formula;
    // scale 2 doubles it.
    const Case cases[] = {{0.f, 0.f}, {1.f, -5.1f}, {2.f, -10.2f}};
    float x = 0;
    for (const Case& c : cases) {
        GameObject* go = Object("Faller", {x, 0, 3});
        // Five units between circles of radius 0.5 keeps the bodies from touching and disturbing
        // each other's fall.
        x += 5;
        Rigidbody2D* rb = Body(go);
        rb->gravityScale = c.gravityScale;
        Circle(go, 0.5f);
        bodies.push_back(rb);
    }
    for (int i = 0; i < 50; ++i) Step();  // 50 fixed steps of 0.02 s
    for (size_t i = 0; i < bodies.size(); ++i) {
        Vec3 p = bodies[i]->transform().position();
        EXPECT_NEAR(p.y, cases[i].expectedY, 0.01f) << "gravityScale " << cases[i].gravityScale;
        EXPECT_FLOAT_EQ(p.x, 5.f * i) << "x untouched";
        EXPECT_FLOAT_EQ(p.z, 3.f) << "z is kept";
    }

    // Without gravity (the default), velocity carries a body and drag slows it.
    Physics2D::SetGravity({0, 0});
    // Placed at y = 20, well clear of the fallers, which keep drifting down with the speed they
    // gained.
    GameObject* go = Object("Swimmer", {0, 20, 0});
    Rigidbody2D* rb = Body(go);
    Circle(go, 0.5f);
    rb->SetVelocity({2, 0});
    for (int i = 0; i < 50; ++i) Step();
    EXPECT_NEAR(go->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 2.f, 1e-5f);
    // Changed on a body that is already simulated, so the step must pick up the new value. Box2D
    // divides velocity by 1 + dt * drag, giving 2 / 1.02, about 1.961.
    rb->linearDrag = 1.f;
    Step();
    EXPECT_NEAR(rb->velocity().x, 2.f / (1.f + 0.02f), 1e-4f);
}

TEST_F(PhysicsTest, ForcesFollowTheMassAndMovesLandInTheNextStep) {
    GameObject* go = Object("Heavy", {0, 0, 0});
    Rigidbody2D* rb = Body(go);
    rb->mass = 2.f;
    Circle(go, 0.25f);
    rb->AddForce({10, 0});  // before the body exists: kept for its first step
    Step();
    EXPECT_NEAR(rb->velocity().x, 10.f / 2.f * 0.02f, 1e-4f);
    rb->SetVelocity({});
    // An impulse acts at once, with no step in between: 4 / mass 2 adds 2 to the velocity.
    rb->AddForce({0, 4}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().y, 2.f, 1e-4f);

    rb->SetVelocity({});
    // Not zero: the first step's velocity of 0.1 already moved the body by 0.1 * 0.02 = 0.002.
    float x = go->transform().position().x;
    rb->MovePosition({3, 4});
    rb->MoveRotation(90);
    EXPECT_FLOAT_EQ(go->transform().position().x, x) << "not before the step";
    EXPECT_FLOAT_EQ(rb->position().x, x);
    Step();
    EXPECT_NEAR(go->transform().position().x, 3.f, 1e-4f);
    EXPECT_NEAR(go->transform().position().y, 4.f, 1e-4f);
    EXPECT_NEAR(go->transform().rotation(), 90.f, 1e-3f);
    EXPECT_NEAR(rb->rotation(), 90.f, 1e-3f);

    // A transform moved by code carries the body with it.
    go->transform().SetPosition({-7, 1, 0});
    Step();
    // The tight tolerance also shows that no speed left over from MovePosition carries the body
    // past the new place.
    EXPECT_NEAR(rb->position().x, -7.f, 1e-4f);
    EXPECT_NEAR(go->transform().position().x, -7.f, 1e-4f);
}

TEST_F(PhysicsTest, PointQueriesSeeShapesAsTheyStandNow) {
    GameObject* a = Object("Circle", {0, 0, 0});
    Circle(a, 1.f)->offset = {1, 0};
    GameObject* b = Object("Box", {0, 5, 0});
    Box(b, {2, 1});
    b->transform().localRotation = 90;  // now 1 wide, 2 tall
    GameObject* t = Object("Trigger", {10, 0, 0});
    Circle(t, 0.5f, true);

    struct Case {
        Vec2 point;
        const char* hit;  // "" for none
    };
    // The offset circle spans x 0 to 2, so -0.5 misses although it would hit a circle centred on
    // the object. The turned box spans x -0.5 to 0.5 and y 4 to 6, so (0, 5.9) hits and (0.9, 5)
    // misses, the reverse of the unrotated box. Triggers are found like solid colliders.
    const Case cases[] = {
        {{1.9f, 0}, "Circle"}, {{-0.5f, 0}, ""},        {{0, 5.9f}, "Box"},
        {{0.9f, 5}, ""},       {{10.2f, 0}, "Trigger"}, {{50, 50}, ""},
    };
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.point);
        EXPECT_EQ(hit ? hit->gameObject()->name : std::string(), c.hit) << c.point.x << "," << c.point.y;
    }

    // Moved and scaled by code (a tween, a drag): the next query sees it, no step needed.
    a->transform().localPosition = {20, 0, 0};
    // Doubling the scale puts the centre at 20 + 2 * 1 = 22 with radius 2, so the circle now spans
    // x 20 to 24 and 23.9 lies just inside.
    a->transform().localScale = {2, 2, 1};
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({23.9f, 0}), nullptr) << "offset and radius scale with the object";
    EXPECT_TRUE(a->GetComponent<Collider2D>()->OverlapPoint({23.9f, 0}));

    // Several at one point: the one nearest the viewer first; masks pick layers.
    GameObject* front = Object("Front", {20, 0, -1});
    Box(front, {1, 1});
    front->layer = 5;
    auto all = Physics2D::OverlapPointAll({20.2f, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->gameObject(), front);
    // The mask has all bits but layer 5, which drops the front box and uncovers the circle behind
    // it.
    EXPECT_EQ(Physics2D::OverlapPoint({20.2f, 0}, ~(1 << 5))->gameObject(), a);

    // Disabled, inactive and destroyed colliders are not found, and leave no body behind.
    front->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({20.2f, 0}).size(), 1u);
    a->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({20.2f, 0}), nullptr);
    // Counted after the circle's object was deactivated, so the destroyed box is the one
    // difference measured below.
    int before = Physics2D::BodyCount();
    Object::Destroy(b);
    // Destroy takes effect at the end of a frame, so a tick is needed before counting.
    Engine::Tick(kFrame);
    EXPECT_EQ(Physics2D::BodyCount(), before - 1);
    a->SetActive(true);
    ASSERT_NE(Physics2D::OverlapPoint({20.2f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({20.2f, 0})->gameObject(), a);
}

TEST_F(PhysicsTest, ATriggerCrossingReportsEnterThenStayThenExitToBothSides) {
    GameObject* fish = Object("Fish", {-2, 0, 0});
    Rigidbody2D* rb = Body(fish);
    Circle(fish, 0.25f);
    Log(fish);
    GameObject* weed = Object("Weed", {0, 0, 0});
    Box(weed, {1, 1}, true);
    Log(weed);
    rb->SetVelocity({5, 0});  // 0.1 per step: touches from x = -0.75 to 0.75

    std::vector<Events> steps;
    // Forty steps of 0.1 carry the fish from -2 to 2, past both edges of the contact range.
    for (int i = 0; i < 40; ++i) steps.push_back(Step());
    int enter = -1, exit = -1, stays = 0;
    for (int i = 0; i < 40; ++i) {
        for (const auto& e : steps[i]) {
            if (e == "Fish enter Weed") enter = i;
            if (e == "Fish exit Weed") exit = i;
            if (e == "Fish stay Weed") ++stays;
        }
    }
    // The asserts guard the indexing below: enter is no longer -1, and exit > enter keeps enter +
    // 1 within the list.
    ASSERT_GE(enter, 0);
    ASSERT_GT(exit, enter);
    EXPECT_EQ(steps[enter], (Events{"Fish enter Weed", "Weed enter Fish"})) << "no stay in the step of entry";
    EXPECT_EQ(steps[enter + 1], (Events{"Fish stay Weed", "Weed stay Fish"}));
    EXPECT_EQ(steps[exit], (Events{"Fish exit Weed", "Weed exit Fish"}));
    // Together with the checks above, this demands a stay in each step strictly between entry and
    // exit. Contact starts after 12.5 steps of travel and ends after 27.5, which leaves 14 such
    // steps.
    EXPECT_EQ(stays, exit - enter - 1);
    EXPECT_NEAR(stays, 14, 1) << "about 1.5 units at 0.1 per step";
}

TEST_F(PhysicsTest, TriggersNeedAMovingBodyAndCountSleepyAndKinematicOnes) {
    struct Case {
        const char* name;
        bool hasBody;
        RigidbodyType2D type;
        bool expectEnter;
    };
    // Box2D creates contacts only if at least one of the two bodies is dynamic. The zone has no
    // Rigidbody2D, so the mover alone decides the outcome.
    const Case cases[] = {
        {"dynamic", true, RigidbodyType2D::Dynamic, true},
        {"kinematic", true, RigidbodyType2D::Kinematic, true},  // Box2D alone never reports this
        {"static body", true, RigidbodyType2D::Static, false},
        {"no body", false, RigidbodyType2D::Static, false},
    };
    for (const Case& c : cases) {
        // Clears the previous case's zone and mover, which would otherwise overlap the new ones.
        Engine::Reset();
        GameObject* zone = Object("Zone", {0, 0, 0});
        Circle(zone, 1.f, true);
        GameObject* mover = Object("Mover", {5, 0, 0});
        if (c.hasBody) Body(mover, c.type);
        Circle(mover, 0.5f);
        Log(mover);
        // 30 steps are 0.6 s, beyond the 0.5 s of rest after which Box2D lets a body sleep.
        for (int i = 0; i < 30; ++i) Step();  // long enough for a body to fall asleep
        // Teleported by code into the zone.
        mover->transform().SetPosition({0.5f, 0, 0});
        Events seen = Step();
        bool entered = std::find(seen.begin(), seen.end(), "Mover enter Zone") != seen.end();
        EXPECT_EQ(entered, c.expectEnter) << c.name;
    }
}

TEST_F(PhysicsTest, LeavingByDestructionOrDisableStillSaysExit) {
    GameObject* zone = Object("Zone", {0, 0, 0});
    Circle(zone, 1.f, true);
    Log(zone);
    GameObject* a = Object("A", {0.2f, 0, 0});
    Body(a);
    Circle(a, 0.2f);
    GameObject* b = Object("B", {-0.2f, 0, 0});
    Body(b);
    CircleCollider2D* bCollider = Circle(b, 0.2f);
    Events first = Step();
    // Only Zone carries a log, so the contact between A and B, whose circles meet at the origin,
    // does not appear here.
    EXPECT_EQ(first, (Events{"Zone enter A", "Zone enter B"}));

    Object::Destroy(a);
    bCollider->SetEnabled(false);
    Engine::Tick(kFrame / 10);  // no fixed step: the destruction happens at the frame's end
    Events next = Step();
    // The exact match also means Zone hears nothing about the destroyed A, while B, whose object
    // lives on with its collider disabled, yields one exit.
    EXPECT_EQ(next, (Events{"Zone exit B"})) << "A is gone: only the living side hears it";
    Events later = Step();
    EXPECT_TRUE(later.empty());

    bCollider->SetEnabled(true);
    // Re-enabling in place counts as a fresh entry: enter, not stay.
    EXPECT_EQ(Step(), (Events{"Zone enter B"}));
}

TEST_F(PhysicsTest, TemplatesNameTheComponentsWithTheirSettings) {
    RegisterPlatform();
    Templates::Register("Test/Koi", [](GameObject& go) {
        go.tag = "FishKoi";
        Templates::BuildFromData(go, nlohmann::json::parse(R"({"components": [
            {"type": "CircleCollider2D", "radius": 0.3, "offset": [0.1, 0], "isTrigger": true},
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "linearDrag": 0.5,
             "angularDrag": 1, "gravityScale": 0, "freezeRotation": true},
            {"type": "BoxCollider2D", "size": [2, 3]}]})"));
    });
    // The position is given at instantiation, and the checks below rely on the colliders standing
    // around (4, 4).
    GameObject* koi = Templates::Instantiate(Templates::Load("Test/Koi"), Vec3{4, 4, 0});
    ASSERT_NE(koi, nullptr);
    auto* rb = koi->GetComponent<Rigidbody2D>();
    auto* circle = koi->GetComponent<CircleCollider2D>();
    auto* box = koi->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(rb && circle && box);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass, 3.f);
    EXPECT_FLOAT_EQ(rb->linearDrag, 0.5f);
    EXPECT_FLOAT_EQ(rb->gravityScale, 0.f);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_FLOAT_EQ(circle->radius, 0.3f);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_FLOAT_EQ(box->size.y, 3.f);
    // The collider listed before the body still joins it, at the place it was put.
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // The offset puts the centre at x = 4.1, so the right edge is at 4.4; the two points lie 0.01
    // on either side of it.
    EXPECT_TRUE(circle->OverlapPoint({4.39f, 4}));
    EXPECT_FALSE(circle->OverlapPoint({4.41f, 4}));
    // A 2 by 3 box around (4, 4) reaches x = 5 and y = 5.5, so this point sits just inside the
    // corner.
    EXPECT_TRUE(box->OverlapPoint({4.9f, 5.4f}));
    // Both colliders share the Rigidbody2D's body rather than getting one each.
    EXPECT_EQ(Physics2D::BodyCount(), 1);
    EXPECT_EQ(circle->fixture()->GetBody(), rb->body());
}

TEST_F(PhysicsTest, WithARaycasterPressesReachWorldObjectsThroughTheirColliders) {
    GameObject* weed = Object("Weed", {1, 1, 0});
    Box(weed, {1, 1}, true);
    auto* handler = weed->AddComponent<PressLog>();
    GameObject* cameraObject = Object("Main Camera", {0, 0, -10});

    // Plays a whole click at a world point, converted to pixels through the current view. Each
    // BeginFrame and Process pair is one frame: pointer down, pointer up, then one without new
    // input.
    auto press = [](Vec3 world) {
        Vec2 px = Graphics::ComputeView().WorldToScreen(world);
        Input::PointerDown(px);
        Input::BeginFrame();
        EventSystem::Process();
        Input::PointerUp(px);
        Input::BeginFrame();
        EventSystem::Process();
        Input::BeginFrame();
        EventSystem::Process();
    };
    press({1.2f, 0.8f, 0});
    EXPECT_EQ(handler->presses, 0) << "no raycaster, no world events";

    auto* raycaster = cameraObject->AddComponent<Physics2DRaycaster>();
    // The weed's box spans 0.5 to 1.5 on both axes, so (1.2, 0.8) is inside and (3, 3) is not.
    EXPECT_EQ(Physics2DRaycaster::Raycast({1.2f, 0.8f, 0}), weed);
    EXPECT_EQ(Physics2DRaycaster::Raycast({3, 3, 0}), nullptr);
    press({1.2f, 0.8f, 0});
    EXPECT_EQ(handler->presses, 1);
    press({3, 3, 0});
    EXPECT_EQ(handler->presses, 1) << "a press beside it";

    // A disabled raycaster must act like a missing one, so the total stays at 1.
    raycaster->SetEnabled(false);
    press({1.2f, 0.8f, 0});
    EXPECT_EQ(handler->presses, 1);
    // The fixture's teardown calls only Engine::Reset, so the input and event state used by the
    // presses is cleared here.
    Input::Reset();
    EventSystem::Reset();
}

}  // namespace
}  // namespace pondara
