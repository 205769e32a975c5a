/*
 * Tests a pool that keeps destroyed copies of file-based templates and hands them out again in
 * place of new ones. Each test writes JSON templates to a temporary folder, makes copies through
 * the pool, destroys them, and ticks the engine so that the destruction takes effect. Two records
 * are then compared with those of a fresh copy: the shared log of life-cycle calls and a text
 * description of the object tree. The pool's count tells whether a copy was kept or freed. The
 * tests cover reuse, copies that must be freed, and what engine resets, separate contexts and
 * changed files do to the pool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/register.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/template_pool.h"
#include "platform/templates.h"
#include "platform/test_layers.h"
#include "platform/tween.h"

namespace pondara {
namespace {

namespace fs = std::filesystem;

// Shared by every Life in the process, so calls from root and children land in one list in the
// order they were made. Tests clear it just before the stretch they want to look at.
std::vector<std::string> lifeLog;

// A template part that says when the engine calls it, and can be put back to its settings.
struct Life : Component {
    std::string id = "?";  // from the data
    int frames = 0;        // what its life did
    void Load(const nlohmann::json& params) override { id = params.value("id", std::string("?")); }
    // Copies the whole part, frames included, so settings taken before the first Update hold
    // frames=0, which is what a new copy shows.
    std::unique_ptr<Component> CopySettings() const override { return std::make_unique<Life>(*this); }
    bool ResetToSettings(const Component& prototype) override { return AssignSettings(*this, prototype); }
    void Note(const char* what) { lifeLog.push_back(id + ":" + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counted and not logged, so comparing lifeLog does not depend on how many ticks have run;
    // Describe shows the count instead.
    void Update() override { ++frames; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Any other part: not resettable.
struct Plain : Component {};

// Everything a copy shows: names, tags, flags, places and each part's settings and progress.
std::string Describe(const GameObject& go, int depth = 0) {
    // Only local values are printed, so the text does not change with where the parent stands.
    const Transform& t = go.transform();
    std::string out =
        std::string(depth * 2, ' ') +
        Format("%s tag=%s layer=%d active=%d/%d at=%g,%g,%g anchor=%g,%g rot=%g scale=%g,%g", go.name.c_str(),
               go.tag.c_str(), go.layer, go.activeSelf(), go.activeInHierarchy(), t.localPosition.x, t.localPosition.y,
               t.localPosition.z, t.anchorOffset.x, t.anchorOffset.y, t.localRotation, t.localScale.x, t.localScale.y);
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        // Each part gets a bracket even if none of the casts below match, so an extra or lost part
        // of another type still changes the text.
        out += Format(" [enabled=%d", c->enabled());
        if (auto* l = ComponentCast<Life>(c)) out += " life " + l->id + Format(" frames=%d", l->frames);
        if (auto* s = ComponentCast<SpriteRenderer>(c))
            out +=
                Format(" sprite size=%g,%g color=%g,%g,%g,%g order=%d flip=%d clip=%d", s->size.x, s->size.y,
                       s->color.r, s->color.g, s->color.b, s->color.a, s->sortingOrder, s->flipX, s->clipToWorldRect);
        if (auto* a = ComponentCast<SkeletonAnimation>(c))
            out += Format(" skeleton duration=%g playing=%s", a->animationDuration, a->currentAnimation().c_str());
        if (ComponentCast<Plain>(c)) out += " plain";
        out += "]";
    }
    out += "\n";
    for (const auto& child : go.children()) out += Describe(*child, depth + 1);
    return out;
}

class TemplatePoolTest : public ::testing::Test {
protected:
    // The part types are registered before any template naming them is loaded, and the old root is
    // read before it is replaced so that TearDown can put it back.
    void SetUp() override {
        Engine::Reset();
        RegisterPlatform();
        TestLayers::Register();
        ComponentRegistry::Register<Life>("Life");
        ComponentRegistry::Register<Plain>("Plain");
        oldRoot_ = Resources::Root();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("pondara-template-pool-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Prefabs");
        Resources::SetRoot(dir_.string());
        // Tests reuse the same template paths with different contents, so one cached by an earlier
        // test must not be served here.
        Templates::ClearCache();
        Write("Prefabs/Fish", R"({
            "name": "Fish", "tag": "Piece", "position": [0, 0, -1], "scale": [2, 2],
            "sprite": {"size": [0.5, 0.5], "order": 3},
            "components": [{"type": "Life", "id": "root"}],
            "children": [
                {"name": "shown", "rotation": 15, "components": [{"type": "Life", "id": "shown"},
                                                               {"type": "SkeletonAnimation"}]},
                {"name": "hidden", "active": false, "components": [{"type": "Life", "id": "hidden"}]}
            ]})");
        parent_ = GameObject::Create("Cell");
        lifeLog.clear();
    }
    void TearDown() override {
        Engine::Reset();
        Templates::ClearCache();
        Resources::SetRoot(oldRoot_);
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next Load. It does not create folders: the path must lie in one that exists, such as
    // Prefabs.
    void Write(const std::string& path, const std::string& data) { std::ofstream(dir_ / (path + ".json")) << data; }
    // Needs a live parent_: after destroying it or resetting the engine, a test must create a new
    // one before calling this.
    GameObject* Copy(const std::string& path = "Prefabs/Fish") {
        return TemplatePool::Instantiate(Templates::Load(path), &parent_->transform());
    }
    int Kept(const std::string& path = "Prefabs/Fish") { return TemplatePool::KeptCount(Templates::Load(path)); }

    fs::path dir_;
    std::string oldRoot_;
    GameObject* parent_ = nullptr;
};

TEST_F(TemplatePoolTest, ADestroyedCopyComesBackAsANewCopyWould) {
    GameObject* first = Copy();
    ASSERT_NE(first, nullptr);
    // Taken before any tick, so it holds the Awake and OnEnable calls but no Start. The inactive
    // child adds nothing.
    const std::vector<std::string> wakeOrder = lifeLog;
    const std::string made = Describe(*first);
    Engine::Tick(1.0 / 60);
    const std::string started = Describe(*first);
    EXPECT_NE(started.find("frames=1"), std::string::npos) << started;

    // The game makes it its own: moved, recoloured, re-tagged, shown and hidden, given a part,
    // with a routine, an animation and a tween still running when it goes.
    Ref<GameObject> oldRoot(first);
    // These refs are held across the destruction. The same memory is used again later, so they
    // must tell the old life from the new one and not merely compare addresses.
    Ref<Component> oldPart(first->components()[0].get());
    Ref<GameObject> oldChild(first->transform().GetChild(0)->gameObject());
    first->tag = "Taken";
    first->layer = 4;
    first->transform().localPosition = {5, 5, 5};
    first->transform().anchorOffset = {1, 1, 0};
    first->GetComponent<SpriteRenderer>()->color = {1, 0, 0, 0.5f};
    first->GetComponent<SpriteRenderer>()->clipToWorldRect = true;
    first->GetComponent<SpriteRenderer>()->SetEnabled(false);
    first->transform().GetChild(1)->gameObject()->SetActive(true);
    first->transform().GetChild(0)->gameObject()->GetComponent<SkeletonAnimation>()->SetAnimation("animation", true);
    // A part added to the root does not stop the copy from being kept, but it must be gone on
    // reuse. Adding one to a child does get the copy freed, as the next test checks.
    first->AddComponent<Plain>();
    int oldRoutineSteps = 0;
    // The counter is passed as an argument, not captured: the coroutine keeps its parameters,
    // while the lambda object is gone once this statement ends.
    first->GetComponent<Life>()->StartCoroutine([](int& steps) -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }(oldRoutineSteps));
    Tweens::Move(first, {9, 9, 9}, 1.f);
    // Runs a tenth of the one-second tween, so both it and the endless routine are still under way
    // at the destruction.
    Engine::Advance(0.1, 1.0 / 60);
    lifeLog.clear();
    Object::Destroy(first);
    // Destroy only marks the object; the tick carries it out, and only then can the copy enter the
    // pool.
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Kept(), 1);
    EXPECT_FALSE(oldRoot) << "what held the old copy sees it gone";
    EXPECT_FALSE(oldPart);
    EXPECT_FALSE(oldChild);
    EXPECT_NE(std::find(lifeLog.begin(), lifeLog.end(), "root:OnDestroy"), lifeLog.end());

    lifeLog.clear();
    GameObject* again = Copy();
    EXPECT_EQ(again, first) << "the kept copy is used again";
    EXPECT_EQ(Kept(), 0);
    EXPECT_EQ(lifeLog, wakeOrder);
    EXPECT_EQ(Describe(*again), made);
    // A reused copy has to join its parent as the last child, as a new one would.
    EXPECT_EQ(parent_->transform().GetChild(parent_->transform().childCount() - 1)->gameObject(), again);
    int stepsWhenTaken = oldRoutineSteps;
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Describe(*again), started) << "started once more, with nothing of its old life running";
    // Half a second is long enough to show leftovers: an old tween would have pulled the position
    // towards 9,9,9 and an old routine would have raised the counter.
    Engine::Advance(0.5, 1.0 / 60);
    EXPECT_EQ(oldRoutineSteps, stepsWhenTaken);
    EXPECT_EQ(again->transform().localPosition, (Vec3{0, 0, -1}));
    EXPECT_TRUE(Ref<GameObject>(again)) << "the new life is alive";
}

TEST_F(TemplatePoolTest, CopiesTheGameReshapedOrCannotResetAreFreed) {
    Write("Prefabs/Unresettable", R"({"components": [{"type": "Life"}, {"type": "Plain"}]})");
    Write("Prefabs/Unknown", R"({"components": [{"type": "Life"}, {"type": "NoSuchPart"}]})");
    Templates::Register("Prefabs/Coded", [](GameObject& go) { go.AddComponent<Life>(); });
    struct Case {
        const char* what;
        std::string path;
        std::function<void(GameObject&)> reshape;
    };
    auto child = [](GameObject& go, int k) { return go.transform().GetChild(k)->gameObject(); };
    const std::vector<Case> cases = {
        {"a child destroyed", "Prefabs/Fish", [&](GameObject& go) { Object::DestroyImmediate(child(go, 1)); }},
        {"a child added", "Prefabs/Fish", [](GameObject& go) { GameObject::Create("extra", &go.transform()); }},
        {"a child renamed", "Prefabs/Fish", [&](GameObject& go) { child(go, 0)->name = "other"; }},
        {"a part added below", "Prefabs/Fish", [&](GameObject& go) { child(go, 0)->AddComponent<Plain>(); }},
        {"a template part destroyed", "Prefabs/Fish",
         [](GameObject& go) { Object::DestroyImmediate(go.components()[1].get()); }},
        {"a part that cannot be reset", "Prefabs/Unresettable", [](GameObject&) {}},
        {"an unknown part", "Prefabs/Unknown", [](GameObject&) {}},
        {"a template built by code", "Prefabs/Coded", [](GameObject&) {}},
    };
    Debug::SetEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Copy(c.path);
        ASSERT_NE(go, nullptr);
        // Described before the reshaping, so the next copy is checked against the untouched
        // template.
        std::string made = Describe(*go);
        c.reshape(*go);
        Object::Destroy(go);
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Kept(c.path), 0);
        GameObject* next = Copy(c.path);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(Describe(*next), made);
        // This copy was not reshaped, so a Fish goes into the pool here. The next Fish case takes
        // it out again, bringing the count from 1 back to 0, and so reshapes a reused copy.
        Object::Destroy(next);
        Engine::Tick(1.0 / 60);
    }
    Debug::SetEcho(true);
    // Destroyed with its parent, a copy is not destroyed on its own: it goes with it.
    GameObject* go = Copy();
    Ref<GameObject> held(go);
    // The copy above emptied the pool by taking the Fish left from the loop, so a count of 0
    // afterwards shows that this one was not kept.
    Object::Destroy(parent_);
    Engine::Tick(1.0 / 60);
    EXPECT_FALSE(held);
    EXPECT_EQ(Kept(), 0);
}

TEST_F(TemplatePoolTest, AResetHandsThePoolToTheNextGameOfTheSameContextOnly) {
    // What a copy wakes as and starts as, made fresh.
    GameObject* fresh = Copy();
    const std::vector<std::string> wakeOrder = lifeLog;
    const std::string made = Describe(*fresh);
    Engine::Tick(1.0 / 60);
    const std::string started = Describe(*fresh);
    Object::Destroy(fresh);
    // The first copy is only marked until the tick, so neither of these can reuse it. Three
    // separate objects are destroyed together, hence the count of 3.
    for (GameObject* go : {Copy(), Copy()}) Object::Destroy(go);
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Kept(), 3);
    // Copies of plain Templates::Instantiate are never kept.
    Object::Destroy(Templates::Instantiate(Templates::Load("Prefabs/Fish"), &parent_->transform()));
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Kept(), 3);

    // Copies still in the scene when it is torn down are kept too: under another object, at the
    // root, one inside another copy, and one the game reshaped (freed). Three of the four
    // copies are the kept ones.
    parent_ = GameObject::Create("Cell");
    GameObject* onBoard = Copy();
    onBoard->transform().localPosition = {3, 3, 3};
    onBoard->GetComponent<Life>()->StartCoroutine([]() -> Routine {
        for (;;) co_await NextFrame();
    }());
    // The copy placed inside this one does not count as reshaping it, unlike the plain "extra"
    // child below: both go back to the pool. The pool falls from 3 to 0 over three copies, the
    // fourth is made new and then freed, and the reset brings the count back to 3.
    GameObject* atRoot = TemplatePool::Instantiate(Templates::Load("Prefabs/Fish"));
    TemplatePool::Instantiate(Templates::Load("Prefabs/Fish"), &atRoot->transform());
    GameObject::Create("extra", &Copy()->transform());
    Engine::Tick(1.0 / 60);
    Ref<GameObject> oldLife(onBoard);
    // No tick is needed here: the reset tears the scene down itself. It also ends the life of
    // parent_, which is why a new one follows.
    Engine::Reset();
    EXPECT_FALSE(oldLife);
    EXPECT_EQ(Kept(), 3);

    // The next game's copies are those, each as a new copy would be.
    parent_ = GameObject::Create("Cell");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        lifeLog.clear();
        GameObject* again = Copy();
        EXPECT_EQ(lifeLog, wakeOrder);
        EXPECT_EQ(Describe(*again), made);
    }
    EXPECT_EQ(Kept(), 0);
    Engine::Tick(1.0 / 60);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Describe(*parent_->transform().GetChild(k)->gameObject()), started) << k;

    // Another context has a pool of its own, and leaves this one as it was.
    Object::Destroy(parent_);
    // Copies destroyed along with their parent are not kept, so the pool is still empty and the
    // two made next account for the whole count of 2.
    Engine::Tick(1.0 / 60);
    parent_ = GameObject::Create("Cell");
    for (int k = 0; k < 2; ++k) Object::Destroy(Copy());
    Engine::Tick(1.0 / 60);
    ASSERT_EQ(Kept(), 2);
    {
        // Makes another context current until the closing brace. parent_ is pointed at an object
        // of that context inside the block, so it must be set again before the next Copy outside.
        EngineContext::Scope other;
        RegisterPlatform();
        EXPECT_EQ(Kept(), 0);
        parent_ = GameObject::Create("Cell");
        Object::Destroy(Copy());
        Engine::Tick(1.0 / 60);
        EXPECT_EQ(Kept(), 1);
    }
    EXPECT_EQ(Kept(), 2);

    // A template changed on disk between games gets no copy of its old self.
    Write("Prefabs/Fish", R"({"name": "Fish", "tag": "Changed", "components": [{"type": "Life", "id": "new"}]})");
    // The reset is enough for the rewritten file to be read; the template cache is not cleared by
    // hand.
    Engine::Reset();
    parent_ = GameObject::Create("Cell");
    lifeLog.clear();
    GameObject* changed = Copy();
    // The two copies kept from the old Fish are neither handed out nor counted under the changed
    // template.
    EXPECT_EQ(Kept(), 0);
    EXPECT_EQ(changed->tag, "Changed");
    EXPECT_EQ(changed->transform().childCount(), 0);
    EXPECT_EQ(lifeLog, (std::vector<std::string>{"new:Awake", "new:OnEnable"}));
}

}  // namespace
}  // namespace pondara
