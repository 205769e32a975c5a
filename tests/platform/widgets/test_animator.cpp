/*
 * Drives the Animator through its public calls and lets engine time run, checking which state it
 * is in and what its motions did to the object. One group of tests uses a controller built in
 * code, the next reads controllers from fixture files, and the last feeds JSON straight to the
 * parser. The first two share the controllers registered with Animator, and the file tests also
 * share the resource root, so their fixture puts both back in order afterwards. Time moves only
 * when a test calls Engine::Advance, so each expected position follows from the seconds advanced
 * so far.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/widgets_fixture.h"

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
        c.states["Rest"] = AnimatorState{};
        AnimatorState run;
        // The tween carries the id handed to the enter callback. That id is the only link given
        // between the state and its motion, and the early exit tested below relies on the motion
        // ending with its state.
        run.enter = [](GameObject& go, const std::string& id) {
            Tweens::MoveLocal(&go, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetId(id);
        };
        // As long as the tween above, so the state runs out just as x reaches 1.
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
    // Half of the 0.5 s linear move puts x at 0.5. The tolerance of 0.04 is a little more than one
    // frame of motion at 60 frames a second (about 0.033).
    Engine::Advance(0.25);
    EXPECT_NEAR(go->transform().localPosition.x, 0.5f, 0.04f);
    // The extra frame carries the clock past 0.5 s despite rounding, yet stays well inside the 0.2
    // s of "Tired".
    Engine::Advance(0.25 + 1.0 / 60);
    EXPECT_TRUE(a->IsInState("Tired"));
    EXPECT_FLOAT_EQ(go->transform().localPosition.x, 1.f) << "a state that ran its course ends its motion exactly";
    Engine::Advance(0.25);
    EXPECT_TRUE(a->IsInState("Rest"));

    // Leaving a state early stops its motion where it is.
    go->transform().localPosition = {};
    // Play enters a state by name, with no trigger involved.
    a->Play("Run");
    Engine::Advance(0.2);
    a->Play("Rest");
    float x = go->transform().localPosition.x;
    // The move had 0.3 s left, so a tween that was still alive would reach 1 in this time. The
    // exact comparison below catches even a single further step.
    Engine::Advance(0.5);
    EXPECT_EQ(go->transform().localPosition.x, x);

    Debug::ClearLines();
    a->Play("Fly");
    EXPECT_TRUE(Debug::HasLine("no state \"Fly\""));
    EXPECT_TRUE(a->IsInState("Rest"));
}

// Controllers read from data: the test fixtures hold "Animations/Grow.json" (a popup's grow and
// shrink), "Squeeze.json" (a button's press) and "Broken.json" (an unknown tween).
class DataAnimatorTest : public AnimatorTest {
protected:
    // The old root is saved before it is replaced. Clearing the controllers drops the "Test" one
    // that the base fixture has just registered, so lookups start from an empty set and go to the
    // fixture files.
    void SetUp() override {
        AnimatorTest::SetUp();
        oldRoot_ = Resources::Root();
        Resources::SetRoot(std::string(PONDARA_TEST_FIXTURES) + "/animations");
        Animator::ClearControllers();
    }
    // Undoes the set-up in reverse, so that neither the root nor controllers read from the
    // fixtures reach a later test.
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        Animator::ClearControllers();
        AnimatorTest::TearDown();
    }
    std::string oldRoot_;
};

TEST_F(DataAnimatorTest, TemplatesNameTheController) {
    Prefab prefab;
    prefab.path = "Prefabs/Test/Panel";
    prefab.name = "Panel";
    prefab.data = nlohmann::json::parse(R"({"components": [{"type": "Animator", "controller": "Grow"}]})");
    GameObject* go = Templates::Instantiate(&prefab);
    ASSERT_NE(go, nullptr);
    auto* a = go->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsInState("Open"));
    // No time has passed yet: entering the first state already puts the scale at the start of its
    // motion, so the popup does not show at full size first.
    EXPECT_EQ(go->transform().localScale.x, 0);
    Engine::Advance(0.4);
    EXPECT_NEAR(go->transform().localScale.x, 1, 1e-4f);
    a->Play("Close");
    Engine::Advance(0.35);
    EXPECT_TRUE(a->IsInState("Closed"));
    EXPECT_NEAR(go->transform().localScale.x, 0, 1e-4f);
}

// If each press took the current, half-squeezed scale as its resting size, the loss would add up
// over twelve presses. Starting from 1.5 instead of 1 also shows that the object's own scale comes
// back, not a fixed one.
TEST_F(DataAnimatorTest, RepeatedPressesNeverShrinkTheButton) {
    GameObject* go = GameObject::Create("Button");
    go->transform().localScale = {1.5f, 1.5f, 1};
    auto* a = go->AddComponent<Animator>("Squeeze");
    for (int i = 0; i < 12; ++i) {
        a->SetTrigger("Pressed");
        Engine::Advance(0.05);  // pressed again before the squeeze is over
    }
    Engine::Advance(0.5);
    EXPECT_TRUE(a->IsInState("Normal"));
    EXPECT_NEAR(go->transform().localScale.x, 1.5f, 1e-4f);
}

TEST_F(DataAnimatorTest, MissingOrBrokenControllerFilesGiveNoneAndOneLine) {
    for (const char* name : {"Broken", "Nowhere"}) {
        Debug::ClearLines();
        // Asked twice on purpose: the second lookup must fail as well, but without logging the
        // file again.
        EXPECT_EQ(Animator::FindController(name), nullptr) << name;
        EXPECT_EQ(Animator::FindController(name), nullptr) << name;
        std::string file = std::string("Animations/") + name + ".json";
        EXPECT_EQ(std::count_if(Debug::Lines().begin(), Debug::Lines().end(),
                                [&](const std::string& l) { return l.find(file) != std::string::npos; }),
                  1)
            << name;
        if (std::string(name) == "Broken") {
            EXPECT_TRUE(Debug::HasLine("unknown tween \"wobble\""));
        }
    }
    // A controller registered in code later is found even after the file was missed.
    Animator::RegisterController("Nowhere", AnimatorController{});
    EXPECT_NE(Animator::FindController("Nowhere"), nullptr);
}

TEST(AnimatorData, InvalidControllersAreRefusedWithTheReason) {
    // The reason is a fragment that has to appear somewhere in the error text, not the whole
    // message.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"([])", "needs \"states\""},
        {R"({"states": {"A": {"motion": [{"time": 1}]}}})", "needs a \"tween\""},
        {R"({"states": {"A": {"motion": [{"tween": "scale", "time": -1}]}}})", "must not be negative"},
        {R"({"states": {"A": {"motion": [{"tween": "spin"}]}}})", "unknown tween \"spin\""},
        {R"({"defaultState": "B", "states": {"A": {}}})", "default state \"B\""},
        {R"({"states": {"A": {}}, "triggers": {"Go": "B"}})", "trigger \"Go\" leads to no state \"B\""},
        {R"({"states": {"A": {"next": "C"}}})", "leads on to no state \"C\""},
        {R"({"states": {"A": {"duration": "long"}}})", "type"},
    };
    for (const Case& c : cases) {
        AnimatorController out;
        // A marker value: a refused controller must leave the caller's object as it was, so it has
        // to survive the failed parse.
        out.defaultState = "untouched";
        std::string error;
        EXPECT_FALSE(Animator::ParseController(nlohmann::json::parse(c.json), &out, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " → " << error;
        EXPECT_EQ(out.defaultState, "untouched") << c.json;
    }
    AnimatorController ok;
    std::string error;
    // State "A" leads on to "B", which stands after it in the text, so names can only be checked
    // once all the states are read.
    ASSERT_TRUE(Animator::ParseController(
        nlohmann::json::parse(R"({"defaultState": "A", "states": {"A": {"next": "B", "duration": 2}, "B": {}},
                                  "triggers": {"Go": "B"}})"),
        &ok, &error))
        << error;
    EXPECT_EQ(ok.defaultState, "A");
    EXPECT_EQ(ok.states.at("A").next, "B");
    EXPECT_FLOAT_EQ(ok.states.at("A").duration, 2);
    EXPECT_EQ(ok.triggers.at("Go"), "B");
}

}  // namespace
}  // namespace pondara
