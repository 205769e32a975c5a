#include "platform/animator.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace pondara {

namespace {
std::map<std::string, AnimatorController>& Controllers() {
    static std::map<std::string, AnimatorController> controllers;
    return controllers;
}
}  // namespace

void Animator::RegisterController(const std::string& name, AnimatorController c) { Controllers()[name] = std::move(c); }

const AnimatorController* Animator::FindController(const std::string& name) {
    auto it = Controllers().find(name);
    return it == Controllers().end() ? nullptr : &it->second;
}

std::string Animator::TweenId() const { return Format("animator-%p", static_cast<const void*>(this)); }

void Animator::Enter(const std::string& name, const AnimatorState& s) {
    bool completeOld = false;
    if (const AnimatorController* c = FindController(controller)) {
        auto old = c->states.find(current_);
        completeOld = old != c->states.end() && old->second.completeWhenLeft;
    }
    Tweens::Kill(TweenId(), completeOld);
    current_ = name;
    enteredAt_ = Time::timeAsDouble();
    finished_ = false;
    if (s.enter) s.enter(*gameObject(), TweenId());
}

void Animator::EnterDefault() {
    if (!current_.empty()) return;
    const AnimatorController* c = FindController(controller);
    if (c && !c->defaultState.empty()) Play(c->defaultState);
}

void Animator::Play(const std::string& state) {
    const AnimatorController* c = FindController(controller);
    if (!c) {
        Debug::LogError(Format("Animator on %s: no controller \"%s\"", gameObject()->name.c_str(), controller.c_str()));
        return;
    }
    auto it = c->states.find(state);
    if (it == c->states.end()) {
        Debug::LogError(Format("Animator on %s: no state \"%s\"", gameObject()->name.c_str(), state.c_str()));
        return;
    }
    Enter(state, it->second);
}

void Animator::SetTrigger(const std::string& trigger) {
    const AnimatorController* c = FindController(controller);
    if (!c) return;
    auto it = c->triggers.find(trigger);
    if (it == c->triggers.end()) return;
    Play(it->second);
}

float Animator::stateTime() const { return static_cast<float>(Time::timeAsDouble() - enteredAt_); }
bool Animator::isPlaying() const { return !finished_; }

void Animator::OnEnable() { EnterDefault(); }
void Animator::Start() { EnterDefault(); }

void Animator::Update() {
    if (finished_) return;
    const AnimatorController* c = FindController(controller);
    if (!c) return;
    auto it = c->states.find(current_);
    if (it == c->states.end()) return;
    if (stateTime() + 1e-6 < it->second.duration) return;
    finished_ = true;
    // The motion is over: its last frame may not have been applied yet this frame.
    Tweens::Kill(TweenId(), true);
    if (!it->second.next.empty()) Play(it->second.next);
}

void Animator::Load(const nlohmann::json& params) {
    controller = params.value("controller", controller);
    // A template's animator is enabled before its data arrives.
    if (isActiveAndEnabled()) EnterDefault();
}

void Animator::RegisterBuiltinControllers() {
    AnimatorController popup;
    popup.defaultState = "Open";
    AnimatorState open;
    open.enter = [](GameObject& go, const std::string& id) {
        go.transform().localScale = {0, 0, 1};
        Tweens::Scale(&go, {1, 1, 1}, 0.35f).SetEase(Ease::OutBack).SetId(id);
    };
    open.duration = 0.35f;
    popup.states["Open"] = open;
    AnimatorState close;
    close.enter = [](GameObject& go, const std::string& id) {
        Tweens::Scale(&go, {0, 0, 1}, 0.3f).SetEase(Ease::InBack).SetId(id);
    };
    close.duration = 0.3f;
    close.next = "Closed";
    popup.states["Close"] = close;
    popup.states["Closed"] = AnimatorState{};
    RegisterController("Popup", popup);

    AnimatorController button;
    button.defaultState = "Normal";
    button.states["Normal"] = AnimatorState{};
    AnimatorState pressed;
    pressed.enter = [](GameObject& go, const std::string& id) {
        Tweens::PunchScale(&go, {-0.12f, -0.12f, 0}, 0.2f, 4, 0.5f).SetId(id);
    };
    pressed.duration = 0.2f;
    pressed.next = "Normal";
    pressed.completeWhenLeft = true;
    button.states["Pressed"] = pressed;
    button.triggers["Pressed"] = "Pressed";
    RegisterController("Button", button);
}

}  // namespace pondara
