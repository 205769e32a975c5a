#pragma once
// Flat physics on Box2D: bodies, circle and box colliders, triggers and point queries.
//
// One world, stepped in the engine's fixed step. Before a step, transforms moved by code are
// pushed into their bodies; after it, moving bodies write their positions back. Bodies and
// fixtures are made lazily at the next sync, so components may be added in any order and a
// template placed after it woke up starts where it was put.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

class b2Body;
class b2Fixture;

namespace pondara {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.f;
    float linearDrag = 0.f;
    float angularDrag = 0.05f;
    float gravityScale = 1.f;
    bool freezeRotation = false;

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 position() const;   // world, as the body has it
    float rotation() const;  // degrees
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body there in the next physics step.
    void MovePosition(Vec2 worldPosition);
    // Turns the body to this angle (degrees) in the next physics step.
    void MoveRotation(float degrees);

    // {"bodyType": "Dynamic"|"Kinematic"|"Static", "mass", "linearDrag", "angularDrag",
    //  "gravityScale", "freezeRotation"}
    void Load(const nlohmann::json& params) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody2D() override;

    b2Body* body() const { return body_; }

private:
    friend struct PhysicsAccess;
    b2Body* body_ = nullptr;
    Vec2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0.f;
    bool hasPendingMove_ = false;
    Vec2 pendingMove_{};
    bool hasPendingTurn_ = false;
    float pendingTurn_ = 0.f;
    Vec2 pendingForce_{};
    Vec2 pendingImpulse_{};
    // What the body and the transform agreed on after the last sync.
    Vec3 syncedPosition_{};
    float syncedRotation_ = 0.f;
    RigidbodyType2D builtType_ = RigidbodyType2D::Dynamic;
    float builtMass_ = -1.f;
    int massDirty_ = 0;
};

class Collider2D : public Component {
public:
    Vec2 offset{};
    bool isTrigger = false;

    // The body this collider is part of: the Rigidbody2D on its own object, or null for a static
    // one. (A collider on a child of a body's object gets a static body of its own.)
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the collider as it stands now.
    bool OverlapPoint(Vec2 worldPoint);

    void OnEnable() override;
    void OnDisable() override;
    ~Collider2D() override;

    b2Fixture* fixture() const { return fixture_; }
    uint64_t id() const { return id_; }

protected:
    void LoadCommon(const nlohmann::json& params);
    // A change of shape takes effect at the next sync.
    void MarkShapeDirty() { shapeDirty_ = true; }

private:
    friend struct PhysicsAccess;
    virtual bool BuildShape(b2Fixture*& out, b2Body* body, Vec3 lossyScale) = 0;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider with no Rigidbody2D
    b2Body* fixtureBody_ = nullptr;
    uint64_t id_ = 0;
    Vec3 builtScale_{};
    Vec2 builtOffset_{};
    bool builtTrigger_ = false;
    float builtSize_[2] = {0, 0};
    bool shapeDirty_ = true;
    Vec3 syncedPosition_{};
    float syncedRotation_ = 0.f;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    // {"radius", "offset": [x, y], "isTrigger"}
    void Load(const nlohmann::json& params) override;

private:
    bool BuildShape(b2Fixture*& out, b2Body* body, Vec3 lossyScale) override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    // {"size": [w, h], "offset": [x, y], "isTrigger"}
    void Load(const nlohmann::json& params) override;

private:
    bool BuildShape(b2Fixture*& out, b2Body* body, Vec3 lossyScale) override;
};

// Lets pointer events reach world objects through their colliders: while one is enabled (on the
// main camera, by custom), a press that hits no interface element goes to the collider under it.
class Physics2DRaycaster : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // The object the pointer hits at this world point, or null.
    static GameObject* Raycast(Vec3 world);
};

namespace Physics2D {
// Default zero: the tank has no gravity. A body's gravityScale multiplies this.
void SetGravity(Vec2 gravity);
Vec2 gravity();

// Colliders containing the point, enabled ones only, triggers included. With several, the one
// nearest the viewer (lowest z) comes first; `layerMask` selects object layers (bit per layer).
Collider2D* OverlapPoint(Vec2 worldPoint, int layerMask = -1);
std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, int layerMask = -1);

// The engine runs this in every fixed step from the first body or collider on (a game without
// physics has no such system); tests may call it directly.
void Step(float dt);
// Brings bodies up to date with transforms changed by code (queries do it by themselves).
void SyncTransforms();
// Drops the world and every body in it (components keep working and rebuild theirs).
void Reset();
// Bodies in the world (tests).
int BodyCount();
}  // namespace Physics2D

}  // namespace pondara
