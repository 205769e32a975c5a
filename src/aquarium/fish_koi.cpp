#include "aquarium/fish_koi.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "aquarium/decorations.h"
#include "platform/camera.h"
#include "platform/engine_context.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/templates.h"
#include "platform/time.h"

namespace pondara {

// ---- FishKoiMovementAIRigidbody

void FishKoiMovementAIRigidbody::Find() {
    if (!rb2D) rb2D = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
    if (!col2D) col2D = Ref<CircleCollider2D>(GetComponent<CircleCollider2D>());
}

void FishKoiMovementAIRigidbody::Awake() { Find(); }

Vec3 FishKoiMovementAIRigidbody::velocity() const {
    if (!rb2D) return {};
    Vec2 v = rb2D->velocity();
    return {v.x, v.y, 0};
}

void FishKoiMovementAIRigidbody::SetVelocity(Vec3 v) {
    if (rb2D) rb2D->SetVelocity(v.xy());
}

float FishKoiMovementAIRigidbody::rotation() const { return rb2D ? rb2D->rotation() : transform().rotation(); }

void FishKoiMovementAIRigidbody::MoveRotation(float degrees) {
    if (rb2D) rb2D->MoveRotation(degrees);
}

Vec3 FishKoiMovementAIRigidbody::position() const {
    if (!rb2D) return transform().position();
    Vec2 p = rb2D->position();
    return {p.x, p.y, transform().position().z};
}

// ---- FishKoiSteering

void FishKoiSteering::Awake() { rb = Ref<FishKoiMovementAIRigidbody>(GetComponent<FishKoiMovementAIRigidbody>()); }

void FishKoiSteering::Load(const nlohmann::json& p) {
    maxVelocity = p.value("maxVelocity", maxVelocity);
    maxAcceleration = p.value("maxAcceleration", maxAcceleration);
    turnSpeed = p.value("turnSpeed", turnSpeed);
    smoothing = p.value("smoothing", smoothing);
    numSamplesForSmoothing = p.value("numSamplesForSmoothing", numSamplesForSmoothing);
}

Vec3 FishKoiSteering::Seek(Vec3 targetPosition, float maxSeekAccel) {
    Vec3 here = rb ? rb->position() : transform().position();
    return Steering::Seek(here, targetPosition, maxSeekAccel);
}

void FishKoiSteering::Steer(Vec3 linearAcceleration) {
    if (!rb) return;
    Vec2 v = Steering::Accelerate(rb->velocity().xy(), linearAcceleration, Time::fixedDeltaTime(), maxVelocity);
    rb->SetVelocity(Vec3{v.x, v.y, 0});
}

void FishKoiSteering::LookWhereYoureGoing() {
    if (!rb) return;
    Vec3 direction = rb->velocity();
    if (smoothing) direction = velocitySamples.PushAndAverage(direction, numSamplesForSmoothing);
    LookAtDirection(direction);
}

void FishKoiSteering::LookAtDirection(Vec3 direction) {
    if (!rb) return;
    auto angle = Steering::TurnTowards(direction, rb->rotation(), Time::fixedDeltaTime(), turnSpeed);
    if (angle) rb->MoveRotation(*angle);
}

// ---- FishKoiPointMove

void FishKoiPointMove::TakeWayPoints() {
    targetVector.clear();
    for (const auto& t : listTarget) targetVector.push_back(t ? t->transform().position() : Vec3{});
}

void FishKoiPointMove::Awake() { TakeWayPoints(); }

void FishKoiPointMove::Start() {
    steeringBasics = Ref<FishKoiSteering>(GetComponent<FishKoiSteering>());
    // A scene that hands over the way points after creating the fish still gets them taken once.
    if (targetVector.size() != listTarget.size()) TakeWayPoints();
}

void FishKoiPointMove::Update() {
    // Seen here and handled in the next physics step: a frame may run no physics step at all, and
    // a touch begun in it would otherwise be lost.
    if (Input::touchCount() < 1) return;
    Touch t = Input::GetTouch(0);
    if (t.phase != TouchPhase::Began) return;
    if (ignoreTouchesOnInterface && EventSystem::pointerConsumedByUI()) return;
    touchPending_ = true;
    touchScreen_ = t.position;
}

void FishKoiPointMove::CallTo(Vec3 worldPoint) {
    targetPosition = worldPoint;
    targetPosition.z = 0;
    targetPosition.x += Random::Range(-0.5f, 0.5f);
    targetPosition.y += Random::Range(-0.5f, 0.5f);
    if (!isShowEffect && ObjectVonNuoc) {
        if (GameObject* fountain = Templates::Instantiate(ObjectVonNuoc, targetPosition)) {
            fountain->transform().localRotation = 0;
            if (!fountain->GetComponent<DestroyVonNuoc>()) fountain->AddComponent<DestroyVonNuoc>();
            if (!fountain->GetComponent<TriggerVonNuocControl>()) fountain->AddComponent<TriggerVonNuocControl>();
            if (!fountain->GetComponent<Collider2D>()) {
                auto* trigger = fountain->AddComponent<CircleCollider2D>();
                trigger->isTrigger = true;
                trigger->radius = 0.6f;
            }
            isShowEffect = true;
        }
    }
    IsClick = true;
    newTarget = targetPosition;
}

void FishKoiPointMove::FixedUpdate() {
    if (touchPending_) {
        touchPending_ = false;
        Camera* camera = Camera::main();
        if (camera) {
            CallTo(camera->ScreenToWorldPoint(touchScreen_));
            return;
        }
    }
    // Not while called: a fish that had just reached a way point when the touch came would
    // otherwise swap the touched point for its next way point and never come.
    if (!isMoving && !IsClick && !listTarget.empty()) {
        int i = Random::Range(0, Steering::WanderPickLimit(static_cast<int>(listTarget.size())));
        PostionCurrent = listTarget[i];
        newTarget = i < static_cast<int>(targetVector.size()) ? targetVector[i] : Vec3{};
        isMoving = true;
    }
    if (!IsClick && PostionCurrent &&
        Steering::WithinSquare(transform().position(), PostionCurrent->transform().position(), valueOffsetTurn)) {
        isMoving = false;
        IsClick = false;
    }
    if (!steeringBasics) return;
    Vec3 a = steeringBasics->Seek(newTarget, steeringBasics->maxAcceleration);
    steeringBasics->Steer(a);
    steeringBasics->LookWhereYoureGoing();
}

void FishKoiPointMove::SetSeaweedShake(GameObject* other, bool shaking) {
    if (!other || !other->CompareTag(kSeaweedTag)) return;
    if (auto* seaweed = other->GetComponent<ScaleRongReuControl>()) seaweed->IsRungRongReu = shaking;
}

void FishKoiPointMove::OnTriggerEnter2D(GameObject* other) { SetSeaweedShake(other, true); }
void FishKoiPointMove::OnTriggerStay2D(GameObject* other) { SetSeaweedShake(other, false); }
void FishKoiPointMove::OnTriggerExit2D(GameObject* other) { SetSeaweedShake(other, false); }

// ---- the fountain

void DestroyVonNuoc::Start() { StartCoroutine(Run()); }

Routine DestroyVonNuoc::Run() {
    co_await Wait(releaseDelay);
    FishKoiPointMove::isShowEffect = false;
    released_ = true;
    co_await Wait(lifetime);
    Object::Destroy(gameObject());
}

void DestroyVonNuoc::OnDestroy() {
    // Gone before its release (the scene was left at once): the flag is shared by every fish and
    // survives scenes, so it would otherwise stop every later fountain.
    if (!released_) FishKoiPointMove::isShowEffect = false;
}

void TriggerVonNuocControl::Release(GameObject* other) {
    if (!other || !other->CompareTag(FishKoiPointMove::kTag)) return;
    if (auto* fish = other->GetComponent<FishKoiPointMove>()) {
        fish->IsClick = false;
        fish->isMoving = false;
    }
}

void TriggerVonNuocControl::OnTriggerEnter2D(GameObject* other) { Release(other); }
void TriggerVonNuocControl::OnTriggerStay2D(GameObject* other) { Release(other); }

// ---- the swimming look

float KoiSwimAnimation::TiltFor(float headingDegrees, bool mirrored, float maxTilt) {
    // Measured from the way the picture faces; a mirrored fish tilts its nose the other way round.
    float apparent = std::remainder(mirrored ? headingDegrees - 180.f : headingDegrees, 360.f);
    return std::clamp(apparent, -maxTilt, maxTilt);
}

void KoiSwimAnimation::Start() {
    if (Transform* v = transform().Find("Visual")) visual_ = Ref<GameObject>(v->gameObject());
    if (Transform* b = transform().Find("Visual/Body")) body_ = Ref<GameObject>(b->gameObject());
    if (Transform* t = transform().Find("Visual/TailPivot")) tail_ = Ref<GameObject>(t->gameObject());
    // Fish in one tank should not beat in step.
    phase_ = Random::Range(0.f, 2 * Mathf::PI);
}

void KoiSwimAnimation::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    Vec3 here = transform().position();
    float instant = hasLast_ ? Vec3::Distance(here, lastPosition_) / dt : 0;
    lastPosition_ = here;
    hasLast_ = true;
    speed_ += (instant - speed_) * std::min(1.f, dt * 4);
    float t = fullSpeed > 0 ? std::clamp(speed_ / fullSpeed, 0.f, 1.f) : 0;
    float beats = Mathf::Lerp(beatsPerSecondAtRest, beatsPerSecondAtFullSpeed, t);
    phase_ = std::fmod(phase_ + 2 * Mathf::PI * beats * dt, 2 * Mathf::PI);
    tailAngle_ = tailAmplitude * (0.6f + 0.4f * t) * std::sin(phase_);

    // Heading left, the picture turns round (mirrored, squashing through a thin moment that reads
    // as a turn) instead of swimming belly up; it never stands on its tail.
    float heading = transform().rotation();
    float c = std::cos(heading * Mathf::Deg2Rad);
    if (c < -0.15f) flipped_ = true;
    if (c > 0.15f) flipped_ = false;
    if (GameObject* visual = visual_.get()) {
        Transform& v = visual->transform();
        float target = flipped_ ? -1.f : 1.f;
        float& sx = v.localScale.x;
        float step = 10.f * dt;
        sx = std::fabs(target - sx) <= step ? target : sx + (target > sx ? step : -step);
        v.localRotation = TiltFor(heading, sx < 0, maxTilt) - heading;
    }
    if (GameObject* tail = tail_.get()) tail->transform().localRotation = tailAngle_;
    if (GameObject* body = body_.get()) {
        body->transform().localRotation = -bodyWave * std::sin(phase_ - 0.8f);
        body->transform().localScale.x = 1.f + 0.025f * std::sin(2 * phase_);
    }
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(FishKoiPointMove::isShowEffect);
}  // namespace

}  // namespace pondara
