#pragma once
// A button that shows itself pressed (its animator's "Pressed" motion; without an animator it is
// pushed in while the finger is on it and springs back on release) and runs its handlers 0.1 s
// after the touch. Inside a scroll view a press that slides
// off the button before then is a swipe: its click is cancelled.
#include <functional>
#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class Animator;

class AnimatedButton : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
public:
    bool interactable = true;
    // Runs the handlers on release instead, and only when the press did not become a drag: a
    // button inside a scroll view lets a swipe that starts on it scroll.
    bool clickOnRelease = false;
    // Scale of the pressed look, of the button's own scale.
    float pressedScale = 0.9f;
    // Pixels the finger may slide before a press inside a scroll view is a swipe.
    float slideTolerance = 12.f;
    std::vector<std::function<void()>> m_OnClick;
    Ref<Animator> m_animator;

    std::vector<std::function<void()>>& onClick() { return m_OnClick; }
    void AddListener(std::function<void()> handler) { m_OnClick.push_back(std::move(handler)); }

    void Start() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    // The press without the pointer and without the `interactable` check.
    void Press();
    void InvokeOnClickAction();

    // Whether the button shows its pressed look now, and whether a click is still to come.
    bool looksPressed() const { return looksPressed_; }
    bool clickPending() const { return pendingClick_ != 0; }

    // {"interactable", "clickOnRelease"}
    void Load(const nlohmann::json& params) override;

private:
    void Pressed();
    void ShowPressed();
    void ShowReleased();
    std::string TweenId() const;
    void CancelPendingClick();

    Vec3 restScale_{1, 1, 1};
    bool restKnown_ = false;
    bool looksPressed_ = false;
    bool fingerDown_ = false;
    bool inScrollView_ = false;
    Vec2 pressAt_{};
    uint64_t pendingClick_ = 0;  // the latest press whose click is due, 0 when none
    uint64_t presses_ = 0;
    uint64_t cancelledUpTo_ = 0;  // presses up to this one lost their click
};

// Presses the button on the first active object named `name` (a path works too) that has an
// active AnimatedButton (pressed as by Press()) or an interactable Button. False when there is
// none. Scripts' "press NAME" comes here.
bool PressButtonNamed(const std::string& name);

}  // namespace pondara
