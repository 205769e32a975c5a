/*
 * Keeps a Box2D world in step with the scene's transforms and turns overlapping colliders into
 * trigger callbacks. Enabled components only register themselves; Box2D bodies and fixtures are
 * made or refreshed from transforms and settings by SyncTransforms, which runs at the start of a
 * step and before point queries. A step then applies requested moves, advances the world, writes
 * moving bodies back to their transforms, and compares the touching pairs with those of the step
 * before to send exits, stays and enters. The lists, the id table and the pairs sit in one state
 * reached through P(), which refers to components weakly.
 */
#include "platform/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/event_system.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/time.h"

namespace pondara {

namespace {

// Smallest radius or half-side handed to Box2D. A size or scale of zero would otherwise give a
// polygon without area, which Box2D does not accept.
constexpr float kMinExtent = 0.001f;

using PairKey = std::pair<uint64_t, uint64_t>;

// Pairs are keyed by collider but events go to game objects, so the owners are kept here: an Exit
// can still be addressed after the colliders themselves are gone. An object with two colliders
// inside one trigger makes two pairs and gets the events of both.
struct Touch {
    Ref<GameObject> a, b;  // owners of the lower and the higher collider id
};

enum class TriggerKind { Enter, Stay, Exit };

struct TriggerEvent {
    TriggerKind kind;
    Ref<GameObject> a, b;
};

// The component lists hold what is registered, whether or not it has a Box2D counterpart yet.
// World, bodies and fixtures can be thrown away and rebuilt from them, as Reset does.
struct PhysicsState {
    std::unique_ptr<b2World> world;
    Vec2 gravity{0, 0};
    std::vector<Ref<Rigidbody2D>> bodies;
    std::vector<Ref<Collider2D>> colliders;
    // Fixtures carry a collider's id, not its pointer; this table leads back to the collider.
    std::unordered_map<uint64_t, Ref<Collider2D>> byId;
    std::map<PairKey, Touch> touching;
    std::vector<TriggerEvent> pendingExits;  // from colliders that went away between steps
    // Counts up from 1 because an id of 0 marks a collider that was never enabled.
    uint64_t nextId = 1;
};

[[gnu::always_inline]] inline PhysicsState& P() { return ContextState<PhysicsState>(); }

// Makes the world on first use, with the gravity stored until then. Code that should not bring a
// world into being tests P().world first.
b2World& World() {
    if (!P().world) P().world = std::make_unique<b2World>(b2Vec2(P().gravity.x, P().gravity.y));
    return *P().world;
}

// Added with the first body or collider, not before: a game without physics then pays nothing
// in its fixed steps (a headless clock runs several a frame). The engine's systems serve every
// game.
void EnsureSystem() {
    static int systemId = 0;
    if (systemId == 0)
        systemId = Engine::AddSystem(EnginePhase::FixedStep, [] { Physics2D::Step(Time::fixedDeltaTime()); });
}

// Sorts the two ids so that a pair has one key whichever collider found it: (7, 3) and (3, 7) both
// give {3, 7}.
PairKey MakeKey(uint64_t x, uint64_t y) { return x < y ? PairKey{x, y} : PairKey{y, x}; }

// Ignores z, which Box2D does not know: a change of depth alone must not teleport a body.
bool SamePosition(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y; }

// Calls every enabled component of the target, not just its collider. Each one is checked right
// before its call, since an earlier callback may have destroyed or disabled it, or destroyed the
// other object.
void Dispatch(GameObject* target, GameObject* other, TriggerKind kind) {
    // Callbacks may add or remove components: walk a snapshot of weak references.
    std::vector<Ref<Component>> list;
    for (const auto& c : target->components()) list.emplace_back(c.get());
    Ref<GameObject> otherRef(other);
    for (auto& ref : list) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || !otherRef) continue;
        switch (kind) {
            case TriggerKind::Enter: c->OnTriggerEnter2D(other); break;
            case TriggerKind::Stay: c->OnTriggerStay2D(other); break;
            case TriggerKind::Exit: c->OnTriggerExit2D(other); break;
        }
    }
}

// Tells both sides, the owner of the lower id first. If either object is already gone nobody is
// told, not even of an Exit; the second check is there because the first side's callbacks may
// destroy one of them.
void Deliver(const TriggerEvent& e) {
    GameObject* a = e.a.get();
    GameObject* b = e.b.get();
    if (!a || !b) return;
    Dispatch(a, b, e.kind);
    if (e.b.get() && e.a.get()) Dispatch(b, a, e.kind);
}

}  // namespace

// Reaches the components' private build state.
struct PhysicsAccess {
    static void DestroyRigidbody(Rigidbody2D& rb) {
        if (!rb.body_) return;
        // Fixtures die with the body: their colliders rebuild at the next sync.
        for (auto& ref : P().colliders)
            if (Collider2D* c = ref.get(); c && c->fixtureBody_ == rb.body_) {
                // Box2D frees the fixtures along with the body, so these pointers must not outlive
                // the call below. The null fixtureBody_ is also what makes SyncCollider see a
                // change and build again.
                c->fixture_ = nullptr;
                c->fixtureBody_ = nullptr;
            }
        World().DestroyBody(rb.body_);
        rb.body_ = nullptr;
    }

    static void DestroyFixture(Collider2D& c) {
        // Removing a fixture makes Box2D recompute the body's mass from the shapes left, so the
        // owning Rigidbody2D is marked to have its own mass put back by ApplyMass.
        if (c.fixture_ && c.fixtureBody_) c.fixtureBody_->DestroyFixture(c.fixture_);
        if (c.fixtureBody_) {
            for (auto& ref : P().bodies)
                if (Rigidbody2D* rb = ref.get(); rb && rb->body_ == c.fixtureBody_) rb->massDirty_ = 1;
        }
        c.fixture_ = nullptr;
        c.fixtureBody_ = nullptr;
    }

    static void DestroyOwnBody(Collider2D& c) {
        if (!c.ownBody_) return;
        // The fixture may sit on a Rigidbody2D's body instead; only one that dies with this static
        // body is forgotten here.
        if (c.fixtureBody_ == c.ownBody_) {
            c.fixture_ = nullptr;
            c.fixtureBody_ = nullptr;
        }
        World().DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }

    // Drops the pointers without any Box2D call, for use just before the whole world is destroyed.
    static void Forget(Rigidbody2D& rb) { rb.body_ = nullptr; }
    static void Forget(Collider2D& c) {
        c.fixture_ = nullptr;
        c.fixtureBody_ = nullptr;
        c.ownBody_ = nullptr;
        c.shapeDirty_ = true;
    }

    static b2BodyType TypeOf(RigidbodyType2D t) {
        switch (t) {
            case RigidbodyType2D::Dynamic: return b2_dynamicBody;
            case RigidbodyType2D::Kinematic: return b2_kinematicBody;
            case RigidbodyType2D::Static: return b2_staticBody;
        }
        return b2_dynamicBody;
    }

    // Creates the body from the transform, or brings an existing one up to date. Must run before
    // SyncCollider, which hangs fixtures on rb.body_, and before ApplyMass.
    static void SyncBody(Rigidbody2D& rb) {
        Transform& t = rb.transform();
        Vec3 pos = t.position();
        float rot = t.rotation();
        if (!rb.body_) {
            b2BodyDef def;
            def.type = TypeOf(rb.bodyType);
            def.position.Set(pos.x, pos.y);
            def.angle = rot * Mathf::Deg2Rad;
            def.linearVelocity.Set(rb.pendingVelocity_.x, rb.pendingVelocity_.y);
            def.angularVelocity = rb.pendingAngularVelocity_ * Mathf::Deg2Rad;
            // Sleeping bodies moved by code would miss their trigger contacts.
            def.allowSleep = false;
            def.fixedRotation = rb.freezeRotation;
            rb.body_ = World().CreateBody(&def);
            rb.builtType_ = rb.bodyType;
            rb.massDirty_ = 1;
            if (rb.pendingForce_.sqrMagnitude() > 0)
                rb.body_->ApplyForceToCenter({rb.pendingForce_.x, rb.pendingForce_.y}, true);
            if (rb.pendingImpulse_.sqrMagnitude() > 0)
                rb.body_->ApplyLinearImpulseToCenter({rb.pendingImpulse_.x, rb.pendingImpulse_.y}, true);
            rb.pendingForce_ = {};
            rb.pendingImpulse_ = {};
            rb.pendingVelocity_ = {};
            rb.pendingAngularVelocity_ = 0.f;
        } else {
            // SetType recomputes the mass from the fixtures, so the mass setting has to be applied
            // again.
            if (rb.builtType_ != rb.bodyType) {
                rb.body_->SetType(TypeOf(rb.bodyType));
                rb.builtType_ = rb.bodyType;
                rb.massDirty_ = 1;
            }
            // Compares with the transform as last synced, not with the body. An unchanged
            // transform leaves the body to the simulation, while one moved by code teleports it.
            if (!SamePosition(pos, rb.syncedPosition_) || rot != rb.syncedRotation_)
                rb.body_->SetTransform({pos.x, pos.y}, rot * Mathf::Deg2Rad);
        }
        rb.body_->SetLinearDamping(std::max(0.f, rb.linearDrag));
        rb.body_->SetAngularDamping(std::max(0.f, rb.angularDrag));
        rb.body_->SetGravityScale(rb.gravityScale);
        if (rb.body_->IsFixedRotation() != rb.freezeRotation) rb.body_->SetFixedRotation(rb.freezeRotation);
        rb.syncedPosition_ = pos;
        rb.syncedRotation_ = rot;
    }

    // Gives the body the mass of the component instead of the one Box2D derives from shape areas.
    // Runs after the colliders are synced, because adding a fixture recalculates the mass.
    static void ApplyMass(Rigidbody2D& rb) {
        if (!rb.body_ || (!rb.massDirty_ && rb.builtMass_ == rb.mass)) return;
        rb.massDirty_ = 0;
        rb.builtMass_ = rb.mass;
        // The flags are cleared for static and kinematic bodies too; nothing is lost, since a
        // later change to Dynamic marks the mass again in SyncBody.
        if (rb.body_->GetType() != b2_dynamicBody) return;
        float mass = std::max(rb.mass, 1e-4f);
        b2MassData data;
        rb.body_->ResetMassData();
        rb.body_->GetMassData(&data);
        if (rb.body_->GetFixtureList() && data.mass > 0) {
            // Inertia grows in proportion to mass, so both scale by one factor. With density 1 a
            // box of 2 by 2 weighs 4; for a mass of 1 the factor is 0.25, and the centre stays
            // where the shapes put it.
            data.I *= mass / data.mass;
            data.mass = mass;
        } else {
            data.mass = mass;
            data.center.SetZero();
            data.I = 0.125f * mass;  // a unit disc's
        }
        rb.body_->SetMassData(&data);
    }

    // Puts the fixture on the enabled Rigidbody2D's body if there is one, else on a static body of
    // the collider's own, and rebuilds it only when something it was built from has changed.
    static void SyncCollider(Collider2D& c) {
        Transform& t = c.transform();
        Rigidbody2D* rb = c.attachedRigidbody();
        b2Body* target = rb ? rb->body_ : nullptr;
        Vec3 pos = t.position();
        float rot = t.rotation();
        if (target) {
            // The collider has just gained a Rigidbody2D. The static body takes its fixture along,
            // so fixtureBody_ no longer equals the target and the fixture is rebuilt on the new
            // body.
            if (c.ownBody_) DestroyOwnBody(c);
        } else {
            if (!c.ownBody_) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position.Set(pos.x, pos.y);
                def.angle = rot * Mathf::Deg2Rad;
                c.ownBody_ = World().CreateBody(&def);
            } else if (!SamePosition(pos, c.syncedPosition_) || rot != c.syncedRotation_) {
                c.ownBody_->SetTransform({pos.x, pos.y}, rot * Mathf::Deg2Rad);
            }
            c.syncedPosition_ = pos;
            c.syncedRotation_ = rot;
            target = c.ownBody_;
        }
        Vec3 scale = t.lossyScale();
        // Scale and offset are baked into the Box2D shape, so a change in either needs a new
        // fixture; moving or turning only needs the body. Radius and size are not compared here,
        // which is why changing them has to set shapeDirty_.
        bool changed = c.shapeDirty_ || c.fixtureBody_ != target || !(scale == c.builtScale_) ||
                       !(c.offset == c.builtOffset_) || c.isTrigger != c.builtTrigger_;
        if (!changed) return;
        DestroyFixture(c);
        b2Fixture* fixture = nullptr;
        if (c.BuildShape(fixture, target, scale) && fixture) {
            fixture->GetUserData().pointer = static_cast<uintptr_t>(c.id_);
            c.fixture_ = fixture;
            c.fixtureBody_ = target;
            if (rb) rb->massDirty_ = 1;
        }
        c.builtScale_ = scale;
        c.builtOffset_ = c.offset;
        c.builtTrigger_ = c.isTrigger;
        c.shapeDirty_ = false;
    }

    // Carries out MovePosition and MoveRotation as a jump, without giving the body any speed. The
    // part not asked for keeps its present value. It follows the transform sync, so a requested
    // move wins over a transform set in the same step.
    static void ApplyPendingMoves(Rigidbody2D& rb) {
        if (!rb.body_ || (!rb.hasPendingMove_ && !rb.hasPendingTurn_)) return;
        b2Vec2 p = rb.body_->GetPosition();
        float a = rb.body_->GetAngle();
        if (rb.hasPendingMove_) p.Set(rb.pendingMove_.x, rb.pendingMove_.y);
        if (rb.hasPendingTurn_) a = rb.pendingTurn_ * Mathf::Deg2Rad;
        rb.body_->SetTransform(p, a);
        rb.hasPendingMove_ = rb.hasPendingTurn_ = false;
    }

    // Copies the simulated pose to the transform. Static bodies are skipped, as the simulation
    // does not move them; z is kept, and a frozen rotation leaves the transform's own angle alone.
    static void WriteBack(Rigidbody2D& rb) {
        if (!rb.body_ || rb.body_->GetType() == b2_staticBody) return;
        Transform& t = rb.transform();
        b2Vec2 p = rb.body_->GetPosition();
        float angle = rb.body_->GetAngle() * Mathf::Rad2Deg;
        Vec3 old = t.position();
        bool moved = old.x != p.x || old.y != p.y || (!rb.freezeRotation && t.rotation() != angle);
        if (moved) {
            t.SetPosition({p.x, p.y, old.z});
            if (!rb.freezeRotation) t.SetRotation(angle);
            // A window that redraws only on change must see bodies move.
            Engine::MarkChanged();
        }
        // Reads back what the transform now reports instead of storing the body's values: the two
        // may differ by rounding, and the exact comparison in SyncBody would then take that for a
        // move made by code.
        rb.syncedPosition_ = t.position();
        rb.syncedRotation_ = t.rotation();
    }

    static uint64_t& Id(Collider2D& c) { return c.id_; }
    static b2Body* FixtureBody(const Collider2D& c) { return c.fixtureBody_; }
};

namespace {

void Prune() {
    std::erase_if(P().bodies, [](const Ref<Rigidbody2D>& r) { return !r; });
    std::erase_if(P().colliders, [](const Ref<Collider2D>& r) { return !r; });
}

// Null when the fixture's collider is no longer registered; callers skip such fixtures.
Collider2D* ColliderOf(b2Fixture* f) {
    auto it = P().byId.find(static_cast<uint64_t>(f->GetUserData().pointer));
    return it == P().byId.end() ? nullptr : it->second.get();
}

// Every fixture whose box a world query meets.
struct FixtureList : b2QueryCallback {
    // Only candidates: Box2D compares boxes, which it keeps slightly enlarged, so callers follow
    // up with an exact shape or point test.
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// A kinematic body counts as moving even at rest. A collider without an enabled Rigidbody2D does
// not.
bool Moves(const Collider2D& c) {
    Rigidbody2D* rb = c.attachedRigidbody();
    return rb && rb->bodyType != RigidbodyType2D::Static;
}

// Trigger pairs touching now. A pair counts when one of the two is a trigger and one of them is
// on a moving body, the same rule players know from the big engines.
std::map<PairKey, Touch> FindTouching() {
    std::map<PairKey, Touch> now;
    if (!P().world) return now;
    // Searches from the triggers alone, so solid pairs are never looked at. The world is queried
    // directly because Box2D makes no contacts between two bodies that are both not dynamic, such
    // as a kinematic one in a static trigger.
    for (auto& ref : P().colliders) {
        Collider2D* c = ref.get();
        if (!c || !c->isTrigger || !c->fixture() || !c->isActiveAndEnabled()) continue;
        b2Fixture* mine = c->fixture();
        FixtureList query;
        World().QueryAABB(&query, mine->GetAABB(0));
        for (b2Fixture* f : query.found) {
            if (f == mine) continue;
            Collider2D* o = ColliderOf(f);
            if (!o || o == c || !o->isActiveAndEnabled()) continue;
            Rigidbody2D* ra = c->attachedRigidbody();
            // Colliders on the same body are parts of one thing and do not trigger each other.
            if (ra && ra == o->attachedRigidbody()) continue;
            if (!Moves(*c) && !Moves(*o)) continue;
            if (!b2TestOverlap(mine->GetShape(), 0, f->GetShape(), 0, mine->GetBody()->GetTransform(),
                               f->GetBody()->GetTransform()))
                continue;
            PairKey key = MakeKey(c->id(), o->id());
            // Two overlapping triggers find each other, once from each side; the second find is
            // dropped here.
            if (now.count(key)) continue;
            Collider2D* low = c->id() < o->id() ? c : o;
            Collider2D* high = low == c ? o : c;
            now[key] = Touch{Ref<GameObject>(low->gameObject()), Ref<GameObject>(high->gameObject())};
        }
    }
    return now;
}

void UpdateTriggers() {
    std::map<PairKey, Touch> now = FindTouching();
    // Taken out of the state first, so exits queued by the callbacks below collect in an empty
    // list and go out in the next step.
    std::vector<TriggerEvent> events = std::move(P().pendingExits);
    P().pendingExits.clear();
    for (auto& [key, touch] : P().touching)
        if (!now.count(key)) events.push_back({TriggerKind::Exit, touch.a, touch.b});
    for (auto& [key, touch] : now)
        if (P().touching.count(key)) events.push_back({TriggerKind::Stay, touch.a, touch.b});
    for (auto& [key, touch] : now)
        if (!P().touching.count(key)) events.push_back({TriggerKind::Enter, touch.a, touch.b});
    // Must be stored before any event is delivered: a callback that disables a collider reaches
    // ForgetPairsOf, which has to edit the new pairs, not the old ones.
    P().touching = std::move(now);
    // Exits first, then stays, then enters: an object entered by one body while another stays
    // in it ends the step with the "entered" answer.
    for (const auto& e : events) Deliver(e);
}

// Moves a leaving collider's pairs from touching to the queued exits. Being gone from touching
// they yield no second Exit, and a collider switched off and on between two steps gets an Exit
// followed by a new Enter if it still overlaps.
void ForgetPairsOf(uint64_t id) {
    for (auto it = P().touching.begin(); it != P().touching.end();) {
        if (it->first.first == id || it->first.second == id) {
            P().pendingExits.push_back({TriggerKind::Exit, it->second.a, it->second.b});
            it = P().touching.erase(it);
        } else {
            ++it;
        }
    }
}

// Syncs first, so the answer fits the transforms as they are now and not as of the last step. The
// result is ordered by rising z, then by id, which makes the order repeatable.
std::vector<Collider2D*> CollidersAt(Vec2 p, int layerMask) {
    Physics2D::SyncTransforms();
    std::vector<Collider2D*> out;
    if (!P().world) return out;
    FixtureList query;
    b2AABB box;
    box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
    box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
    World().QueryAABB(&query, box);
    for (b2Fixture* f : query.found) {
        Collider2D* c = ColliderOf(f);
        if (!c || !c->isActiveAndEnabled()) continue;
        int layer = c->gameObject()->layer;
        // Layer 3 passes when the mask has bit 3 set, for example a mask of 8. A layer outside
        // 0..31 has no bit and is never filtered out.
        if (layer >= 0 && layer < 32 && !(static_cast<unsigned>(layerMask) & (1u << layer))) continue;
        if (!f->TestPoint({p.x, p.y})) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->transform().position().z, zb = b->transform().position().z;
        return za != zb ? za < zb : a->id() < b->id();
    });
    return out;
}

Vec2 JsonOffset(const nlohmann::json& params, Vec2 fallback) {
    return params.contains("offset") ? JsonVec2(params["offset"], fallback) : fallback;
}

}  // namespace

// ---- Rigidbody2D

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Remembered even while a body exists: if that body is destroyed and built again, the new one
    // starts with the last velocity set here.
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

// Reads the body, so a transform changed by code shows up only after the next sync, and a
// MovePosition only after the next step.
Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * Mathf::Rad2Deg : transform().rotation(); }

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (body_) {
        if (mode == ForceMode2D::Force)
            body_->ApplyForceToCenter({force.x, force.y}, true);
        else
            body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
        return;
    }
    (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
}

// Only noted here and carried out in the next step; of several calls before it the last one
// counts.
void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    hasPendingMove_ = true;
    pendingMove_ = worldPosition;
}

void Rigidbody2D::MoveRotation(float degrees) {
    hasPendingTurn_ = true;
    pendingTurn_ = degrees;
}

// Keys that are missing or of the wrong type leave the fields as they were, as does an unknown
// bodyType, which is also logged. A live body picks the new values up at its next sync.
void Rigidbody2D::Load(const nlohmann::json& params) {
    if (params.contains("bodyType") && params["bodyType"].is_string()) {
        std::string t = params["bodyType"].get<std::string>();
        if (t == "Dynamic")
            bodyType = RigidbodyType2D::Dynamic;
        else if (t == "Kinematic")
            bodyType = RigidbodyType2D::Kinematic;
        else if (t == "Static")
            bodyType = RigidbodyType2D::Static;
        else
            Debug::LogError(Format("Rigidbody2D: unknown bodyType \"%s\"", t.c_str()));
    }
    auto number = [&](const char* key, float& out) {
        if (params.contains(key) && params[key].is_number()) out = params[key].get<float>();
    };
    number("mass", mass);
    number("linearDrag", linearDrag);
    number("angularDrag", angularDrag);
    number("gravityScale", gravityScale);
    if (params.contains("freezeRotation") && params["freezeRotation"].is_boolean())
        freezeRotation = params["freezeRotation"].get<bool>();
}

void Rigidbody2D::OnEnable() {
    // Nothing is built here: the Box2D body appears at the next sync, when the transform and
    // settings are read.
    EnsureSystem();
    P().bodies.emplace_back(this);
}

void Rigidbody2D::OnDisable() {
    // Colliders that were on this body move to static bodies of their own at the next sync, as
    // attachedRigidbody no longer returns a disabled component.
    PhysicsAccess::DestroyRigidbody(*this);
    std::erase_if(P().bodies, [this](const Ref<Rigidbody2D>& r) { return !r || r == this; });
}

// A component deleted without being disabled first (never in the normal lifecycle) still must
// not leave its body in the world.
Rigidbody2D::~Rigidbody2D() { PhysicsAccess::DestroyRigidbody(*this); }

// ---- Collider2D

Rigidbody2D* Collider2D::attachedRigidbody() const {
    Rigidbody2D* rb = gameObject()->GetComponent<Rigidbody2D>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) {
    // Also keeps the sync below from rebuilding a fixture that OnDisable has taken away.
    if (!isActiveAndEnabled()) return false;
    // Only this collider (and its body) need to be current: callers test pieces one by one.
    Rigidbody2D* rb = attachedRigidbody();
    // Same order as in SyncTransforms: body, then fixture, then mass.
    if (rb) PhysicsAccess::SyncBody(*rb);
    PhysicsAccess::SyncCollider(*this);
    if (rb) PhysicsAccess::ApplyMass(*rb);
    return fixture_ && fixture_->TestPoint({worldPoint.x, worldPoint.y});
}

void Collider2D::OnEnable() {
    EnsureSystem();
    // The id is given once and survives disabling, so the order by id stays stable.
    if (id_ == 0) id_ = P().nextId++;
    P().byId[id_] = Ref<Collider2D>(this);
    P().colliders.emplace_back(this);
    shapeDirty_ = true;
}

void Collider2D::OnDisable() {
    // The fixture goes before the body it may sit on. The exits queued by ForgetPairsOf are
    // delivered in the next step.
    PhysicsAccess::DestroyFixture(*this);
    PhysicsAccess::DestroyOwnBody(*this);
    std::erase_if(P().colliders, [this](const Ref<Collider2D>& r) { return !r || r == this; });
    P().byId.erase(id_);
    ForgetPairsOf(id_);
}

Collider2D::~Collider2D() {
    // OnDisable leaves both null, so after a normal disable this does nothing.
    if (fixture_ || ownBody_) OnDisable();
}

void Collider2D::LoadCommon(const nlohmann::json& params) {
    offset = JsonOffset(params, offset);
    if (params.contains("isTrigger") && params["isTrigger"].is_boolean()) isTrigger = params["isTrigger"].get<bool>();
    // The subclasses read radius or size after this call; the flag still covers them, since the
    // fixture is rebuilt only at a later sync.
    MarkShapeDirty();
}

void CircleCollider2D::Load(const nlohmann::json& params) {
    LoadCommon(params);
    if (params.contains("radius") && params["radius"].is_number()) radius = params["radius"].get<float>();
}

bool CircleCollider2D::BuildShape(b2Fixture*& out, b2Body* body, Vec3 s) {
    b2CircleShape shape;
    // A circle cannot be stretched, so the larger axis decides: radius 0.5 at scale (2, -3)
    // becomes 1.5. The offset keeps the sign of the scale, so a mirrored object mirrors its
    // collider's place.
    float scale = std::max(std::fabs(s.x), std::fabs(s.y));
    shape.m_radius = std::max(kMinExtent, radius * scale);
    shape.m_p.Set(offset.x * s.x, offset.y * s.y);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.f;
    def.friction = 0.4f;
    def.isSensor = isTrigger;
    out = body->CreateFixture(&def);
    return out != nullptr;
}

void BoxCollider2D::Load(const nlohmann::json& params) {
    LoadCommon(params);
    if (params.contains("size")) size = JsonVec2(params["size"], size);
}

bool BoxCollider2D::BuildShape(b2Fixture*& out, b2Body* body, Vec3 s) {
    b2PolygonShape shape;
    // SetAsBox takes half sides: a size of 2 at scale -1.5 gives 1.5. The sign is dropped here but
    // kept for the offset.
    float hx = std::max(kMinExtent, std::fabs(size.x * s.x) * 0.5f);
    float hy = std::max(kMinExtent, std::fabs(size.y * s.y) * 0.5f);
    shape.SetAsBox(hx, hy, {offset.x * s.x, offset.y * s.y}, 0.f);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.f;
    def.friction = 0.4f;
    def.isSensor = isTrigger;
    out = body->CreateFixture(&def);
    return out != nullptr;
}

// ---- Physics2DRaycaster

namespace {
std::vector<Ref<Physics2DRaycaster>>& Raycasters() {
    // Never freed, so a raycaster disabled while the program shuts down still finds the list.
    static auto* list = new std::vector<Ref<Physics2DRaycaster>>();
    return *list;
}
}  // namespace

void Physics2DRaycaster::OnEnable() {
    Raycasters().emplace_back(this);
    EventSystem::SetWorldRaycaster(&Physics2DRaycaster::Raycast);
}

void Physics2DRaycaster::OnDisable() {
    std::erase_if(Raycasters(), [this](const Ref<Physics2DRaycaster>& r) { return !r || r == this; });
    // All raycasters share one static function, so it is unhooked only when the last of them goes.
    if (Raycasters().empty()) EventSystem::SetWorldRaycaster(nullptr);
}

GameObject* Physics2DRaycaster::Raycast(Vec3 world) {
    // The point's z plays no part in the test; among overlapping colliders the one with the lowest
    // z is hit.
    Collider2D* hit = Physics2D::OverlapPoint(world.xy());
    return hit ? hit->gameObject() : nullptr;
}

// ---- Physics2D

namespace Physics2D {

void SetGravity(Vec2 g) {
    P().gravity = g;
    if (P().world) P().world->SetGravity({g.x, g.y});
}

Vec2 gravity() { return P().gravity; }

// The order matters: without its Rigidbody2D's body a collider would get a static body of its own,
// and masses come last because new fixtures upset them.
void SyncTransforms() {
    Prune();
    for (size_t i = 0; i < P().bodies.size(); ++i)
        if (Rigidbody2D* rb = P().bodies[i].get(); rb && rb->isActiveAndEnabled()) PhysicsAccess::SyncBody(*rb);
    for (size_t i = 0; i < P().colliders.size(); ++i)
        if (Collider2D* c = P().colliders[i].get(); c && c->isActiveAndEnabled()) PhysicsAccess::SyncCollider(*c);
    for (size_t i = 0; i < P().bodies.size(); ++i)
        if (Rigidbody2D* rb = P().bodies[i].get()) PhysicsAccess::ApplyMass(*rb);
}

void Step(float dt) {
    // Most games have no bodies at all: a fixed step is then one look at the state.
    PhysicsState& p = P();
    // Queued exits and old pairs count as work too, so the last collider to go still has its Exit
    // delivered.
    if (p.bodies.empty() && p.colliders.empty() && p.pendingExits.empty() && p.touching.empty()) return;
    SyncTransforms();
    for (auto& ref : P().bodies)
        if (Rigidbody2D* rb = ref.get()) PhysicsAccess::ApplyPendingMoves(*rb);
    // The numbers are Box2D's velocity and position iterations. Triggers are handled after the
    // world has stepped, when it is unlocked and callbacks may create or destroy bodies.
    if (dt > 0) World().Step(dt, 8, 3);
    // Write-back may run user code in no way, but keep a snapshot: the list is ours to change.
    auto bodies = P().bodies;
    for (auto& ref : bodies)
        if (Rigidbody2D* rb = ref.get()) PhysicsAccess::WriteBack(*rb);
    UpdateTriggers();
}

Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask) {
    auto all = CollidersAt(worldPoint, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, int layerMask) { return CollidersAt(worldPoint, layerMask); }

// Components stay registered and get new bodies at the next sync. Touching pairs are dropped
// without an Exit, so those still overlapping will Enter again. The pointers must be forgotten
// before the world that owns their targets is destroyed.
void Reset() {
    for (auto& ref : P().bodies)
        if (Rigidbody2D* rb = ref.get()) PhysicsAccess::Forget(*rb);
    for (auto& ref : P().colliders)
        if (Collider2D* c = ref.get()) PhysicsAccess::Forget(*c);
    P().touching.clear();
    P().pendingExits.clear();
    P().world.reset();
    P().gravity = {0, 0};
}

// Includes the static bodies made for colliders without a Rigidbody2D.
int BodyCount() { return P().world ? P().world->GetBodyCount() : 0; }

}  // namespace Physics2D

}  // namespace pondara
