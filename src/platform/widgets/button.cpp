/*
 * Turns pointer clicks into handler calls for push buttons and on/off toggles. A click counts only
 * while the element is interactable, active and enabled and its groups allow interaction. Press
 * and SetIsOn skip that test, so code can call them whatever the state.
 */
#include "platform/widgets/button.h"

#include <nlohmann/json.hpp>

#include "platform/widgets/layout.h"

namespace pondara {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && Ui::GroupsAllowInteraction(gameObject());
}

void Button::Press() {
    // Copy: a handler may remove the button or change its handlers.
    auto handlers = onClick;
    for (auto& h : handlers)
        if (h) h();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Press();
}

void Button::Load(const nlohmann::json& params) { interactable = params.value("interactable", interactable); }

void Toggle::SetIsOn(bool on, bool notify) {
    // Compared before isOn is overwritten: setting the same value again refreshes the check mark
    // but calls no handler.
    bool changed = on != isOn;
    isOn = on;
    if (GameObject* mark = checkmark.get()) mark->SetActive(isOn);
    if (changed && notify) {
        auto handlers = onValueChanged;
        for (auto& h : handlers)
            if (h) h(isOn);
    }
}

void Toggle::Start() {
    // Load writes isOn without touching the check mark, so the two are matched here.
    if (GameObject* mark = checkmark.get()) mark->SetActive(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (interactable && isActiveAndEnabled() && Ui::GroupsAllowInteraction(gameObject())) SetIsOn(!isOn);
}

void Toggle::Load(const nlohmann::json& params) {
    isOn = params.value("isOn", isOn);
    interactable = params.value("interactable", interactable);
}

}  // namespace pondara
