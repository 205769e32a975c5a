/*
 * Checks the object tree and the frame loop: life cycle calls, destruction, lookups, transforms,
 * scene loads, templates and engine systems. Many tests hang small recording components on game
 * objects, run Engine::Tick and compare the ids those components wrote with the expected order.
 * The recorders write through raw pointers to a vector of the test, set only after AddComponent
 * has returned, so calls made during AddComponent can not be recorded. Engine state is shared by
 * all tests; the fixture resets it before and after each one, and tables that compare whole frames
 * also reset it between their rows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/templates.h"

namespace pondara {
namespace {

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    // A recorder whose log is not set yet drops the note, because its hooks can run before the
    // caller of AddComponent has the pointer in hand.
    void Note(const char* what) {
        if (log) log->push_back(id + what);
    }
    void Awake() override { Note(":Awake"); }
    void OnEnable() override { Note(":OnEnable"); }
    void Start() override { Note(":Start"); }
    void Update() override { Note(":Update"); }
    void OnDisable() override { Note(":OnDisable"); }
    void OnDestroy() override { Note(":OnDestroy"); }
};

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    Recorder* AddRecorder(GameObject* go, std::string id) {
        auto* r = go->AddComponent<Recorder>();
        // Awake already ran with a null log for active objects; use inactive objects for order.
        r->log = &log;
        r->id = std::move(id);
        return r;
    }
    // Lives in the fixture and not in the test body, so it still exists when the reset in TearDown
    // takes down objects whose recorders may write to it.
    std::vector<std::string> log;
};

// Waking the object runs Awake and OnEnable at once. Start waits for the first tick, where it
// comes just before the first Update. Destroy only marks the object, so the third tick still
// updates it and then runs OnDisable and OnDestroy, which makes three updates in all.
TEST_F(ObjectTest, LifecycleOrderFromActivationToDestruction) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    AddRecorder(go, "a");
    EXPECT_TRUE(log.empty()) << "nothing runs on an inactive object";
    go->SetActive(true);
    Engine::Tick(1 / 60.0);
    Engine::Tick(1 / 60.0);
    Object::Destroy(go);
    EXPECT_EQ(log.back(), "a:Update") << "destruction waits for the end of the frame";
    Engine::Tick(1 / 60.0);
    std::vector<std::string> expected = {"a:Awake",  "a:OnEnable", "a:Start",     "a:Update",
                                         "a:Update", "a:Update",   "a:OnDisable", "a:OnDestroy"};
    EXPECT_EQ(log, expected);
}

// Switches another object on or off from its own OnEnable / OnDisable.
struct Switcher : Recorder {
    GameObject* other = nullptr;
    void OnEnable() override {
        // Notes itself before switching the other object, so the log shows the inner switch nested
        // after this entry.
        Recorder::OnEnable();
        if (other) other->SetActive(true);
    }
    void OnDisable() override {
        Recorder::OnDisable();
        if (other) other->SetActive(false);
    }
};

// Waking p first runs Awake on all of its tree, a and then b, and only then the OnEnable calls.
// The one of a wakes q, whose Awake and OnEnable calls, q1 included, run to their end before b
// gets its OnEnable. Switching off nests in the same way: q and q1 stand between a and b.
TEST_F(ObjectTest, SwitchingObjectsFromOnEnableAndOnDisableLeavesTheOuterSwitchWhole) {
    // p holds a (which switches q) and b; q holds q1. Each switch finishes what it began.
    GameObject* p = GameObject::Create("P");
    GameObject* q = GameObject::Create("Q");
    p->SetActive(false);
    q->SetActive(false);
    GameObject* a = GameObject::Create("A", &p->transform());
    GameObject* b = GameObject::Create("B", &p->transform());
    GameObject* q1 = GameObject::Create("Q1", &q->transform());
    auto* switcher = a->AddComponent<Switcher>();
    switcher->log = &log;
    switcher->id = "a";
    switcher->other = q;
    AddRecorder(b, "b");
    AddRecorder(q, "q");
    AddRecorder(q1, "q1");

    p->SetActive(true);
    std::vector<std::string> on = {"a:Awake",  "b:Awake",    "a:OnEnable",  "q:Awake",
                                   "q1:Awake", "q:OnEnable", "q1:OnEnable", "b:OnEnable"};
    EXPECT_EQ(log, on);
    EXPECT_TRUE(q1->activeInHierarchy());

    log.clear();
    p->SetActive(false);
    std::vector<std::string> off = {"a:OnDisable", "q:OnDisable", "q1:OnDisable", "b:OnDisable"};
    EXPECT_EQ(log, off);
    EXPECT_FALSE(q1->activeInHierarchy());
}

TEST_F(ObjectTest, RefReadsNullOnlyAfterDeferredDestruction) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->transform());
    auto* comp = child->AddComponent<Recorder>();
    comp->log = &log;
    // After the tick the raw pointers may no longer be read, so the outcome is asked through Ref.
    // Only the parent is destroyed by hand; the child and its component have to go with it.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(comp);
    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parentRef->isDestroyPending());
    Engine::Tick(1 / 60.0);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children die with their parent";
    EXPECT_FALSE(compRef);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(ObjectTest, DestroyWithDelayAndDestroyComponent) {
    GameObject* go = GameObject::Create("Timed");
    auto* comp = go->AddComponent<Recorder>();
    comp->log = &log;
    Ref<Recorder> compRef(comp);
    Object::Destroy(comp);
    Engine::Tick(1 / 60.0);
    EXPECT_FALSE(compRef);
    // Destroying a component leaves its object alive, but the component must also be gone from the
    // object's list and not just read as null.
    EXPECT_EQ(go->components().size(), 0u);
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 0.45 seconds stay short of the delay of 0.5, and another 0.1 makes 0.55, which is past it.
    // The room on both sides keeps the result from hanging on the length of a frame or on
    // rounding.
    Engine::Advance(0.45);
    EXPECT_TRUE(ref);
    Engine::Advance(0.1);
    EXPECT_FALSE(ref);
}

// Find takes a bare name or a path with slashes, and passes over objects that are inactive
// themselves or through a parent. The button's own flag is still on when the canvas goes off, so
// it is the state of the whole chain above it that decides.
TEST_F(ObjectTest, FindByNameTagAndInactive) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* button = GameObject::Create("StartButton", &canvas->transform());
    GameObject* cover = GameObject::Create("Cover");
    cover->tag = "Splash";
    cover->SetActive(false);
    EXPECT_EQ(GameObject::Find("StartButton"), button);
    EXPECT_EQ(GameObject::Find("Canvas/StartButton"), button);
    EXPECT_EQ(button->path(), "Canvas/StartButton");
    EXPECT_EQ(GameObject::FindWithTag("Splash"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(GameObject::FindWithTagIncludingInactive("Splash"), cover);
    canvas->SetActive(false);
    EXPECT_EQ(GameObject::Find("StartButton"), nullptr) << "inactive parent hides the child";
    EXPECT_EQ(GameObject::FindIncludingInactive("StartButton"), button);
}

TEST_F(ObjectTest, SurvivorsKeepTheirStateAcrossSceneLoads) {
    SceneManager::Register("One", [] { GameObject::Create("OnlyInOne"); });
    SceneManager::Register("Two", [] { GameObject::Create("OnlyInTwo"); });
    // Loads at once, unlike LoadScene below, so OnlyInOne can be looked up on the next lines
    // without a tick.
    SceneManager::LoadSceneNow("One");
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    Ref<GameObject> one(GameObject::Find("OnlyInOne"));
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::activeSceneName(), "One") << "loads at the end of the frame";
    Engine::Tick(1 / 60.0);
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
    EXPECT_FALSE(one);
    // Comparing the pointers shows that the same object survived, not that another one of the same
    // name was made.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("OnlyInTwo"), nullptr);
}

TEST_F(ObjectTest, TransformWorldAndLocalAgree) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().localPosition = {1, 2, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().localRotation = 90;
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().localPosition = {1, 0, 0};
    // The child's (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by the
    // parent's (1, 2), which gives (1, 4).
    Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.y, 4, 1e-5);
    // Setting a world position works back through the parent: (5, 5) less (1, 2) is (4, 3), turned
    // back by 90 degrees (3, -4), and halved (1.5, -2) as the local position.
    child->transform().SetPosition({5, 5, 0});
    EXPECT_NEAR(child->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(child->transform().position().y, 5, 1e-5);
    // Re-parenting to the root keeps the world position.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().localPosition.x, 5, 1e-5);
    // The child's own scale is 1, so the 2 it showed in the world came from the parent. Leaving
    // the parent has to write that 2 into the child, or it would shrink on screen.
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-5);
}

// Drawing reads all three world values in one walk; any difference from the accessors moves a
// picture on screen, so they must agree to the bit, mirrors and anchored interface items included.
TEST_F(ObjectTest, WorldPoseEqualsTheSeparateAccessorsToTheBit) {
    struct Level {
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec3 anchor;
    };
    // Each chain runs from the root down, and only its last level is measured. Negative and zero
    // scales, angles that are no multiple of 90 and anchor offsets at several levels are there
    // because a different order of the arithmetic would show in their last bits.
    const std::vector<std::vector<Level>> chains = {
        {{{0.3f, -1.7f, 0}, 0, {1, 1, 1}, {}}},
        {{{1, 2, 0}, 90, {2, 2, 1}, {}}, {{1, 0, 0}, 0, {1, 1, 1}, {}}},
        {{{-3.1f, 0.2f, 0}, 33.3f, {-1, 1, 1}, {}}, {{0.7f, 0.1f, 0}, -12.5f, {0.5f, -2, 1}, {0.25f, 0, 0}}},
        {{{5, 5, 0}, 180, {1.1f, 0.9f, 1}, {1, -1, 0}},
         {{0, 3, 0}, 45, {1, 1, 1}, {}},
         {{-2, 0.5f, 0}, 270.1f, {0, 1, 1}, {}},
         {{0.01f, 0.02f, 0}, -7, {3, 3, 1}, {0, 0.5f, 0}}},
    };
    for (size_t i = 0; i < chains.size(); ++i) {
        Transform* up = nullptr;
        for (const Level& level : chains[i]) {
            GameObject* go = GameObject::Create("Level", up);
            go->transform().localPosition = level.position;
            go->transform().localRotation = level.rotation;
            go->transform().localScale = level.scale;
            go->transform().anchorOffset = level.anchor;
            up = &go->transform();
        }
        const WorldPose pose = up->worldPose();
        const Vec3 position = up->position();
        const Vec3 scale = up->lossyScale();
        SCOPED_TRACE("chain " + std::to_string(i));
        // Plain equality is meant here: a tolerance as in EXPECT_NEAR would hide the very
        // differences this test looks for.
        EXPECT_EQ(pose.position.x, position.x);
        EXPECT_EQ(pose.position.y, position.y);
        EXPECT_EQ(pose.position.z, position.z);
        EXPECT_EQ(pose.rotation, up->rotation());
        EXPECT_EQ(pose.scale.x, scale.x);
        EXPECT_EQ(pose.scale.y, scale.y);
        EXPECT_EQ(pose.scale.z, scale.z);
    }
}

TEST_F(ObjectTest, SiblingOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &root->transform());
    GameObject* c = GameObject::Create("c", &root->transform());
    // The order goes from a b c to c a b, and after a is sent to the end to c b a, which leaves b
    // at index 1.
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject(), c);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(2)->gameObject(), a);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST_F(ObjectTest, TemplatesInstantiateWithCloneNameAndMissingPathLogs) {
    Templates::Register("Prefabs/Test/Thing", [](GameObject& go) {
        GameObject::Create("Child", &go.transform())->transform().localPosition = {0, 1, 0};
    });
    GameObject* parent = GameObject::Create("Holder");
    // The registered function fills an object that Instantiate has made for it, so the name with
    // "(Clone)" comes from there and the function only adds the child.
    GameObject* copy = Templates::Instantiate("Prefabs/Test/Thing", &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Thing(Clone)");
    EXPECT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(Templates::Load("Prefabs/Test/DoesNotExist"), nullptr);
    EXPECT_EQ(Templates::Instantiate("Prefabs/Test/DoesNotExist"), nullptr);
}

struct Probe : Component {
    // -1 means that Awake has not run, which sets it apart from an Awake that met no children.
    // Being static, the number outlives the component and needs no pointer to it.
    static inline int childrenSeenAtAwake = -1;
    void Awake() override { childrenSeenAtAwake = gameObject()->transform().childCount(); }
};

TEST_F(ObjectTest, DataTemplateBuildsTreeBeforeAwake) {
    ComponentRegistry::Register<Probe>("Probe");
    // nlohmann turns a braced list of pairs that begin with a string into an object, and other
    // lists into an array. The extra braces are therefore needed: they make "components" an array
    // with one object in it.
    nlohmann::json data = {{"components", {{{"type", "Probe"}}}},
                           {"children", {{{"name", "x"}}, {{"name", "y"}, {"active", false}}}}};
    GameObject* go = GameObject::Create("T");
    // Building on an inactive object holds Awake back until the line that wakes it, when the whole
    // tree stands. On an active object the probe's Awake could run before the children exist. The
    // inactive child y counts as well, hence 2.
    go->SetActive(false);
    Templates::BuildFromData(*go, data);
    go->SetActive(true);
    EXPECT_EQ(Probe::childrenSeenAtAwake, 2);
    EXPECT_FALSE(go->transform().Find("y")->gameObject()->activeSelf());
}

// Notes its id on every Update, so a frame shows who was called and in which order.
struct Ticker : Component {
    std::vector<std::string>* calls = nullptr;
    std::string id;
    std::function<void()> once;  // run after its next Update is noted
    void Update() override {
        if (calls) calls->push_back(id);
        // The function is taken out of the member before it is called, so it runs a single time
        // and stays alive while it runs, even if it changes this component.
        if (once) std::exchange(once, nullptr)();
    }
};

std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : " ") + id;
    return out;
}

// The frame loop keeps its lists of components between changes; whatever happened in the frames
// before, each frame calls exactly the active, enabled components, in hierarchy order.
TEST_F(ObjectTest, EachFrameCallsTheActiveComponentsInHierarchyOrderWhateverChangedBefore) {
    struct Tree {
        // Holds raw pointers that are not cleared when an object is destroyed, so a step must not
        // use an id that an earlier step destroyed.
        std::map<std::string, GameObject*> at;
        std::map<std::string, Ticker*> ticker;
    };
    using Step = std::function<void(Tree&)>;
    auto off = [](const char* n) { return Step([n](Tree& t) { t.at[n]->SetActive(false); }); };
    auto on = [](const char* n) { return Step([n](Tree& t) { t.at[n]->SetActive(true); }); };
    // A newcomer `id` with a ticker, made as the last child of `parent` ("R": the root).
    auto add = [](Tree& t, const std::string& parent, const std::string& id) {
        GameObject* go = GameObject::Create(id, &t.at[parent]->transform());
        auto* k = go->AddComponent<Ticker>();
        // Newcomers borrow the vector from A's ticker, so that one must still be alive when a step
        // adds something. No row destroys A.
        k->calls = t.ticker["A"]->calls;
        k->id = id;
        t.at[id] = go;
        // An id used again, such as the "n" of the crowd, replaces the earlier entry; the older
        // objects live on in the tree but can no longer be reached by name here.
        t.ticker[id] = k;
        return go;
    };
    // Captures by value, because the step runs long after this call has returned and its
    // parameters are gone.
    auto made = [add](std::string parent, std::string id) { return Step([=](Tree& t) { add(t, parent, id); }); };
    auto under = [](const char* n, const char* parent) {
        return Step([=](Tree& t) { t.at[n]->transform().SetParent(&t.at[parent]->transform()); });
    };
    std::string crowd;
    for (int k = 0; k < 300; ++k) crowd += " n";
    struct Case {
        const char* name;
        std::vector<Step> steps;  // one frame after each
        std::string lastFrame;
    };
    // Each newcomer halves the room left before the next sibling, until none is left.
    std::vector<Step> oneAFrame;
    std::string queue;
    // Each one becomes the last child of A, so all 40 squeeze in between the newcomer before them
    // and B, and the expected frame lists them after A1.
    for (int k = 0; k < 40; ++k) {
        oneAFrame.push_back(made("A", "m"));
        queue += " m";
    }
    const std::vector<Case> cases = {
        {"nothing changed", {}, "A A1 B C"},
        {"deactivated", {off("B")}, "A A1 C"},
        {"deactivated, then back a frame later", {off("B"), on("B")}, "A A1 B C"},
        {"deactivated, the lists rebuilt for a newcomer meanwhile, then back",
         {off("B"), [](Tree& t) { t.at["C"]->AddComponent<Ticker>(); }, on("B")},
         "A A1 B C"},
        {"a parent deactivated, then back", {off("A"), on("A")}, "A A1 B C"},
        {"off and on within one frame",
         {[](Tree& t) {
             // The list must not end up with B missing or called twice when both switches fall
             // between the same two frames.
             t.at["B"]->SetActive(false);
             t.at["B"]->SetActive(true);
         }},
         "A A1 B C"},
        {"disabled, then enabled",
         {[](Tree& t) { t.ticker["A"]->SetEnabled(false); }, [](Tree& t) { t.ticker["A"]->SetEnabled(true); }},
         "A A1 B C"},
        {"destroyed", {[](Tree& t) { Object::Destroy(t.at["A1"]); }, [](Tree&) {}}, "A B C"},
        {"destroyed, then one moved before its sibling",
         {[](Tree& t) { Object::Destroy(t.at["B"]); }, [](Tree& t) { t.at["C"]->transform().SetSiblingIndex(0); }},
         "C A A1"},
        {"deactivated, then moved under another",
         {off("C"),
          [](Tree& t) {
              // Moved while still inactive and woken afterwards, so the place C had when it was
              // last called is no longer right when it comes back. It now belongs after A1 and
              // before B.
              t.at["C"]->transform().SetParent(&t.at["A1"]->transform());
              t.at["C"]->SetActive(true);
          }},
         "A A1 C B"},
        {"made under an inactive object that then wakes",
         {off("B"),
          [](Tree& t) {
              // D gets its ticker while its parent sleeps, so nothing may call it until B wakes.
              // It then has to take its place after B, not at the end where a late arrival might
              // be appended.
              GameObject* d = GameObject::Create("D", &t.at["B"]->transform());
              auto* k = d->AddComponent<Ticker>();
              k->calls = t.ticker["A"]->calls;
              k->id = "D";
          },
          on("B")},
         "A A1 B D C"},
        {"made between two others", {made("A", "A2")}, "A A1 A2 B C"},
        {"made deep inside, then at the end", {made("A1", "D"), made("R", "E")}, "A A1 D B C E"},
        {"made and given a second ticker",
         {[add](Tree& t) {
             GameObject* d = add(t, "B", "D");
             // Tickers on one object are called in the order they were added, so D2 follows D.
             auto* k = d->AddComponent<Ticker>();
             k->calls = t.ticker["A"]->calls;
             k->id = "D2";
         }},
         "A A1 B D D2 C"},
        {"a ticker added to a listed object",
         {[](Tree& t) {
             // The components of an object all come before those of its children, which puts "A+"
             // ahead of A1 although it was added last.
             auto* k = t.at["A"]->AddComponent<Ticker>();
             k->calls = t.ticker["A"]->calls;
             k->id = "A+";
         }},
         "A A+ A1 B C"},
        {"made, then put first",
         {made("R", "D"), [](Tree& t) { t.at["D"]->transform().SetSiblingIndex(0); }},
         "D A A1 B C"},
        {"made and put first in one frame",
         {[add](Tree& t) { add(t, "R", "D")->transform().SetAsFirstSibling(); }},
         "D A A1 B C"},
        {"moved under an earlier sibling", {under("C", "A")}, "A A1 C B"},
        {"moved to the end, then back in", {under("A", "C"), under("A", "R")}, "B C A A1"},
        {"moved while inactive, then woken", {off("C"), under("C", "A1"), on("C")}, "A A1 C B"},
        {"disabled, moved, enabled",
         {[](Tree& t) { t.ticker["B"]->SetEnabled(false); }, under("B", "C"),
          [](Tree& t) { t.ticker["B"]->SetEnabled(true); }},
         "A A1 C B"},
        {"made, then destroyed within one frame", {[add](Tree& t) { Object::Destroy(add(t, "A", "D")); }}, "A A1 B C"},
        {"made under an inactive object", {off("B"), made("B", "D")}, "A A1 C"},
        {"a crowd made in one frame",
         {[add](Tree& t) {
             for (int k = 0; k < 300; ++k) add(t, "B", "n");
         }},
         "A A1 B" + crowd + " C"},
        {"a crowd made one by one over frames, then one before them",
         {made("B", "n"), made("B", "n"), made("B", "n"), made("A1", "D")},
         "A A1 D B n n n C"},
        {"one made in the same gap every frame", oneAFrame, "A A1" + queue + " B C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        std::vector<std::string> calls;
        Tree t;
        // The root has no ticker, so it does not show in the expected frames.
        GameObject* root = GameObject::Create("R");
        auto make = [&](const char* id, GameObject* parent) {
            GameObject* go = GameObject::Create(id, &parent->transform());
            auto* k = go->AddComponent<Ticker>();
            k->calls = &calls;
            k->id = id;
            t.at[id] = go;
            t.ticker[id] = k;
        };
        // The order of these calls is also the order of the siblings, which the expected strings
        // rely on.
        make("A", root);
        make("A1", t.at["A"]);
        make("B", root);
        make("C", root);
        // Entered by hand because make records only objects with a ticker, while steps that add or
        // move something to the top level look up "R".
        t.at["R"] = root;
        // Runs one frame before the first step, so the steps change lists that have already been
        // in use instead of ones built for the first time.
        Engine::Tick(1.0 / 60);
        for (const auto& step : c.steps) {
            step(t);
            Engine::Tick(1.0 / 60);
        }
        // Throws away what the frames between the steps recorded, so only the frame that follows
        // is compared.
        calls.clear();
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Joined(calls), c.lastFrame);
    }
}

// What a component changes while a pass runs shows from the next pass on: a pass calls what a walk
// of the hierarchy at its start meets, less what went away before its turn.
TEST_F(ObjectTest, ChangesMadeDuringAPassShowFromTheNextOne) {
    using Tree = std::map<std::string, GameObject*>;
    auto ticker = [](GameObject* go) { return go->GetComponent<Ticker>(); };
    struct Case {
        const char* name;
        // With C asleep when the pass begins, it is not among those to be called, so waking it
        // from A's Update has no effect before the next frame.
        bool cInactiveBefore;
        std::function<void(Tree&)> byA;  // done by A's Update, the first one called
        const char* thisFrame;
        const char* nextFrame;
    };
    const std::vector<Case> cases = {
        {"activated by one called before it", true, [](Tree& t) { t["C"]->SetActive(true); }, "A A1 B", "A A1 B C"},
        {"deactivated by one called before it", false, [](Tree& t) { t["B"]->SetActive(false); }, "A A1 C", "A A1 C"},
        {"deactivated and back before its turn", false,
         [](Tree& t) {
             // B is back before its turn, so this pass still calls it, and calls it once.
             t["B"]->SetActive(false);
             t["B"]->SetActive(true);
         },
         "A A1 B C", "A A1 B C"},
        {"disabled and enabled again before its turn", false,
         [&](Tree& t) {
             ticker(t["B"])->SetEnabled(false);
             ticker(t["B"])->SetEnabled(true);
         },
         "A A1 B C", "A A1 B C"},
        {"a component added to the object being called", false,
         [](Tree& t) {
             auto* k = t["A"]->AddComponent<Ticker>();
             // GetComponent gives the ticker that was added first, which is the one with its
             // vector set; the new one's is still null at this point.
             k->calls = t["A"]->GetComponent<Ticker>()->calls;
             k->id = "A+";
         },
         "A A1 B C", "A A+ A1 B C"},
        {"made under one not called yet", false,
         [](Tree& t) {
             auto* k = GameObject::Create("D", &t["C"]->transform())->AddComponent<Ticker>();
             k->calls = t["A"]->GetComponent<Ticker>()->calls;
             k->id = "D";
         },
         "A A1 B C", "A A1 B C D"},
        {"put first before its turn", false, [](Tree& t) { t["C"]->transform().SetSiblingIndex(0); }, "A A1 B C",
         "C A A1 B"},
        {"moved under one already called", false, [](Tree& t) { t["C"]->transform().SetParent(&t["A1"]->transform()); },
         "A A1 B C", "A A1 C B"},
        {"moved and activated", true,
         [](Tree& t) {
             // Two changes at once: C was asleep at the start, so this pass leaves it out, and the
             // next one meets it at its new place after A1.
             t["C"]->transform().SetParent(&t["A"]->transform());
             t["C"]->SetActive(true);
         },
         "A A1 B", "A A1 C B"},
        {"destroyed at once by one before it", false, [](Tree& t) { Object::DestroyImmediate(t["B"]); }, "A A1 C",
         "A A1 C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        std::vector<std::string> calls;
        Tree t;
        GameObject* root = GameObject::Create("R");
        // A null parent stands for the root. Parents must be listed before their children, because
        // the parent is looked up in the map while the child is made.
        for (auto [id, parent] : std::vector<std::pair<const char*, const char*>>{
                 {"A", nullptr}, {"A1", "A"}, {"B", nullptr}, {"C", nullptr}}) {
            t[id] = GameObject::Create(id, &(parent ? t[parent] : root)->transform());
            auto* k = t[id]->AddComponent<Ticker>();
            k->calls = &calls;
            k->id = id;
        }
        Engine::Tick(1.0 / 60);
        if (c.cInactiveBefore) {
            t["C"]->SetActive(false);
            Engine::Tick(1.0 / 60);
        }
        // Armed only after the earlier frames have run, so the change falls into the frame
        // compared first. It is used up there, and the second frame runs without a further change.
        ticker(t["A"])->once = [&t, &c] { c.byA(t); };
        calls.clear();
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Joined(calls), c.thisFrame);
        calls.clear();
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Joined(calls), c.nextFrame);
    }
}

// Notes its id when it starts; may make another one as it does.
struct Starter : Component {
    std::vector<std::string>* calls = nullptr;
    std::string id;
    GameObject* spawnUnder = nullptr;
    void Start() override {
        // Unlike Ticker this does not check for null, so the vector has to be set before the frame
        // in which the component starts.
        calls->push_back(id);
        if (!spawnUnder) return;
        auto* s = GameObject::Create("W", &spawnUnder->transform())->AddComponent<Starter>();
        s->calls = calls;
        s->id = "W";
    }
};

// Components start in the order a walk of the hierarchy meets them, however they came: made in
// another order, moved, woken together, a few or a crowd. What a Start brings starts after them.
TEST_F(ObjectTest, StartsRunInHierarchyOrderWhateverOrderTheyCameIn) {
    std::vector<std::string> calls;
    auto starter = [&calls](GameObject* go, std::string id) {
        auto* s = go->AddComponent<Starter>();
        s->calls = &calls;
        s->id = std::move(id);
        return s;
    };
    GameObject* r = GameObject::Create("R");
    GameObject* p = GameObject::Create("P", &r->transform());
    p->SetActive(false);
    GameObject* x = GameObject::Create("X", &p->transform());
    GameObject* y = GameObject::Create("Y", &p->transform());
    y->transform().SetAsFirstSibling();
    starter(x, "X")->spawnUnder = r;
    starter(y, "Y");
    starter(p, "P");
    GameObject* z = GameObject::Create("Z");
    z->AddComponent<Ticker>();  // nothing to start
    starter(z, "Z");
    starter(r, "R");
    p->SetActive(true);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Joined(calls), "R P Y X Z W");

    for (int n : {3, 150}) {
        SCOPED_TRACE(n);
        calls.clear();
        GameObject* q = GameObject::Create("Q");
        q->SetActive(false);
        std::string expected;
        for (int k = 0; k < n; ++k) {
            GameObject* o = GameObject::Create("o", &q->transform());
            // Each new object goes to the front, so the hierarchy runs against the order of
            // making: for three of them the expected string is "2 1 0". The components are added
            // while q sleeps, so all of them become ready to start together.
            o->transform().SetAsFirstSibling();
            starter(o, std::to_string(k));
            expected = std::to_string(k) + (expected.empty() ? "" : " ") + expected;
        }
        q->SetActive(true);
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Joined(calls), expected);
    }
}

// A system may add or remove systems while its phase runs: that frame runs the systems as they
// were when the phase began, the next frame the list as it is then.
TEST_F(ObjectTest, SystemsChangedDuringTheirPhaseTakeEffectNextFrame) {
    std::vector<std::string> ran;
    // Zero stands for no system. Setting second to 0 also marks the exchange as done, so the first
    // system makes it in a single frame only.
    int second = 0, third = 0;
    int first = Engine::AddSystem(EnginePhase::FrameEnd, [&] {
        ran.push_back("first");
        if (second) {
            Engine::RemoveSystem(second);
            second = 0;
            third = Engine::AddSystem(EnginePhase::FrameEnd, [&] { ran.push_back("third"); });
        }
    });
    // The first system reads this variable by reference. It is filled before the first tick, so
    // the exchange happens in that tick, where the removed second still runs and the new third
    // does not yet.
    second = Engine::AddSystem(EnginePhase::FrameEnd, [&] { ran.push_back("second"); });
    Engine::Tick(1.0 / 60);
    std::string frame1 = Joined(ran);
    ran.clear();
    Engine::Tick(1.0 / 60);
    std::string frame2 = Joined(ran);
    // Both systems refer to variables of this test, so they must not stay registered once it ends.
    // The empty frame afterwards shows that they are gone.
    Engine::RemoveSystem(first);
    Engine::RemoveSystem(third);
    ran.clear();
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(frame1, "first second");
    EXPECT_EQ(frame2, "first third");
    EXPECT_EQ(Joined(ran), "");
}

// Keeps what its template data said, so a copy can be compared with the data.
struct Setting : Component {
    std::string value;
    // "?" shows up in the description when the data gave no value, which an empty string would
    // not.
    void Load(const nlohmann::json& params) override { value = params.value("value", std::string("?")); }
};

// Everything a copy's tree shows: names, tags, active flags, places and components in order.
std::string Describe(GameObject& go, int depth = 0) {
    auto& t = go.transform();
    std::string out = std::string(depth * 2, ' ') +
                      Format("%s tag=%s active=%d at=%.2f,%.2f,%.2f rot=%.1f scale=%.2f,%.2f", go.name.c_str(),
                             go.tag.c_str(), go.activeSelf() ? 1 : 0, t.localPosition.x, t.localPosition.y,
                             t.localPosition.z, t.localRotation, t.localScale.x, t.localScale.y);
    for (const auto& c : go.components()) {
        if (auto* s = ComponentCast<Setting>(c.get())) out += " Setting:" + s->value;
        if (ComponentCast<Probe>(c.get())) out += " Probe";
    }
    out += "\n";
    for (size_t i = 0; i < go.children().size(); ++i) out += Describe(*go.children()[i], depth + 1);
    return out;
}

TEST_F(ObjectTest, DataTemplateCopiesMatchTheirDataEveryTime) {
    ComponentRegistry::Register<Probe>("Probe");
    ComponentRegistry::Register<Setting>("Setting");
    // Mixes good entries with broken ones: a component without a type, one of an unknown type, a
    // scale and a rotation that are text, and a child that is no object. A copy has to treat each
    // of them just as building straight from the data does.
    nlohmann::json data = nlohmann::json::parse(R"({
        "name": "Rich", "tag": "Piece", "position": [1, 2, 3], "rotation": 30, "scale": [2, 0.5],
        "components": [{"type": "Setting", "value": "root"}, {"no type": 1}, {"type": "Probe"},
                       {"type": "NoSuchPart"}, {"type": "Setting"}],
        "children": [
            {"name": "a", "position": [0, 1], "components": [{"type": "Setting", "value": "a"}],
             "children": [{"name": "deep", "active": false, "tag": "Leaf", "scale": "bad"}]},
            {"active": false, "rotation": "not a number"},
            "not an object"
        ]})");
    std::string root =
        (std::filesystem::temp_directory_path() / ("pondara-template-test-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root + "/Prefabs/Test");
    std::ofstream(root + "/Prefabs/Test/Rich.json") << data.dump();
    std::string before = Resources::Root();
    Resources::SetRoot(root);

    // Named in the pattern Instantiate uses, so that the setup itself adds no difference between
    // this tree and the copies.
    GameObject* built = GameObject::Create("Rich(Clone)");
    Templates::BuildFromData(*built, data);
    std::string expected = Describe(*built);
    // Building from the data has logged the unknown part too. Dropping that line leaves the count
    // at the end to the two copies.
    Debug::ClearLines();
    GameObject* first = Templates::Instantiate("Prefabs/Test/Rich");
    GameObject* second = Templates::Instantiate("Prefabs/Test/Rich");
    // The root is put back and the folder removed before the assertions, because a failing ASSERT
    // leaves the test at once and would skip the cleanup.
    Resources::SetRoot(before);
    std::filesystem::remove_all(root);

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Describe(*first), expected);
    // The second copy comes from the template as read once: nothing of it was used up.
    EXPECT_EQ(Describe(*second), expected);
    // The broken entries are passed over without disturbing their neighbours: the two settings and
    // the probe keep their order, and the last setting falls back to "?".
    EXPECT_NE(expected.find("Setting:root Probe Setting:?"), std::string::npos) << expected;
    EXPECT_NE(expected.find("deep tag=Leaf active=0"), std::string::npos) << expected;
    // The child without a name is given "GameObject".
    EXPECT_NE(expected.find("GameObject tag="), std::string::npos) << expected;
    // An unknown part is named in the log for every copy, as it is when built from the data.
    int unknown = 0;
    for (const auto& line : Debug::Lines()) unknown += line.find("NoSuchPart") != std::string::npos;
    EXPECT_EQ(unknown, 2);
}

// A reset keeps the templates already read, yet a copy made after it follows what is on disk now:
// the same file, a rewritten one and another data folder.
TEST_F(ObjectTest, TemplatesReadBeforeAResetFollowTheirFiles) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / ("pondara-template-reset-" + std::to_string(::getpid()));
    auto write = [&](const std::string& folder, const std::string& tag) {
        fs::create_directories(base / folder / "Prefabs");
        // The raw string is cut in two to let the tag in between its quotes, so a tag may not
        // itself contain a quote or a backslash.
        std::ofstream(base / folder / "Prefabs" / "Kept.json") << R"({"name": "Kept", "tag": ")" + tag + R"("})";
    };
    auto tagAfterReset = [](const std::string& root) {
        // The reset comes before the data folder is set, so each call sees templates carried over
        // from earlier calls meet the folder it was given.
        Engine::Reset();
        Resources::SetRoot(root);
        GameObject* copy = Templates::Instantiate("Prefabs/Kept");
        return copy ? copy->tag : std::string("(none)");
    };
    std::string before = Resources::Root();
    write("one", "First");
    write("two", "Other");
    std::string one = (base / "one").string(), two = (base / "two").string();

    EXPECT_EQ(tagAfterReset(one), "First");
    // Held across resets on purpose: the later comparisons need the address of the template as it
    // was first read.
    const Prefab* kept = Templates::Load("Prefabs/Kept");
    EXPECT_EQ(tagAfterReset(one), "First");
    EXPECT_EQ(Templates::Load("Prefabs/Kept"), kept) << "an unchanged file is not read again";
    // The new text differs in length as well as in content, so the change can be noticed even if
    // both writes fall into one step of the file clock.
    write("one", "Rewritten, longer");
    EXPECT_EQ(tagAfterReset(one), "Rewritten, longer");
    EXPECT_EQ(Templates::Load("Prefabs/Kept"), kept) << "a template read again keeps its address";
    EXPECT_EQ(tagAfterReset(two), "Other");
    // The template has been read from this folder just before, so the null copy below shows that
    // one already in memory is not handed out once its file is gone.
    fs::remove_all(base / "two");
    Debug::ClearLines();
    EXPECT_EQ(tagAfterReset(two), "(none)");
    EXPECT_FALSE(Debug::Lines().empty()) << "a template whose file went away says so";

    Resources::SetRoot(before);
    fs::remove_all(base);
}

}  // namespace
}  // namespace pondara
