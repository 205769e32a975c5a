#pragma once
// Koi fish: steering on a flat physics body between way points, called by a touch to a fountain,
// and a swimming look (tail beat, body wave, belly kept down whichever way it swims).
#include <cstdint>
#include <string>
#include <vector>

#include "aquarium/steering_math.h"
#include "platform/object.h"

namespace pondara {

class Rigidbody2D;
class CircleCollider2D;
class Prefab;

// Reads and writes the body's velocity and rotation in the plane.
class FishKoiMovementAIRigidbody : public Component {
public:
    Ref<Rigidbody2D> rb2D;
    Ref<CircleCollider2D> col2D;

    void Awake() override;
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // Body angle, degrees about z.
    float rotation() const;
    // Turned by the physics engine in the next step.
    void MoveRotation(float degrees);
    Vec3 position() const;

private:
    void Find();
};

class FishKoiSteering : public Component {
public:
    float maxVelocity = 3.5f;
    float maxAcceleration = 10.f;
    float turnSpeed = 20.f;
    bool smoothing = true;
    int numSamplesForSmoothing = 5;
    Steering::VelocitySamples velocitySamples;
    Ref<FishKoiMovementAIRigidbody> rb;

    void Awake() override;
    Vec3 Seek(Vec3 targetPosition, float maxSeekAccel);
    void Steer(Vec3 linearAcceleration);
    void LookWhereYoureGoing();
    void LookAtDirection(Vec3 direction);
    void Load(const nlohmann::json& params) override;
};

class FishKoiPointMove : public Component {
public:
    static inline const char* kTag = "FishKoi";
    static inline const char* kSeaweedTag = "ItemRongReu";

    Ref<GameObject> PostionCurrent;           // the way point sought while wandering
    std::vector<Ref<GameObject>> listTarget;  // this fish's way points
    const Prefab* ObjectVonNuoc = nullptr;    // the fountain
    float valueOffsetTurn = 2.f;
    Ref<FishKoiSteering> steeringBasics;
    std::vector<Vec3> targetVector;
    Vec3 newTarget{};
    bool isMoving = false;
    bool IsClick = false;
    Vec3 targetPosition{};
    // Shared by every fish: a fountain was just made for the current touch.
    static inline bool isShowEffect = false;

    // Taps that begin on the interface (a button) do not call the fish.
    bool ignoreTouchesOnInterface = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(GameObject* other) override;
    void OnTriggerStay2D(GameObject* other) override;
    void OnTriggerExit2D(GameObject* other) override;

    // Calls the fish to a world point, as a begun touch does (also used by tests and bots).
    void CallTo(Vec3 worldPoint);

private:
    void TakeWayPoints();
    void SetSeaweedShake(GameObject* other, bool shaking);
    bool touchPending_ = false;
    Vec2 touchScreen_{};
};

// Lives on the fountain: lets the next touch make a new one after 0.1 s, removes itself after 10 s.
class DestroyVonNuoc : public Component {
public:
    float releaseDelay = 0.1f;
    float lifetime = 10.f;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Run();
    bool released_ = false;
};

// A fish that reaches the fountain goes back to wandering.
class TriggerVonNuocControl : public Component {
public:
    void OnTriggerEnter2D(GameObject* other) override;
    void OnTriggerStay2D(GameObject* other) override;

private:
    void Release(GameObject* other);
};

// The swimming look. Expects children "Body" and "TailPivot" (with the tail picture under it);
// beats the tail faster the faster the fish swims and keeps the belly down when it heads left.
class KoiSwimAnimation : public Component {
public:
    float tailAmplitude = 24.f;  // degrees
    float beatsPerSecondAtRest = 1.2f;
    float beatsPerSecondAtFullSpeed = 3.5f;
    float fullSpeed = 3.5f;
    float bodyWave = 4.f;  // degrees of body sway against the tail
    // The body steers to its full heading; the picture of this side-view fish only faces left or
    // right (mirrored) and tilts up or down at most this much.
    float maxTilt = 28.f;  // degrees
    void Start() override;
    void Update() override;
    // The tail's angle now (tests).
    float tailAngle() const { return tailAngle_; }
    bool bellyFlipped() const { return flipped_; }
    // The picture's tilt for a heading (degrees) when it faces left (`mirrored`) or right.
    static float TiltFor(float headingDegrees, bool mirrored, float maxTilt);

private:
    Ref<GameObject> visual_, body_, tail_;
    float phase_ = 0;
    float tailAngle_ = 0;
    bool flipped_ = false;
    Vec3 lastPosition_{};
    bool hasLast_ = false;
    float speed_ = 0;
};

}  // namespace pondara
