#include "ui/animated_button.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/animator.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_rect.h"

namespace pondara {

void AnimatedButton::Start() {
    m_animator = GetComponent<Animator>();
    inScrollView_ = gameObject()->GetComponentInParent<ScrollRect>() != nullptr;
}

std::string AnimatedButton::TweenId() const {
    return "ButtonPress#" + std::to_string(reinterpret_cast<uintptr_t>(this));
}

void AnimatedButton::ShowPressed() {
    // A button with an animator shows the animator's own "Pressed" motion instead.
    if (m_animator) return;
    // The scale it rests at is the one it had before its first press (a later press may come
    // while it still springs back).
    if (!restKnown_) restScale_ = transform().localScale;
    restKnown_ = true;
    looksPressed_ = true;
    Tweens::Kill(TweenId());
    Tweens::Scale(gameObject(), {restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z}, 0.06f)
        .SetEase(Ease::OutQuad)
        .SetId(TweenId());
}

void AnimatedButton::ShowReleased() {
    if (!looksPressed_) return;
    looksPressed_ = false;
    Tweens::Kill(TweenId());
    Tweens::Scale(gameObject(), restScale_, 0.18f).SetEase(Ease::OutBack).SetId(TweenId());
}

void AnimatedButton::Pressed() {
    if (Animator* animator = m_animator.get()) animator->SetTrigger("Pressed");
    ShowPressed();
    uint64_t press = ++presses_;
    pendingClick_ = press;
    Invoke(
        [this, press] {
            if (press <= cancelledUpTo_) return;  // slid off in a scroll view
            if (pendingClick_ == press) pendingClick_ = 0;
            // A press with no finger (a script's) springs back by itself.
            if (!fingerDown_) ShowReleased();
            InvokeOnClickAction();
        },
        0.1f);
}

void AnimatedButton::Update() {
    if (!fingerDown_) return;
    if (!Input::GetMouseButton(0)) {
        // The release went elsewhere (the pointer left the interface, say).
        fingerDown_ = false;
        ShowReleased();
        return;
    }
    if (inScrollView_ && (Input::mousePosition() - pressAt_).magnitude() > slideTolerance) {
        // A swipe that began on the button: the view scrolls, the button is not clicked.
        CancelPendingClick();
    }
}

void AnimatedButton::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !interactable || !isActiveAndEnabled()) return;
    fingerDown_ = true;
    pressAt_ = data.position;
    if (!clickOnRelease) {
        Pressed();
        return;
    }
    if (Animator* animator = m_animator.get()) animator->SetTrigger("Pressed");
    ShowPressed();
}

void AnimatedButton::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    // Let go because the press became a drag of what holds the button (a scroll view): a swipe.
    if (data.dragging) CancelPendingClick();
    fingerDown_ = false;
    ShowReleased();
}

void AnimatedButton::CancelPendingClick() {
    cancelledUpTo_ = presses_;
    pendingClick_ = 0;
    fingerDown_ = false;
    ShowReleased();
}

void AnimatedButton::OnPointerClick(PointerEventData& data) {
    if (clickOnRelease && data.button == 0 && interactable && isActiveAndEnabled()) InvokeOnClickAction();
}

void AnimatedButton::Press() {
    if (isActiveAndEnabled()) Pressed();
}
void AnimatedButton::InvokeOnClickAction() {
    // Copy: a handler may change the list or remove the button.
    auto handlers = m_OnClick;
    for (auto& h : handlers)
        if (h) h();
}

void AnimatedButton::Load(const nlohmann::json& params) {
    interactable = params.value("interactable", interactable);
    clickOnRelease = params.value("clickOnRelease", clickOnRelease);
}

namespace {
bool TryPress(GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    if (auto* animated = go.GetComponent<AnimatedButton>(); animated && animated->isActiveAndEnabled()) {
        // A script's press stands for a player's touch: the `interactable` switch still applies.
        if (!animated->interactable) return false;
        animated->Press();
        return true;
    }
    if (auto* button = go.GetComponent<Button>(); button && button->IsInteractable()) {
        button->Press();
        return true;
    }
    return false;
}
}  // namespace

bool PressButtonNamed(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        GameObject* go = GameObject::Find(name);
        return go && TryPress(*go);
    }
    for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i) {
            bool pressed = false;
            scene->roots[i]->Visit(
                [&](GameObject& go) {
                    if (!pressed && go.name == name) pressed = TryPress(go);
                },
                false);
            if (pressed) return true;
        }
    }
    return false;
}

}  // namespace pondara
