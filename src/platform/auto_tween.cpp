/*
 * Plays a scale and alpha animation each time the component is enabled. Load fills the settings,
 * OnEnable calls Restart, and Restart starts a tween whose callback feeds eased progress to Apply.
 * tween_ holds that tween's uid, or 0 once it has completed or been stopped.
 */
#include "platform/auto_tween.h"

#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/particles.h"
#include "platform/sprite_renderer.h"
#include "platform/templates.h"

namespace pondara {

void AutoTween::Load(const nlohmann::json& p) {
    if (!p.is_object()) return;
    auto num = [&](const char* key, float fallback) {
        auto it = p.find(key);
        return it != p.end() && it->is_number() ? it->get<float>() : fallback;
    };
    // Either end alone turns the animation on and the other keeps its current value: {"scaleTo":
    // [2, 2]} on a fresh component grows from 1 to 2.
    if (p.contains("scaleFrom") || p.contains("scaleTo")) {
        animateScale = true;
        scaleFrom = p.contains("scaleFrom") ? JsonVec2(p["scaleFrom"], scaleFrom) : scaleFrom;
        scaleTo = p.contains("scaleTo") ? JsonVec2(p["scaleTo"], scaleTo) : scaleTo;
    }
    if (p.contains("alphaFrom") || p.contains("alphaTo")) {
        animateAlpha = true;
        alphaFrom = num("alphaFrom", alphaFrom);
        alphaTo = num("alphaTo", alphaTo);
    }
    duration = std::max(0.f, num("duration", duration));
    delay = std::max(0.f, num("delay", delay));
    if (auto it = p.find("ease"); it != p.end() && it->is_string()) ease = EaseFromName(it->get<std::string>());
    if (auto it = p.find("destroyAfter"); it != p.end() && it->is_boolean()) destroyAfter = it->get<bool>();
}

// A subclass gets null, since copying it as a plain AutoTween would drop its own members.
std::unique_ptr<Component> AutoTween::CopySettings() const {
    // Loaded and not yet played, every member is a setting or at rest.
    if (typeid(*this) != typeid(AutoTween)) return nullptr;
    return std::make_unique<AutoTween>(*this);
}

void AutoTween::Apply(float t) {
    if (animateScale) {
        Vec2 s = Vec2::Lerp(scaleFrom, scaleTo, t);
        auto& ls = transform().localScale;
        ls = {s.x, s.y, ls.z};
    }
    if (animateAlpha)
        if (auto* sr = GetComponent<SpriteRenderer>()) sr->color.a = Mathf::Lerp(alphaFrom, alphaTo, t);
}

void AutoTween::Restart() {
    if (tween_) Tweens::Kill(this);
    finished_ = false;
    // The start values are set at once, so the object does not show its old scale or alpha during
    // the delay.
    Apply(0.f);
    Tween& t = Tweens::Custom(this, duration, [this](float e, float) { Apply(e); });
    t.SetEase(ease).SetDelay(delay).OnComplete([this] {
        finished_ = true;
        tween_ = 0;
        if (destroyAfter && !Effects::IsPooled(gameObject())) Object::Destroy(gameObject());
    });
    tween_ = t.uid();
}

void AutoTween::OnEnable() { Restart(); }

// The tween's callbacks hold a raw this pointer, so it is killed before the component goes idle.
void AutoTween::OnDisable() {
    if (tween_) Tweens::Kill(this);
    tween_ = 0;
}

}  // namespace pondara
