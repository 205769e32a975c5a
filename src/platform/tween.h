#pragma once
// Tweens: values animated over time with easing, owned by the object they move. A tween whose
// target object has been destroyed ends silently (no completion callback).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/time.h"

namespace pondara {

class GameObject;
class Object;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutElastic,
    OutBounce
};
float Evaluate(Ease ease, float t);
// "OutBack" → Ease::OutBack; unknown names give Linear.
Ease EaseFromName(std::string_view name);

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    using Apply = std::function<void(float easedT, float rawT)>;

    Tween& SetEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        delayUs_ = Time::ToMicroseconds(seconds);
        return *this;
    }
    // loops: total number of plays; -1 plays for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops;
        loopType_ = type;
        return *this;
    }
    // Loops for about `seconds` and then rests where it started: for loops that only draw the
    // eye, so that a screen left alone comes to rest (and its window can sleep).
    Tween& SetLoopsFor(float seconds, LoopType type = LoopType::Yoyo) {
        int plays = duration_ > 0 ? std::max(1, static_cast<int>(seconds / duration_)) : 1;
        if (type == LoopType::Yoyo && plays % 2) ++plays;  // there and back again
        return SetLoops(plays, type);
    }
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& OnStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f) {
        onUpdate_ = std::move(f);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    // Uses game time that ignores pausing (reserved; the game has no time scale yet).
    Tween& SetUpdate(bool unscaled) { return *this; }

    uint64_t uid() const { return uid_; }
    const std::string& id() const { return id_; }
    float duration() const { return duration_; }
    bool isActive() const { return !finished_; }
    // Ends the tween; with `complete` it first jumps to its end and fires its completion.
    void Kill(bool complete = false);
    // Called when the tween actually starts (after its delay): captures start values.
    std::function<void()> captureStart;

private:
    friend class Tweens;
    friend struct TweenSystem;
    // An ended tween is kept for the next one: TweenSystem::Empty resets each field below (and
    // captureStart), so a new field needs a line there too.
    Ref<Object> target_;
    bool hasTarget_ = false;
    float duration_ = 0;
    float delay_ = 0;
    int64_t durationUs_ = 0, delayUs_ = 0;  // the same in microseconds, as every step reads them
    int64_t elapsed_ = 0;                   // microseconds: ends land on their exact moment whatever the steps
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool started_ = false;
    bool finished_ = false;
    bool completeOnKill_ = false;
    std::string id_;
    uint64_t uid_ = 0;
    // The common moves of one object's transform are done here, without a callback of their own.
    enum class Built : uint8_t { None, Move, MoveLocal, Scale, Rotate };
    Built built_ = Built::None;
    GameObject* object_ = nullptr;
    Vec3 from_{}, to_{};
    Apply apply_;
    std::function<void()> onStart_, onUpdate_, onComplete_, onLoopIncrement_;
};

// Creation helpers. Each returns the new tween for chaining (valid until it ends; store uid()).
class Tweens {
public:
    static Tween& Move(GameObject* go, Vec3 worldTo, float duration);
    static Tween& MoveLocal(GameObject* go, Vec3 localTo, float duration);
    // Through every point in order, in straight segments of equal time per unit length.
    static Tween& MovePath(GameObject* go, std::vector<Vec3> worldPoints, float duration);
    static Tween& Scale(GameObject* go, Vec3 to, float duration);
    static Tween& Rotate(GameObject* go, float toDegrees, float duration);
    // Swings the scale / position by `punch` and back, `vibrato` times, settling on the start.
    static Tween& PunchScale(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween& PunchPosition(GameObject* go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween& ShakePosition(GameObject* go, float duration, float strength = 0.3f, int vibrato = 10);
    static Tween& ShakeRotation(GameObject* go, float duration, float strength = 20.f, int vibrato = 10);
    static Tween& ShakeScale(GameObject* go, float duration, float strength = 0.2f, int vibrato = 10);
    // A number from `from` to `to`, handed to `setter` each frame. `owner` (optional) ends it.
    static Tween& Value(float from, float to, float duration, std::function<void(float)> setter,
                        Object* owner = nullptr);
    static Tween& DelayedCall(float delay, std::function<void()> call, Object* owner = nullptr);
    // Any property: apply(eased t in 0..1) each frame.
    static Tween& Custom(Object* owner, float duration, Tween::Apply apply);

    static int Kill(Object* target, bool complete = false);
    static int Kill(const std::string& id, bool complete = false);
    static void KillAll();
    static bool IsTweening(Object* target);
    static bool IsActive(uint64_t uid);
    static size_t ActiveCount();

    // The engine advances every tween by the frame time (microseconds).
    static void Update(int64_t microseconds);
    // Microseconds until the soonest tween event (a start after a delay or an end); INT64_MAX if
    // none.
    static int64_t NextEventIn();
    // Microseconds until the next start (after a delay) or end of a tween, counting the end of a
    // tween that has not started yet but will at the next update; `startDue` tells whether there
    // is such a tween. INT64_MAX when nothing is pending.
    static int64_t NextTimedEventIn(bool& startDue);
};

}  // namespace pondara
