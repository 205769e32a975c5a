/*
 * Checks animators, which are state machines whose states start tweens. A controller is a table of
 * states and triggers registered under a name, and an Animator component picks it by that name, so
 * registration has to come first. SetTrigger, Play or a state's elapsed duration then changes the
 * state, while engine time moves both the states and their tweens.
 */
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/test_ui_fixture.h"
#include "platform/tween.h"

namespace pondara {
namespace {

using testing::UiTest;

class AnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Rest → (trigger "Go") Run (0.5 s, moves x to 1) → Tired (0.2 s) → Rest.
        AnimatorController c;
        c.defaultState = "Rest";
        // No duration or follow-on is set here, so Rest lasts until a trigger or Play leaves it.
        c.states["Rest"] = AnimatorState{};
        AnimatorState run;
        run.enter = [](GameObject& go, const std::string& id) {
            // Tagging the tween with the id handed to enter ties the motion to the state. The
            // tests expect it to be finished when the state runs out and stopped when the state is
            // left early.
            Tweens::MoveLocal(&go, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetId(id);
        };
        run.duration = 0.5f;
        run.next = "Tired";
        c.states["Run"] = run;
        AnimatorState tired;
        tired.duration = 0.2f;
        tired.next = "Rest";
        c.states["Tired"] = tired;
        c.triggers["Go"] = "Run";
        Animator::RegisterController("Test", c);
    }
};

TEST_F(AnimatorTest, StatesTriggersAndFollowOnStates) {
    GameObject* go = GameObject::Create("Runner");
    auto* a = go->AddComponent<Animator>("Test");
    EXPECT_TRUE(a->IsInState("Rest")) << "the default state is entered when the animator is enabled";
    a->SetTrigger("Unknown");
    EXPECT_TRUE(a->IsInState("Rest")) << "a trigger with no transition is ignored";
    a->SetTrigger("Go");
    EXPECT_TRUE(a->IsInState("Run"));
    Engine::Advance(0.25);
    EXPECT_NEAR(go->transform().localPosition.x, 0.5f, 0.04f);
    // One 60 Hz frame past Run's 0.5 s, yet well before Tired ends at 0.7 s. The next 0.25 s
    // passes that end too.
    Engine::Advance(0.25 + 1.0 / 60);
    EXPECT_TRUE(a->IsInState("Tired"));
    EXPECT_FLOAT_EQ(go->transform().localPosition.x, 1.f) << "a state that ran its course ends its motion exactly";
    Engine::Advance(0.25);
    EXPECT_TRUE(a->IsInState("Rest"));

    // Leaving a state early stops its motion where it is.
    go->transform().localPosition = {};
    a->Play("Run");
    Engine::Advance(0.2);
    a->Play("Rest");
    float x = go->transform().localPosition.x;
    // Longer than the 0.3 s Run had left, so a motion that was still alive would show.
    Engine::Advance(0.5);
    EXPECT_EQ(go->transform().localPosition.x, x);

    // Cleared first, so the line found below can only come from this Play.
    Debug::ClearLines();
    a->Play("Fly");
    EXPECT_TRUE(Debug::HasLine("no state \"Fly\""));
    EXPECT_TRUE(a->IsInState("Rest"));
}

TEST_F(AnimatorTest, TemplatesNameTheController) {
    Prefab prefab;
    prefab.path = "Prefabs/Test/Panel";
    prefab.name = "Panel";
    prefab.data = nlohmann::json::parse(R"({"components": [{"type": "Animator", "controller": "Popup"}]})");
    GameObject* go = Templates::Instantiate(&prefab);
    ASSERT_NE(go, nullptr);
    auto* a = go->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsInState("Open"));
    // No time has passed yet, so the state's entry must already have set the scale during
    // Instantiate.
    EXPECT_EQ(go->transform().localScale.x, 0);
    Engine::Advance(0.4);
    EXPECT_NEAR(go->transform().localScale.x, 1, 1e-4f);
    a->Play("Close");
    Engine::Advance(0.35);
    EXPECT_TRUE(a->IsInState("Closed"));
    EXPECT_NEAR(go->transform().localScale.x, 0, 1e-4f);
}

TEST_F(AnimatorTest, RepeatedPressesNeverShrinkTheButton) {
    GameObject* go = GameObject::Create("Button");
    // A scale other than 1 shows that the button returns to its own size. Were each press to take
    // the half-squeezed scale as its rest, twelve presses would shrink it step by step.
    go->transform().localScale = {1.5f, 1.5f, 1};
    auto* a = go->AddComponent<Animator>("Button");
    for (int i = 0; i < 12; ++i) {
        a->SetTrigger("Pressed");
        Engine::Advance(0.05);  // pressed again before the squeeze is over
    }
    Engine::Advance(0.5);
    EXPECT_TRUE(a->IsInState("Normal"));
    EXPECT_NEAR(go->transform().localScale.x, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace pondara
