// The frame loop keeps its lists of components to call while the hierarchy does not change (the
// simulator ticks thousands of times per level). These check that nothing is missed or called
// out of order when the hierarchy does change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace pondara::sim {
namespace {

// Records the engine's calls to components as strings and compares whole frames against the
// expected order. Recorder components append to this one shared list, and Frame clears it, ticks
// the engine once and returns what was added. Because the list outlives a test, SetUp clears it
// along with resetting the engine.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Component {
public:
    std::string id;
    bool spawn = false;
    void Start() override { Calls().push_back("start " + id); }
    void Update() override {
        Calls().push_back("update " + id);
        if (spawn) {
            // Cleared first, so the component makes one child and not another on each later
            // update.
            spawn = false;
            auto* child = GameObject::Create(id + "-child", &transform())->AddComponent<Recorder>();
            // The id is set after the component is added, which is early enough because Start runs
            // in a later pass.
            child->id = id + "-child";
        }
    }
    void LateUpdate() override { Calls().push_back("late " + id); }
};

class Quiet : public Component {};  // only the do-nothing entry points

class EnginePasses : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Calls().clear();
    }
    void TearDown() override { Engine::Reset(); }
    static Recorder* Add(const std::string& id, Transform* parent = nullptr) {
        auto* r = GameObject::Create(id, parent)->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
    static std::vector<std::string> Frame() {
        Calls().clear();
        Engine::Tick(1.0 / 60);
        // Returned by value, so a kept result survives the next Frame clearing the list.
        return Calls();
    }
};

using V = std::vector<std::string>;

TEST_F(EnginePasses, CallsFollowTheHierarchyAsItChanges) {
    Recorder* a = Add("a");
    Add("b");
    GameObject::Create("quiet")->AddComponent<Quiet>();
    EXPECT_EQ(Frame(), (V{"start a", "start b", "update a", "update b", "late a", "late b"}));
    EXPECT_EQ(Frame(), (V{"update a", "update b", "late a", "late b"}));
    // The order at the root goes from a, b, quiet to b, quiet, a, and both the update and late
    // passes must follow it.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(Frame(), (V{"update b", "update a", "late b", "late a"}));
    Recorder* c = Add("c");
    // c now comes right after its parent a. Its Start still leads the frame, since starts run
    // before any update.
    c->transform().SetParent(&a->transform());
    EXPECT_EQ(Frame(), (V{"start c", "update b", "update a", "update c", "late b", "late a", "late c"}));
}

TEST_F(EnginePasses, DisabledDeactivatedAndDestroyedComponentsStopAndComeBack) {
    Recorder* a = Add("a");
    Recorder* b = Add("b");
    Frame();
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), V{});
    // Coming back gives no second start: a already started in the first frame.
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (V{"update a", "late a"}));
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), (V{"update a", "update b", "late a", "late b"}));
    Object::Destroy(a->gameObject());
    // This frame's calls are not checked; only the one after it must be free of a.
    Frame();
    EXPECT_EQ(Frame(), (V{"update b", "late b"}));
}

TEST_F(EnginePasses, AComponentMadeDuringUpdateStartsAndRunsFromTheNextPass) {
    Recorder* a = Add("a");
    a->spawn = true;
    Frame();  // a starts and updates, making its child
    auto calls = Frame();
    EXPECT_EQ(calls, (V{"start a-child", "update a", "update a-child", "late a", "late a-child"}));
}

TEST_F(EnginePasses, AComponentOnAnInactiveObjectStartsWhenTheObjectWakes) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    Add("sleeper", &holder->transform());
    Frame();
    // Neither frame may start the sleeper while its parent is inactive. Once the parent wakes,
    // start, update and late all come in a single frame.
    EXPECT_EQ(Frame(), V{});
    holder->SetActive(true);
    EXPECT_EQ(Frame(), (V{"start sleeper", "update sleeper", "late sleeper"}));
}

}  // namespace
}  // namespace pondara::sim
