/*
 * Plays one squash-and-wiggle on the object's own scale and rotation. SetAnimation records the
 * rest pose and starts a tween that calls Pose with its progress; completion or ClearAnimation
 * brings the object back to that pose. atRest_ is shared by all of them and tells whether the
 * transform is free or currently being posed. OnEnable starts the animation that Load chose, and
 * OnDisable clears it.
 */
#include "platform/skeleton_animation.h"

#include <cmath>
#include <set>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/tween.h"

namespace pondara {

namespace {
constexpr float kSquash = 0.16f;  // fraction of the size at the deepest squash
constexpr float kWiggle = 9.f;    // degrees at the widest swing
}  // namespace

void SkeletonAnimation::Load(const nlohmann::json& p) {
    if (!p.is_object()) return;
    if (auto it = p.find("animation"); it != p.end() && it->is_string()) autoPlay_ = it->get<std::string>();
    if (auto it = p.find("loop"); it != p.end() && it->is_boolean()) autoLoop_ = it->get<bool>();
    // Zero, negative and tiny durations are raised to 0.05.
    if (auto it = p.find("duration"); it != p.end() && it->is_number())
        animationDuration = std::max(0.05f, it->get<float>());
}

std::unique_ptr<Component> SkeletonAnimation::CopySettings() const {
    // Loaded and not yet played, every member is a setting or at rest.
    if (typeid(*this) != typeid(SkeletonAnimation)) return nullptr;
    return std::make_unique<SkeletonAnimation>(*this);
}

void SkeletonAnimation::Pose(float t) {
    // Squash and stretch twice, wiggle three times, both dying away to rest at t = 1.
    float fade = 1.f - t;
    // Two full sine cycles: at t = 0.125 the sine is 1 and fade is 0.875, so squash is 0.14 and
    // the object is 1.14 times as wide and 0.86 times as high.
    float squash = kSquash * std::sin(t * 2.f * Mathf::PI * 2.f) * fade;
    float swing = kWiggle * std::sin(t * 2.f * Mathf::PI * 3.f) * fade;
    auto& tr = transform();
    tr.localScale = {restScale_.x * (1.f + squash), restScale_.y * (1.f - squash), restScale_.z};
    tr.localRotation = restRotation_ + swing;
}

void SkeletonAnimation::SetAnimation(const std::string& name, bool loop) {
    // An unknown name leaves a running animation alone, and the static set keeps each such name to
    // one log line across all instances.
    if (name != kTouchAnimation) {
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            Debug::LogError(Format("SkeletonAnimation: no animation named \"%s\"", name.c_str()));
        return;
    }
    if (tween_) Tweens::Kill(this);
    tween_ = 0;
    // A restart in mid-swing finds the transform distorted; recording it then would make that
    // distortion the new rest pose.
    if (atRest_) {
        restScale_ = transform().localScale;
        restRotation_ = transform().localRotation;
        atRest_ = false;
    }
    current_ = name;
    loop_ = loop;
    Tween& t = Tweens::Custom(this, animationDuration, [this](float, float raw) { Pose(raw); });
    t.SetEase(Ease::Linear);
    if (loop) t.SetLoops(-1, LoopType::Restart);
    t.OnComplete([this] {
        tween_ = 0;
        // At t = 1 the fade is 0, which lands exactly on the rest values.
        Pose(1.f);
        atRest_ = true;
        current_.clear();
    });
    tween_ = t.uid();
}

void SkeletonAnimation::ClearAnimation() {
    if (tween_) Tweens::Kill(this);
    tween_ = 0;
    // At rest the transform may have been changed by others since, and the recorded values would
    // overwrite that.
    if (!atRest_) {
        transform().localScale = restScale_;
        transform().localRotation = restRotation_;
        atRest_ = true;
    }
    current_.clear();
    loop_ = false;
}

void SkeletonAnimation::OnEnable() {
    if (!autoPlay_.empty()) SetAnimation(autoPlay_, autoLoop_);
}

void SkeletonAnimation::OnDisable() { ClearAnimation(); }

}  // namespace pondara
