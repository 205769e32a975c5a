#pragma once
// A pressable element: a click (press and release on it, no drag) runs its handlers in order.
// Toggle: a click flips `isOn` and shows or hides its check mark.
#include <functional>
#include <vector>

#include "platform/event_system.h"
#include "platform/object.h"

namespace pondara {

class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // Whether a click would run the handlers now.
    bool IsInteractable() const;
    // Runs the handlers (a click without the pointer; scripts use it).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void Load(const nlohmann::json& params) override;
};

class Toggle : public Component, public IPointerClickHandler {
public:
    bool isOn = true;
    bool interactable = true;
    Ref<GameObject> checkmark;  // shown while on
    std::vector<std::function<void(bool)>> onValueChanged;

    void SetIsOn(bool on, bool notify = true);
    void Start() override;
    void OnPointerClick(PointerEventData& data) override;
    void Load(const nlohmann::json& params) override;
};

}  // namespace pondara
