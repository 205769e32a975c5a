#include "ui/animated_button.h"

#include <nlohmann/json.hpp>

#include "platform/animator.h"
#include "platform/scene.h"
#include "platform/widgets/button.h"

namespace pondara {

void AnimatedButton::Start() { m_animator = GetComponent<Animator>(); }

void AnimatedButton::Pressed() {
    if (Animator* animator = m_animator.get()) animator->SetTrigger("Pressed");
    Invoke([this] { InvokeOnClickAction(); }, 0.1f);
}

void AnimatedButton::OnPointerDown(PointerEventData& data) {
    if (data.button != 0 || !interactable || !isActiveAndEnabled()) return;
    if (!clickOnRelease) {
        Pressed();
        return;
    }
    if (Animator* animator = m_animator.get()) animator->SetTrigger("Pressed");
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
            scene->roots[i]->Visit([&](GameObject& go) {
                if (!pressed && go.name == name) pressed = TryPress(go);
            }, false);
            if (pressed) return true;
        }
    }
    return false;
}

}  // namespace pondara
