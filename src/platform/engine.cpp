#include "platform/engine.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#include "platform/engine_context.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics2d.h"
#include "platform/player_prefs.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"

namespace pondara {

namespace {
struct Timer {
    Ref<Object> target;
    bool owned = false;
    int64_t at = 0;
    std::function<void()> call;  // empty: destroy the target
};

struct System {
    int id;
    std::function<void()> run;
};

// The components each pass of the frame loop calls, kept while the hierarchy does not change.
// The lists hold every active, enabled component in hierarchy order, and may also hold ones that
// since went away, were deactivated or disabled: the passes skip those. So only a change that can
// add a component or move one (creation, activation, enabling, reparenting, reordering) has
// them rebuilt; a removal leaves them as they are.
struct PassLists {
    uint64_t builtAt = 0;  // hierarchy version the lists were built at (0: never)
    bool stale = true;     // something may be missing or out of order since then
    std::vector<Ref<Component>> all, fixed, update, late;
};

struct EngineState {
    uint64_t startedAt = 0;  // version at which every component that could start had started
    PassLists lists;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Timer> timers;
    int64_t fixedAccumulator = 0;
    int removing = 0;  // inside DestroyNow: what leaves the hierarchy is a removal
    bool changed = true;
    int speedUp = 1;
};

EngineState& E() { return ContextState<EngineState>(); }

// The frame systems are the engine's own wiring, installed once: they serve whichever game is
// current.
struct Systems {
    std::map<EnginePhase, std::vector<System>> systems;
    std::map<EnginePhase, std::shared_ptr<const std::vector<System>>> running;  // copies of `systems`
    int nextSystemId = 1;
};

Systems& Sys() {
    static Systems s;
    return s;
}

void RunSystems(EnginePhase phase) {
    auto it = Sys().systems.find(phase);
    if (it == Sys().systems.end()) return;
    // A system may add or remove systems: the pass runs the list as it was when it began. That
    // copy is made once per change of the list, not every frame.
    auto& copy = Sys().running[phase];
    if (!copy) copy = std::make_shared<const std::vector<System>>(it->second);
    auto hold = copy;
    for (auto& s : *hold) s.run();
}

}  // namespace

// The clock is the game's.
const bool Time::bound_ = EngineContext::Bind(Time::now_) && EngineContext::Bind(Time::delta_) &&
                          EngineContext::Bind(Time::fixedDelta_) && EngineContext::Bind(Time::fixedNow_) &&
                          EngineContext::Bind(Time::frameCount_) && EngineContext::Bind(Time::inFixedStep_);

void Engine::NoteHierarchyChanged() {
    ++hierarchyVersion_;
    if (E().removing == 0) E().lists.stale = true;
}

void Engine::NoteRemoval() { ++hierarchyVersion_; }

void Engine::RunStarts() {
    // Nothing appeared, moved or woke up since the last full pass: nobody is left to start.
    if (E().startedAt == hierarchyVersion_) return;
    uint64_t version = hierarchyVersion_;
    RefreshPassLists();
    auto& all = E().lists.all;
    // By index: the lists are only rebuilt at the start of a pass, and a Start may add components
    // (they bump the version, so the next pass sees them).
    for (size_t i = 0; i < all.size(); ++i) {
        Component* c = all[i].get();
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
    // A Start that added or woke something moved the version on: the next pass looks again.
    E().startedAt = version;
}

void Engine::RefreshPassLists() {
    PassLists& l = E().lists;
    if (l.builtAt == hierarchyVersion_) return;
    if (!l.stale) {
        l.builtAt = hierarchyVersion_;
        return;
    }
    // One walk fills every list, reusing their storage: the hierarchy changes in a third of the
    // board's frames. (A local class may read what this member function may.)
    struct Walk {
        PassLists& l;
        void From(GameObject& go) {
            if (!go.activeSelf()) return;
            for (auto& owned : go.components()) {
                Component* c = owned.get();
                if (!c->enabled()) continue;
                Ref<Component> ref(c);
                if (!c->noFixedUpdate_) l.fixed.push_back(ref);
                if (!c->noUpdate_) l.update.push_back(ref);
                if (!c->noLateUpdate_) l.late.push_back(ref);
                l.all.push_back(std::move(ref));
            }
            for (size_t i = 0; i < go.children().size(); ++i) From(*go.children()[i]);
        }
    } walk{l};
    l.all.clear();
    l.fixed.clear();
    l.update.clear();
    l.late.clear();
    for (Scene* scene : {SceneManager::persistentScene(), SceneManager::activeScene()}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i) walk.From(*scene->roots[i]);
    }
    l.builtAt = hierarchyVersion_;
    l.stale = false;
}

void Engine::CallPass(int pass) {
    RefreshPassLists();
    PassLists& l = E().lists;
    auto& list = pass == 0 ? l.fixed : pass == 1 ? l.update : l.late;
    // By index: the list is only rebuilt at the start of a pass, never during one. The cheap
    // flag first: lists keep components without this pass until their next rebuild.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c) continue;
        bool wanted = pass == 0 ? !c->noFixedUpdate_ : pass == 1 ? !c->noUpdate_ : !c->noLateUpdate_;
        if (!wanted || !c->isActiveAndEnabled()) continue;
        if (pass == 0)
            c->FixedUpdate();
        else if (pass == 1)
            c->Update();
        else
            c->LateUpdate();
    }
}

void Engine::Tick(double dtSeconds) {
    int64_t dt = std::max<int64_t>(0, Time::ToMicroseconds(dtSeconds));
    // Read once: a frame that changes the speed-up takes effect from the next Tick.
    int frames = E().speedUp;
    E().changed = false;
    for (int k = 1; k <= frames; ++k) TickOnce(dt, k == frames);
}

void Engine::SetSpeedUp(int frames) { E().speedUp = std::clamp(frames, 1, 16); }

int Engine::speedUp() { return E().speedUp; }

void Engine::TickOnce(int64_t dt, bool draw) {
    Time::frameCount_++;
    Time::delta_ = dt;
    Time::now_ += dt;

    RunSystems(EnginePhase::FrameStart);
    RunStarts();

    E().fixedAccumulator += dt;
    int64_t fixed = std::max<int64_t>(1, Time::fixedDelta_);
    while (E().fixedAccumulator >= fixed) {
        E().fixedAccumulator -= fixed;
        Time::fixedNow_ += fixed;
        Time::inFixedStep_ = true;
        CallPass(0);
        RunSystems(EnginePhase::FixedStep);
        Routines::RunFixedStepPass();
        Time::inFixedStep_ = false;
    }

    RunStarts();
    CallPass(1);
    RunTimers();
    Routines::RunTimePass();
    Tweens::Update(dt);
    RunSystems(EnginePhase::AfterUpdate);
    CallPass(2);
    if (draw) RunSystems(EnginePhase::Render);
    Routines::RunEndOfFramePass();
    ProcessDestroyQueue();
    SceneManager::ProcessPendingLoad();
    RunSystems(EnginePhase::FrameEnd);
}

void Engine::Advance(double seconds, double dtSeconds) {
    int64_t end = Time::now_ + Time::ToMicroseconds(seconds);
    while (Time::now_ < end) Tick(dtSeconds);
}

int Engine::AddSystem(EnginePhase phase, std::function<void()> run) {
    int id = Sys().nextSystemId++;
    Sys().systems[phase].push_back({id, std::move(run)});
    Sys().running.erase(phase);
    return id;
}

void Engine::RemoveSystem(int id) {
    for (auto& [phase, list] : Sys().systems) std::erase_if(list, [id](const System& s) { return s.id == id; });
    Sys().running.clear();
}

bool Engine::frameChanged() { return E().changed; }
void Engine::MarkChanged() { E().changed = true; }

void Engine::QueueDestroy(Object* object) { E().destroyQueue.emplace_back(object); }

void Engine::ScheduleDestroy(Object* object, float delay) {
    E().timers.push_back({Ref<Object>(object), true, Time::now_ + Time::ToMicroseconds(delay), {}});
}

void Engine::CallLater(Component* owner, std::function<void()> call, float delay) {
    E().timers.push_back(
        {Ref<Object>(owner), owner != nullptr, Time::now_ + Time::ToMicroseconds(delay), std::move(call)});
}

int64_t Engine::NextTimerDue() {
    int64_t best = INT64_MAX;
    for (auto& t : E().timers) best = std::min(best, t.at);
    if (!E().destroyQueue.empty()) best = std::min(best, Time::now_);
    return best;
}

int64_t Engine::NextEventTime() {
    int64_t now = Time::now_;
    int64_t best = std::min(Routines::NextDueTime(), NextTimerDue());
    int64_t tweenIn = Tweens::NextEventIn();
    if (tweenIn != INT64_MAX) best = std::min(best, now + tweenIn);
    if (best <= now && Routines::WaitingForFixedStep()) {
        int64_t fixed = std::max<int64_t>(1, Time::fixedDelta_);
        best = now + (fixed - E().fixedAccumulator);
    }
    return best;
}

int64_t Engine::NextTimedEventTime(bool& frameBound) {
    int64_t now = Time::now_;
    int64_t best = Routines::NextTimedDueTime(frameBound);
    int64_t timer = NextTimerDue();
    if (timer <= now)
        frameBound = true;
    else
        best = std::min(best, timer);
    bool startDue = false;
    int64_t tweenIn = Tweens::NextTimedEventIn(startDue);
    if (startDue) frameBound = true;
    if (tweenIn != INT64_MAX) {
        int64_t at = now + tweenIn;
        if (at <= now)
            frameBound = true;
        else
            best = std::min(best, at);
    }
    return best;
}

void Engine::RunTimers() {
    auto& timers = E().timers;
    std::vector<Timer> due;
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->at <= Time::now_) {
            due.push_back(std::move(*it));
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& t : due) {
        Object* target = t.target.get();
        if (t.owned && !target) continue;
        if (!t.call) {
            Object::Destroy(target);
        } else {
            t.call();
        }
    }
}

void Engine::NotifyDestroy(GameObject& go, bool wasActive) {
    // Children first, so a parent's OnDestroy still sees a consistent object below it.
    for (size_t i = 0; i < go.children().size(); ++i)
        NotifyDestroy(*go.children()[i], wasActive && go.children()[i]->activeSelf());
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!c->awakened_) continue;
        if (wasActive && c->enabled()) c->OnDisable();
        c->OnDestroy();
    }
}

void Engine::DestroySceneObjects(Scene& scene) {
    for (size_t i = 0; i < scene.roots.size(); ++i) NotifyDestroy(*scene.roots[i], scene.roots[i]->activeSelf());
    auto roots = std::move(scene.roots);
    scene.roots.clear();
    roots.clear();
    Routines::StopInactive();
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        NotifyDestroy(*go, go->activeInHierarchy());
        ++E().removing;
        auto owned = go->DetachFromParent();
        owned.reset();
        --E().removing;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* owner = c->gameObject();
        if (c->isActiveAndEnabled() && c->awakened_) c->OnDisable();
        c->OnDestroy();
        TreeChanges::Note(owner, TreeChanges::Kind::Component, c);
        auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(owner->components());
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    Routines::StopInactive();
}

void Engine::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until the queue is empty (bounded against loops).
    for (int round = 0; round < 64 && !E().destroyQueue.empty(); ++round) {
        auto queue = std::move(E().destroyQueue);
        E().destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void Engine::Init() {
    static bool done = false;
    if (done) return;
    done = true;
    AddSystem(EnginePhase::FrameStart, [] {
        Input::BeginFrame();
        EventSystem::Process();
    });
    Physics2D::Install();
    Effects::Install();
    Graphics::Install();
    Graphics::AddRenderHook([] { UiCanvas::SubmitAll(); });
}

void Engine::Reset() {
    Routines::StopAll();
    Tweens::KillAll();
    Tweens::Update(0);
    SceneManager::Reset();
    E().destroyQueue.clear();
    E().timers.clear();
    E().fixedAccumulator = 0;
    E().lists = PassLists{};
    E().startedAt = 0;
    ++hierarchyVersion_;
    Time::now_ = 0;
    Time::delta_ = 0;
    Time::fixedNow_ = 0;
    Time::frameCount_ = 0;
    E().speedUp = 1;
    Input::Reset();
    EventSystem::Reset();
    EventSystem::SetWorldRaycaster(nullptr);
    Physics2D::Reset();
    Templates::CheckFilesAgain();
    Effects::ClearPools();
    PlayerPrefs::Close();
    // What the steps above leave of this game goes too: the next one starts from fresh state.
    EngineContext::Current().Clear();
}

}  // namespace pondara
