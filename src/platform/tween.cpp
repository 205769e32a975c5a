/*
 * Runs timed animations: the factory calls in Tweens make a Tween through TweenSystem::Add, and
 * Tweens::Update moves the list forward by a frame's microseconds. Step waits out the delay,
 * records the start value, turns elapsed time into loop progress from 0 to 1, eases it, writes the
 * result and fires the completion callback at the end. An ended tween is just marked finished_ and
 * stays in the list until the sweep in Update empties it and keeps it for reuse, so the queries
 * and kills here skip finished entries.
 */
#include "platform/tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/engine_context.h"
#include "platform/object.h"
#include "platform/time.h"

namespace pondara {

// Progress is clamped to 0..1 on the way in, but the result is not: the Back and Elastic curves
// leave that range on purpose before settling on 1.
float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    // c3 is c1 + 1 so that InBack ends on c3 - c1 = 1; its negative square term is what pulls it
    // below 0 first.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The halves meet in the middle: at t = 0.5 the first would give 2 * 0.25 = 0.5 and the
        // second gives 1 - 1/2 = 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine: return 1 - std::cos(t * Mathf::PI / 2);
        case Ease::OutSine: return std::sin(t * Mathf::PI / 2);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) / 2;
        // The power alone gives 2^-10, about 0.001, at t = 0, which would show as a small jump at
        // the start; OutExpo pins its far end for the same reason.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            constexpr float c4 = (2 * Mathf::PI) / 3;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        // Four parabolas of the same steepness, each shifted in time and raised so that it touches
        // 1 where it meets the next. At t = 2/d1 the second has t - 1.5/d1 = 0.5/d1, and n1 * 0.25
        // / d1² = 0.25, plus 0.75 makes 1.
        case Ease::OutBounce: {
            constexpr float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

// The match is exact, case included; an unknown name quietly becomes Linear.
Ease EaseFromName(std::string_view name) {
    static const std::pair<const char*, Ease> names[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},      {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},    {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},      {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InExpo", Ease::InExpo},      {"OutExpo", Ease::OutExpo},
        {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},    {"InOutBack", Ease::InOutBack},
        {"OutElastic", Ease::OutElastic}, {"OutBounce", Ease::OutBounce}};
    for (auto& [n, e] : names)
        if (name == n) return e;
    return Ease::Linear;
}

// Owns the tweens. They are held by pointer so that a Tween& given to a caller stays valid while
// the vector grows or is compacted, though only until the tween has ended and Update has swept it.
struct TweenSystem {
    std::vector<std::unique_ptr<Tween>> tweens;
    // Ended tweens, emptied, for the next ones.
    std::vector<std::unique_ptr<Tween>> spare;
    // Goes up with each Add, also when a spare object is reused, so a uid kept from an ended tween
    // does not match the one now living in its memory.
    uint64_t nextUid = 1;

    static constexpr size_t kMostSpare = 512;

    static TweenSystem& Get() { return ContextState<TweenSystem>(); }

    // Takes a spare object when there is one, which relies on Empty having reset it. A negative
    // duration counts as 0, and the tween first moves in a later step, not here.
    Tween& Add(Object* target, float duration, Tween::Apply apply) {
        std::unique_ptr<Tween> t;
        if (!spare.empty()) {
            t = std::move(spare.back());
            spare.pop_back();
        } else {
            t = std::make_unique<Tween>();
        }
        // hasTarget_ remembers that there was a target, so that Step can tell one destroyed since
        // then from a tween that never had any.
        if (target) {
            t->target_ = Ref<Object>(target);
            t->hasTarget_ = true;
        }
        t->duration_ = std::max(0.f, duration);
        t->durationUs_ = Micros(t->duration_);
        t->apply_ = std::move(apply);
        t->uid_ = nextUid++;
        tweens.push_back(std::move(t));
        return *tweens.back();
    }

    // The common moves carry no std::function: Apply switches on built_ instead, and object_ is a
    // plain pointer that Step uses only after checking target_.
    Tween& AddBuilt(GameObject* go, float duration, Tween::Built built, Vec3 to) {
        Tween& t = Add(go, duration, nullptr);
        t.built_ = built;
        t.object_ = go;
        t.to_ = to;
        return t;
    }

    // Called when the delay has run out rather than at creation, so a tween queued behind another
    // starts from wherever the object is by then. Rotate keeps its single angle in from_.x.
    static void CaptureStart(Tween& t) {
        if (t.built_ != Tween::Built::None) {
            Transform& tr = t.object_->transform();
            switch (t.built_) {
                case Tween::Built::Move: t.from_ = tr.position(); break;
                case Tween::Built::MoveLocal: t.from_ = tr.localPosition; break;
                case Tween::Built::Scale: t.from_ = tr.localScale; break;
                case Tween::Built::Rotate: t.from_.x = tr.localRotation; break;
                case Tween::Built::None: break;
            }
        }
        if (t.captureStart) t.captureStart();
    }

    // A delayed call has nothing to apply, and calling an empty std::function would throw.
    static bool HasApply(const Tween& t) { return t.built_ != Tween::Built::None || t.apply_; }

    // Built-in moves use the eased value only; a function also gets the raw progress, which the
    // punches and shakes work from.
    static void Apply(Tween& t, float eased, float raw) {
        if (t.built_ == Tween::Built::None) {
            t.apply_(eased, raw);
            return;
        }
        Transform& tr = t.object_->transform();
        switch (t.built_) {
            case Tween::Built::Move: tr.SetPosition(Vec3::Lerp(t.from_, t.to_, eased)); break;
            case Tween::Built::MoveLocal: tr.localPosition = Vec3::Lerp(t.from_, t.to_, eased); break;
            case Tween::Built::Scale: tr.localScale = Vec3::Lerp(t.from_, t.to_, eased); break;
            case Tween::Built::Rotate: tr.localRotation = Mathf::Lerp(t.from_.x, t.to_.x, eased); break;
            case Tween::Built::None: break;
        }
    }

    // finished_ is set first, so a Kill from inside the callback returns at once. The callback is
    // moved to a local before the call, so it stays alive whatever it does to the tween.
    static void Finish(Tween& t, bool fireComplete) {
        t.finished_ = true;
        if (fireComplete && t.onComplete_) {
            auto done = std::move(t.onComplete_);
            done();
        }
    }

    static int64_t Micros(float seconds) { return Time::ToMicroseconds(seconds); }

    static void Step(Tween& t, int64_t dt) {
        if (t.finished_) return;
        // A tween whose target is gone ends silently: no last value is written and onComplete_
        // does not run.
        if (t.hasTarget_ && !t.target_) {
            t.finished_ = true;
            return;
        }
        t.elapsed_ += dt;
        int64_t delay = t.delayUs_;
        if (t.elapsed_ < delay) return;
        // The start value is taken before onStart_ runs, so changes made by that callback do not
        // shift it. The callback may also kill the tween, hence the second look at finished_.
        if (!t.started_) {
            t.started_ = true;
            CaptureStart(t);
            if (t.onStart_) t.onStart_();
            if (t.finished_) return;
        }
        int64_t local = t.elapsed_ - delay;
        int64_t d = t.durationUs_;
        // Time past the delay is divided into whole loops; a zero duration gives the largest
        // index, so a tween with a finite loop count ends in its first step.
        int64_t loopIndex = d > 0 ? local / d : INT64_MAX;
        // Negative loops_ means endless, and 0 counts as one loop.
        bool ended = t.loops_ >= 0 && loopIndex >= std::max(1, t.loops_);
        float raw;
        if (ended) {
            // A big frame may jump past the end, so the last value is set from the loop count, not
            // from time. A Yoyo of 2 loops has last = 1, which is odd, and ends at 0, back where
            // it started.
            int last = std::max(1, t.loops_) - 1;
            raw = (t.loopType_ == LoopType::Yoyo && (last % 2 == 1)) ? 0.f : 1.f;
        } else {
            // With d = 1000000 and local = 3250000, loopIndex is 3 and raw is 0.25; a Yoyo runs
            // odd loops backwards and gets 0.75.
            raw = d > 0 ? static_cast<float>(static_cast<double>(local - loopIndex * d) / static_cast<double>(d)) : 1.f;
            if (t.loopType_ == LoopType::Yoyo && (loopIndex % 2 == 1)) raw = 1.f - raw;
        }
        if (HasApply(t)) Apply(t, Evaluate(t.ease_, raw), raw);
        if (t.onUpdate_) t.onUpdate_();
        if (ended) Finish(t, true);
    }

    // Back to a new tween's state, field by field: most of an ended tween is already empty, and
    // building a whole fresh one to move over it cost more than the tween's last step.
    static void Empty(Tween& t) {
        // Supplies the class's own defaults. A field added to Tween needs a line here too, or a
        // reused tween starts with the last one's value.
        static const Tween fresh;
        t.target_.reset();
        t.hasTarget_ = fresh.hasTarget_;
        t.duration_ = fresh.duration_;
        t.delay_ = fresh.delay_;
        t.durationUs_ = fresh.durationUs_;
        t.delayUs_ = fresh.delayUs_;
        t.elapsed_ = fresh.elapsed_;
        t.loops_ = fresh.loops_;
        t.loopsDone_ = fresh.loopsDone_;
        t.loopType_ = fresh.loopType_;
        t.ease_ = fresh.ease_;
        t.started_ = fresh.started_;
        t.finished_ = fresh.finished_;
        t.completeOnKill_ = fresh.completeOnKill_;
        // Swapping with an empty string also gives back its buffer, which clear() would keep.
        if (!t.id_.empty()) std::string().swap(t.id_);
        t.uid_ = fresh.uid_;
        t.built_ = fresh.built_;
        t.object_ = fresh.object_;
        t.from_ = fresh.from_;
        t.to_ = fresh.to_;
        Drop(t.captureStart);
        Drop(t.apply_);
        Drop(t.onStart_);
        Drop(t.onUpdate_);
        Drop(t.onComplete_);
        Drop(t.onLoopIncrement_);
    }
    template <class F>
    static void Drop(F& f) {
        if (f) f = nullptr;
    }

    // When a tween that runs out ends, counted from its creation (microseconds).
    static int64_t EndsAt(const Tween& t) { return t.delayUs_ + t.durationUs_ * std::max(1, t.loops_); }
};

// Without `complete` the tween just stops where it is and no callback runs. With it, the end value
// is written and onComplete_ fires at once, but onStart_ is not called. Killing a finished tween
// does nothing.
void Tween::Kill(bool complete) {
    if (finished_) return;
    if (complete) {
        // A tween killed during its delay has no start value yet, and the punches and shakes write
        // that value back at raw 1.
        if (!started_) {
            started_ = true;
            TweenSystem::CaptureStart(*this);
        }
        if (TweenSystem::HasApply(*this) && (!hasTarget_ || target_)) TweenSystem::Apply(*this, 1.f, 1.f);
        TweenSystem::Finish(*this, true);
    } else {
        finished_ = true;
    }
}

namespace {
// Shifts and multiplications spread each input bit over the result, so neighbouring steps give
// unrelated numbers.
uint32_t Hash(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<uint32_t>(x);
}
// A repeatable pseudo-random value in -1..1 for shake step k of a tween (never the game's stream).
float ShakeNoise(uint64_t uid, int k, int axis) {
    // Hash 0 maps to -1 and the largest hash to 1. The axis runs from 0 to 3 here, below the
    // factor 7, so no two step and axis pairs of one tween share an input.
    return static_cast<float>(Hash(uid * 131 + static_cast<uint64_t>(k) * 7 + static_cast<uint64_t>(axis))) /
               4294967295.f * 2.f -
           1.f;
}
}  // namespace

Tween& Tweens::Move(GameObject* go, Vec3 worldTo, float duration) {
    return TweenSystem::Get().AddBuilt(go, duration, Tween::Built::Move, worldTo);
}

Tween& Tweens::MoveLocal(GameObject* go, Vec3 localTo, float duration) {
    return TweenSystem::Get().AddBuilt(go, duration, Tween::Built::MoveLocal, localTo);
}

// Both functions share one point list, because the start point is only inserted when the tween
// begins. Lengths are therefore measured in each step.
Tween& Tweens::MovePath(GameObject* go, std::vector<Vec3> points, float duration) {
    auto path = std::make_shared<std::vector<Vec3>>(std::move(points));
    Tween& t = TweenSystem::Get().Add(go, duration, [go, path](float e, float) {
        const auto& p = *path;
        if (p.empty()) return;
        if (p.size() == 1) {
            go->transform().SetPosition(p[0]);
            return;
        }
        float total = 0;
        for (size_t i = 1; i < p.size(); ++i) total += Vec3::Distance(p[i - 1], p[i]);
        // Progress is a distance along the whole path, so speed does not depend on how the points
        // are spaced. With segments of 3 and 1, e = 0.875 wants 3.5: the first uses up 3, and the
        // remaining 0.5 is halfway along the second.
        float want = e * total;
        for (size_t i = 1; i < p.size(); ++i) {
            float seg = Vec3::Distance(p[i - 1], p[i]);
            // The last segment takes whatever is left, so rounding or an ease above 1 stops at the
            // final point. A segment of zero length uses k = 1 to avoid dividing by zero.
            if (want <= seg || i + 1 == p.size()) {
                float k = seg > 0 ? std::min(1.f, want / seg) : 1.f;
                go->transform().SetPosition(Vec3::Lerp(p[i - 1], p[i], k));
                return;
            }
            want -= seg;
        }
    });
    // A path starts where the object is.
    t.captureStart = [go, path] { path->insert(path->begin(), go->transform().position()); };
    t.SetEase(Ease::Linear);
    return t;
}

Tween& Tweens::Scale(GameObject* go, Vec3 to, float duration) {
    return TweenSystem::Get().AddBuilt(go, duration, Tween::Built::Scale, to);
}

// Angles are blended as plain numbers, not the shortest way round: from 350 to 10 the object turns
// back through 180.
Tween& Tweens::Rotate(GameObject* go, float toDegrees, float duration) {
    return TweenSystem::Get().AddBuilt(go, duration, Tween::Built::Rotate, Vec3{toDegrees, 0, 0});
}

namespace {
// A sine of `vibrato` half swings under a falling envelope. It is 0 at both ends, so the object
// returns to its start value; more elasticity makes it die away sooner. With vibrato 10 and
// elasticity 1, raw 0.05 gives 1 * 0.95² = 0.9025.
float PunchCurve(float raw, int vibrato, float elasticity) {
    float decay = std::pow(1.f - raw, 1.f + std::max(0.f, elasticity));
    return std::sin(raw * Mathf::PI * static_cast<float>(std::max(1, vibrato))) * decay;
}
}  // namespace

// The start scale lives in shared memory since one function writes it and another reads it.
// Progress is taken raw, so setting another ease does not change the punch.
Tween& Tweens::PunchScale(GameObject* go, Vec3 punch, float duration, int vibrato, float elasticity) {
    auto from = std::make_shared<Vec3>();
    Tween& t = TweenSystem::Get().Add(go, duration, [go, from, punch, vibrato, elasticity](float, float raw) {
        go->transform().localScale = *from + punch * PunchCurve(raw, vibrato, elasticity);
    });
    t.captureStart = [go, from] { *from = go->transform().localScale; };
    return t.SetEase(Ease::Linear);
}

Tween& Tweens::PunchPosition(GameObject* go, Vec3 punch, float duration, int vibrato, float elasticity) {
    auto from = std::make_shared<Vec3>();
    Tween& t = TweenSystem::Get().Add(go, duration, [go, from, punch, vibrato, elasticity](float, float raw) {
        go->transform().localPosition = *from + punch * PunchCurve(raw, vibrato, elasticity);
    });
    t.captureStart = [go, from] { *from = go->transform().localPosition; };
    return t.SetEase(Ease::Linear);
}

Tween& Tweens::ShakePosition(GameObject* go, float duration, float strength, int vibrato) {
    auto from = std::make_shared<Vec3>();
    // The function has to exist before Add hands out the uid, so it reads the uid through this
    // pointer, filled in right after.
    auto uid = std::make_shared<uint64_t>(0);
    Tween& t = TweenSystem::Get().Add(go, duration, [go, from, uid, strength, vibrato](float, float raw) {
        // The offset holds still within a step and jumps at the next one: with vibrato 10, raw
        // 0.37 is step 3, at 0.63 of the strength.
        int k = static_cast<int>(raw * static_cast<float>(std::max(1, vibrato)));
        float fade = 1.f - raw;
        Vec3 offset{ShakeNoise(*uid, k, 0), ShakeNoise(*uid, k, 1), 0};
        // At the end the start position is written back as it was, leaving no rounding residue.
        go->transform().localPosition = raw >= 1.f ? *from : *from + offset * (strength * fade);
    });
    *uid = t.uid();
    t.captureStart = [go, from] { *from = go->transform().localPosition; };
    return t.SetEase(Ease::Linear);
}

Tween& Tweens::ShakeRotation(GameObject* go, float duration, float strength, int vibrato) {
    auto from = std::make_shared<float>();
    auto uid = std::make_shared<uint64_t>(0);
    Tween& t = TweenSystem::Get().Add(go, duration, [go, from, uid, strength, vibrato](float, float raw) {
        int k = static_cast<int>(raw * static_cast<float>(std::max(1, vibrato)));
        go->transform().localRotation = raw >= 1.f ? *from : *from + ShakeNoise(*uid, k, 2) * strength * (1.f - raw);
    });
    *uid = t.uid();
    t.captureStart = [go, from] { *from = go->transform().localRotation; };
    return t.SetEase(Ease::Linear);
}

Tween& Tweens::ShakeScale(GameObject* go, float duration, float strength, int vibrato) {
    auto from = std::make_shared<Vec3>();
    auto uid = std::make_shared<uint64_t>(0);
    Tween& t = TweenSystem::Get().Add(go, duration, [go, from, uid, strength, vibrato](float, float raw) {
        int k = static_cast<int>(raw * static_cast<float>(std::max(1, vibrato)));
        // One noise value serves both x and y, so they grow and shrink by the same amount.
        float n = ShakeNoise(*uid, k, 3) * strength * (1.f - raw);
        go->transform().localScale = raw >= 1.f ? *from : *from + Vec3{n, n, 0};
    });
    *uid = t.uid();
    t.captureStart = [go, from] { *from = go->transform().localScale; };
    return t.SetEase(Ease::Linear);
}

// Without an owner nothing ends this early except a kill; with one, the setter is no longer called
// once the owner is destroyed.
Tween& Tweens::Value(float from, float to, float duration, std::function<void(float)> setter, Object* owner) {
    return TweenSystem::Get().Add(owner, duration, [from, to, setter = std::move(setter)](float e, float) {
        if (setter) setter(Mathf::Lerp(from, to, e));
    });
}

// A tween of zero duration starts and finishes in the same step, the first one at or past the
// delay. If the owner is destroyed before that, the call is dropped.
Tween& Tweens::DelayedCall(float delay, std::function<void()> call, Object* owner) {
    Tween& t = TweenSystem::Get().Add(owner, 0.f, nullptr);
    t.SetDelay(delay).OnComplete(std::move(call));
    return t;
}

Tween& Tweens::Custom(Object* owner, float duration, Tween::Apply apply) {
    return TweenSystem::Get().Add(owner, duration, std::move(apply));
}

int Tweens::Kill(Object* target, bool complete) {
    int n = 0;
    auto& all = TweenSystem::Get().tweens;
    // Goes by index and asks for the size again each time, because onComplete_ may add tweens and
    // move the vector's storage.
    for (size_t i = 0; i < all.size(); ++i) {
        Tween& t = *all[i];
        if (!t.finished_ && t.hasTarget_ && t.target_.get() == target) {
            t.Kill(complete);
            ++n;
        }
    }
    return n;
}

int Tweens::Kill(const std::string& id, bool complete) {
    int n = 0;
    auto& all = TweenSystem::Get().tweens;
    for (size_t i = 0; i < all.size(); ++i) {
        Tween& t = *all[i];
        if (!t.finished_ && t.id_ == id) {
            t.Kill(complete);
            ++n;
        }
    }
    return n;
}

// Ends everything without callbacks or final values; the entries leave the list in the next
// Update.
void Tweens::KillAll() {
    for (auto& t : TweenSystem::Get().tweens) t->finished_ = true;
}

bool Tweens::IsTweening(Object* target) {
    for (auto& t : TweenSystem::Get().tweens)
        if (!t->finished_ && t->hasTarget_ && t->target_.get() == target) return true;
    return false;
}

// A uid that is no longer in the list was swept, so it counts as inactive.
bool Tweens::IsActive(uint64_t uid) {
    for (auto& t : TweenSystem::Get().tweens)
        if (t->uid_ == uid) return !t->finished_;
    return false;
}

size_t Tweens::ActiveCount() {
    size_t n = 0;
    for (auto& t : TweenSystem::Get().tweens) n += t->finished_ ? 0 : 1;
    return n;
}

// Two passes: first step, then sweep. Nothing is removed while callbacks can run from Step, so the
// indices of the first pass hold.
void Tweens::Update(int64_t microseconds) {
    auto& sys = TweenSystem::Get();
    // Tweens created during this pass start next frame.
    size_t count = sys.tweens.size();
    for (size_t i = 0; i < count; ++i) TweenSystem::Step(*sys.tweens[i], microseconds);
    auto& all = sys.tweens;
    size_t kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i]->finished_) {
            // Survivors slide down over the gaps in their old order: of A, B, C with B ended, C
            // moves to slot 1 and the list is cut to 2.
            if (kept != i) all[kept] = std::move(all[i]);
            ++kept;
            continue;
        }
        // Emptied now, as freeing it would: what its callbacks hold goes at the same moment.
        TweenSystem::Empty(*all[i]);
        // When the spare list is full the tween stays in its slot and is freed by a later move
        // over it or by the resize.
        if (sys.spare.size() < TweenSystem::kMostSpare) sys.spare.push_back(std::move(all[i]));
    }
    all.resize(kept);
}

// Tells how long until a delay or a finite tween runs out, INT64_MAX if none will. A tween whose
// delay is over but which has not been stepped is reported through startDue, and its end still
// counts toward the time.
int64_t Tweens::NextTimedEventIn(bool& startDue) {
    int64_t best = INT64_MAX;
    startDue = false;
    for (auto& t : TweenSystem::Get().tweens) {
        if (t->finished_) continue;
        if (!t->started_) {
            // A delay of 500000 with 200000 elapsed leaves 300000; its end lies later still, so it
            // need not be looked at.
            int64_t wait = t->delayUs_ - t->elapsed_;
            if (wait > 0) {
                best = std::min(best, wait);
                continue;
            }
            startDue = true;
        }
        if (t->loops_ >= 0) best = std::min(best, std::max<int64_t>(0, TweenSystem::EndsAt(*t) - t->elapsed_));
    }
    return best;
}

// Unlike NextTimedEventIn, a start that is due makes the answer 0. An endless tween that has
// started adds nothing, though it still changes in each step.
int64_t Tweens::NextEventIn() {
    int64_t best = INT64_MAX;
    for (auto& t : TweenSystem::Get().tweens) {
        if (t->finished_) continue;
        if (!t->started_) {
            best = std::min(best, std::max<int64_t>(0, t->delayUs_ - t->elapsed_));
        } else if (t->loops_ >= 0) {
            best = std::min(best, std::max<int64_t>(0, TweenSystem::EndsAt(*t) - t->elapsed_));
        }
    }
    return best;
}

}  // namespace pondara
