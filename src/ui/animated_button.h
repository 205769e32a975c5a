#pragma once
// A button that plays its "Pressed" animation on touch down and runs its handlers 0.1 s later.
#include <functional>
#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/object.h"

namespace pondara {

class Animator;

class AnimatedButton : public Component, public IPointerDownHandler, public IPointerClickHandler {
public:
    bool interactable = true;
    // Runs the handlers on release instead, and only when the press did not become a drag: a
    // button inside a scroll view lets a swipe that starts on it scroll.
    bool clickOnRelease = false;
    std::vector<std::function<void()>> m_OnClick;
    Ref<Animator> m_animator;

    std::vector<std::function<void()>>& onClick() { return m_OnClick; }
    void AddListener(std::function<void()> handler) { m_OnClick.push_back(std::move(handler)); }

    void Start() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // The press without the pointer and without the `interactable` check.
    void Press();
    void InvokeOnClickAction();

    // {"interactable", "clickOnRelease"}
    void Load(const nlohmann::json& params) override;

private:
    void Pressed();
};

// Presses the button on the first active object named `name` (a path works too) that has an
// active AnimatedButton (pressed as by Press()) or an interactable Button. False when there is
// none. Scripts' "press NAME" comes here.
bool PressButtonNamed(const std::string& name);

}  // namespace pondara
