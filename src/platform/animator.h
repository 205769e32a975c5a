#pragma once
// A small stand-in for an animation state machine: named states whose motion is a set of tweens
// written in code, triggers that jump to a state, and states that lead on to another when their
// motion ends (a popup's "Close" ends in "Closed").
//
// Controllers are registered by name, in code or as data ("Animations/<name>.json", read the
// first time the name is asked for); an Animator names its controller and enters the
// controller's default state when it is first enabled.
#include <functional>
#include <map>
#include <string>

#include "platform/object.h"

namespace pondara {

class Animator;

struct AnimatorState {
    // Starts the state's motion on the animated object. Tweens it starts should carry `tweenId`:
    // leaving the state ends them. May be empty (a resting state).
    std::function<void(GameObject&, const std::string& tweenId)> enter;
    float duration = 0;  // seconds until the state counts as finished
    std::string next;    // entered when the motion has finished; empty: stay
    // Leaving the state early jumps its tweens to their end (a punch that must settle where it
    // began) instead of leaving them where they are.
    bool completeWhenLeft = false;
};

struct AnimatorController {
    std::string defaultState;
    std::map<std::string, AnimatorState> states;
    std::map<std::string, std::string> triggers;  // trigger name → state it plays
};

class Animator : public Component {
public:
    explicit Animator(std::string controllerName = {}) : controller(std::move(controllerName)) {}

    std::string controller;  // registered controller name

    static void RegisterController(const std::string& name, AnimatorController controller);
    // A registered controller, else the one in "Animations/<name>.json"; null (one log line)
    // when neither exists or the file is not a valid controller.
    static const AnimatorController* FindController(const std::string& name);
    // A controller from data:
    //   {"defaultState": "Open", "triggers": {"Pressed": "Pressed"},
    //    "states": {"Open": {"duration": 0.35, "next": "", "completeWhenLeft": false,
    //                        "motion": [{"tween": "scale", "from": [0, 0, 1], "to": [1, 1, 1],
    //                                    "time": 0.35, "ease": "OutBack"}]}}}
    // Motions: "scale" (optional "from", "to") and "punchScale" ("by", "vibrato", "elasticity").
    // False, with the reason in `error`, when the data is not a valid controller.
    static bool ParseController(const nlohmann::json& data, AnimatorController* out, std::string* error);
    // Forgets every controller (tests).
    static void ClearControllers();

    // Enters a state at once (an unknown name logs one line and changes nothing).
    void Play(const std::string& state);
    // Plays the state the trigger leads to; unknown triggers are ignored, as an editor's
    // state machine would ignore them.
    void SetTrigger(const std::string& trigger);
    const std::string& currentStateName() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    // Seconds spent in the current state.
    float stateTime() const;
    bool isPlaying() const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    // {"controller": "Popup"}
    void Load(const nlohmann::json& params) override;

private:
    void Enter(const std::string& state, const AnimatorState& s);
    void EnterDefault();
    std::string TweenId() const;

    std::string current_;
    double enteredAt_ = 0;
    bool finished_ = true;
};

}  // namespace pondara
