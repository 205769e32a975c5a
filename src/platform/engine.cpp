#include "platform/engine.h"

#include <algorithm>
#include <climits>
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
#include "platform/template_pool.h"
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

// The components each pass of the frame loop calls (0 FixedUpdate, 1 Update, 2 LateUpdate), in
// the order a walk of the scenes meets them: the persistent scene, then the active one, each
// object's components before its children. At the start of a pass its list holds exactly the
// active, enabled components with that entry point, as a walk then would; what goes away during
// the pass is skipped, what comes waits for the next pass. The lists follow the changes: a
// newcomer is put in its place (`incoming`), something moved is taken out and put back, and what
// went away is dropped at the start of the next pass. Only the first pass of a game, or a crowd
// of newcomers at once, walks the scenes.
struct PassLists {
    bool walk = true;    // fill them by a walk of the scenes
    uint8_t untidy = 0;  // lists (a bit per pass) that may hold what went away since
    std::vector<Ref<Component>> lists[3];
    std::vector<Ref<Component>> incoming;  // may have to join a list
};

struct EngineState {
    PassLists lists;
    // Components that may be waiting for their Start, and the ones being started now.
    std::vector<Ref<Component>> toStart, starting;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Timer> timers;
    int64_t fixedAccumulator = 0;
    int speedUp = 1;
};

[[gnu::always_inline]] inline EngineState& E() { return ContextState<EngineState>(); }

// The frame systems are the engine's own wiring, installed once: they serve whichever game is
// current.
constexpr size_t kPhases = static_cast<size_t>(EnginePhase::FrameEnd) + 1;

// By phase.
struct Systems {
    std::vector<System> systems[kPhases];
    std::unique_ptr<const std::vector<System>> running[kPhases];  // copies of `systems`
    // Copies replaced while a pass ran: kept until no pass runs.
    std::vector<std::unique_ptr<const std::vector<System>>> retired;
    int passes = 0;  // running now (a system may tick the engine)
    int nextSystemId = 1;
};

[[gnu::always_inline]] inline Systems& Sys() {
    static Systems s;
    return s;
}

void Retire(Systems& sys, size_t p) {
    if (!sys.running[p]) return;
    if (sys.passes > 0)
        sys.retired.push_back(std::move(sys.running[p]));
    else
        sys.running[p].reset();
}

void RunSystems(EnginePhase phase) {
    Systems& sys = Sys();
    auto p = static_cast<size_t>(phase);
    if (sys.systems[p].empty()) return;
    // A system may add or remove systems: the pass runs the list as it was when it began. That
    // copy is made once per change of the list, not every frame.
    auto& copy = sys.running[p];
    if (!copy) copy = std::make_unique<const std::vector<System>>(sys.systems[p]);
    const std::vector<System>& list = *copy;
    struct Pass {
        Systems& sys;
        explicit Pass(Systems& s) : sys(s) { ++sys.passes; }
        ~Pass() {
            if (--sys.passes == 0) sys.retired.clear();
        }
    } pass(sys);
    for (auto& s : list) s.run();
}

}  // namespace

// The clock is the game's.
const bool Time::bound_ = EngineContext::Bind(Time::now_) && EngineContext::Bind(Time::delta_) &&
                          EngineContext::Bind(Time::fixedDelta_) && EngineContext::Bind(Time::fixedNow_) &&
                          EngineContext::Bind(Time::frameCount_) && EngineContext::Bind(Time::inFixedStep_);
const bool Engine::bound_ = EngineContext::Bind(Engine::changed_);

namespace {
// Above this many newcomers at once, one walk of the scenes is cheaper than finding each a place.
constexpr size_t kWalkAbove = 64;

// Entry points a component type was seen to leave empty (a bit per pass, then one for Start), by
// type index; like the indices, for the whole process.
constexpr uint8_t kEmptyStart = 8;
std::vector<uint8_t>& EmptyPasses() {
    static auto* empty = new std::vector<uint8_t>;
    return *empty;
}
}  // namespace

// The upkeep of the pass lists and of the components waiting to start.
struct Engine::Lists {
    static uint8_t Wanted(const Component* c) {
        return static_cast<uint8_t>((c->noFixedUpdate_ ? 0 : 1) | (c->noUpdate_ ? 0 : 2) | (c->noLateUpdate_ ? 0 : 4));
    }

    // What one component of a type showed holds for all of them.
    static void LearnType(Component* c) {
        auto& empty = EmptyPasses();
        auto type = static_cast<size_t>(c->typeIndex_);
        if (c->typeIndex_ < 0 || type >= empty.size()) return;
        uint8_t e = empty[type];
        if (e & 1) c->noFixedUpdate_ = true;
        if (e & 2) c->noUpdate_ = true;
        if (e & 4) c->noLateUpdate_ = true;
        if (e & kEmptyStart) c->noStart_ = true;
    }
    static void NoteEmpty(const Component* c, uint8_t bits) {
        if (c->typeIndex_ < 0) return;
        auto& empty = EmptyPasses();
        auto type = static_cast<size_t>(c->typeIndex_);
        if (type >= empty.size()) empty.resize(type + 1, 0);
        empty[type] |= bits;
    }

    // Whether a walk of the scenes made now would meet `c`.
    static bool Walked(const Component* c) {
        if (!c->isActiveAndEnabled()) return false;
        Scene* scene = c->gameObject_->scene_;
        return scene && (scene == SceneManager::activeScene() || scene == SceneManager::persistentScene());
    }

    static int Depth(const GameObject* go) {
        int depth = 0;
        for (; go->parent_; go = go->parent_) ++depth;
        return depth;
    }
    // Which of two distinct components `a` or `b` of one object comes first.
    static bool FirstIn(const std::vector<std::unique_ptr<Component>>& list, const Component* a, const Component* b) {
        for (const auto& entry : list) {
            if (entry.get() == a) return true;
            if (entry.get() == b) return false;
        }
        return false;
    }
    // Where `go` stands among `siblings`, looked for from where it last was: siblings before it
    // go more often than new ones come before it.
    static size_t IndexAmong(const std::vector<std::unique_ptr<GameObject>>& siblings, const GameObject* go) {
        size_t n = siblings.size();
        size_t hint = std::min<size_t>(go->siblingHint_, n ? n - 1 : 0);
        for (size_t i = hint + 1; i-- > 0;)
            if (siblings[i].get() == go) return go->siblingHint_ = static_cast<uint32_t>(i), i;
        for (size_t i = hint + 1; i < n; ++i)
            if (siblings[i].get() == go) return go->siblingHint_ = static_cast<uint32_t>(i), i;
        return n;
    }
    static bool FirstIn(const std::vector<std::unique_ptr<GameObject>>& siblings, const GameObject* a,
                        const GameObject* b) {
        return IndexAmong(siblings, a) < IndexAmong(siblings, b);
    }
    // Whether a walk of the scenes meets `a` before `b` (both met by it): up to the first object
    // they do not share, then by sibling order there.
    static bool Before(const Component* a, const Component* b) {
        const GameObject* ga = a->gameObject_;
        const GameObject* gb = b->gameObject_;
        if (ga == gb) return FirstIn(ga->components_, a, b);
        int da = Depth(ga), db = Depth(gb);
        const GameObject* xa = ga;
        const GameObject* xb = gb;
        for (; da > db; --da) xa = xa->parent_;
        if (xa == gb) return false;  // b's object holds a's: its own components come first
        for (; db > da; --db) xb = xb->parent_;
        if (xb == ga) return true;
        while (xa->parent_ != xb->parent_) {
            xa = xa->parent_;
            xb = xb->parent_;
        }
        if (xa->parent_) return FirstIn(xa->parent_->children_, xa, xb);
        if (xa->scene_ != xb->scene_) return xa->scene_ == SceneManager::persistentScene();
        return FirstIn(xa->scene_->roots, xa, xb);
    }

    // Calls `visit` for every active, enabled component in walk order.
    template <class Visit>
    static void WalkScenes(Visit&& visit) {
        struct Walker {
            Visit& visit;
            void From(GameObject& go) {
                if (!go.activeSelf()) return;
                for (size_t i = 0; i < go.components_.size(); ++i) {
                    Component* c = go.components_[i].get();
                    if (c->enabled_) visit(c);
                }
                for (size_t i = 0; i < go.children_.size(); ++i) From(*go.children_[i]);
            }
        } walker{visit};
        for (Scene* scene : {SceneManager::persistentScene(), SceneManager::activeScene()}) {
            if (!scene) continue;
            for (size_t i = 0; i < scene->roots.size(); ++i) walker.From(*scene->roots[i]);
        }
    }

    static void Fill(PassLists& l) {
        for (auto& list : l.lists) {
            for (auto& entry : list)
                if (Component* c = entry.get()) c->listed_ = 0;
            list.clear();
        }
        WalkScenes([&l](Component* c) {
            LearnType(c);
            uint8_t wanted = Wanted(c);
            for (int pass = 0; pass < 3; ++pass)
                if (wanted & (1 << pass)) l.lists[pass].emplace_back(c);
            c->listed_ = wanted;
        });
        l.incoming.clear();
        l.untidy = 0;
        l.walk = false;
    }

    // Drops what went away, was moved out or no longer has the entry point.
    static void Tidy(std::vector<Ref<Component>>& list, int pass) {
        auto bit = static_cast<uint8_t>(1 << pass);
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (!c) continue;
            // A listed component is active and enabled: whatever took it away cleared its bits.
            if ((c->listed_ & bit) && (Wanted(c) & bit)) {
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            } else {
                c->listed_ &= static_cast<uint8_t>(~bit);
            }
        }
        list.resize(kept);
    }

    static void Insert(std::vector<Ref<Component>>& list, Component* c) {
        if (list.empty() || Before(list.back().get(), c)) {
            list.emplace_back(c);
            return;
        }
        auto at = std::lower_bound(list.begin(), list.end(), c,
                                   [](const Ref<Component>& entry, Component* x) { return Before(entry.get(), x); });
        list.emplace(at, c);
    }

    // Puts the lists right for the pass about to run.
    static void Refresh(PassLists& l, int pass) {
        if (l.walk || l.incoming.size() > kWalkAbove) {
            Fill(l);
            return;
        }
        if (l.incoming.empty()) {
            auto bit = static_cast<uint8_t>(1 << pass);
            if (l.untidy & bit) {
                Tidy(l.lists[pass], pass);
                l.untidy &= static_cast<uint8_t>(~bit);
            }
            return;
        }
        // A place is found among entries that are all still there.
        for (int p = 0; p < 3; ++p)
            if (l.untidy & (1 << p)) Tidy(l.lists[p], p);
        l.untidy = 0;
        for (auto& ref : l.incoming) {
            Component* c = ref.get();
            if (!c || !Walked(c)) continue;
            LearnType(c);
            auto join = static_cast<uint8_t>(Wanted(c) & ~c->listed_);
            for (int p = 0; p < 3; ++p)
                if (join & (1 << p)) Insert(l.lists[p], c);
            c->listed_ |= join;
        }
        l.incoming.clear();
    }

    static void Evict(PassLists& l, GameObject& go) {
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component* c = go.components_[i].get();
            if (!c->listed_) continue;
            c->listed_ = 0;
            l.incoming.emplace_back(c);
            l.untidy = 7;
        }
        for (size_t i = 0; i < go.children_.size(); ++i) Evict(l, *go.children_[i]);
    }
};

void Engine::NoteHierarchyChanged() { ++hierarchyVersion_; }

void Engine::NoteRemoval() { ++hierarchyVersion_; }

void Engine::NoteComponentGone(Component* component) {
    if (!component->listed_) return;
    component->listed_ = 0;
    E().lists.untidy = 7;
}

void Engine::NoteComponentLive(Component* component) {
    EngineState& e = E();
    Lists::LearnType(component);
    if (!component->started_ && !component->waitingToStart_) {
        // Nothing to wait for when its type's Start does nothing.
        if (component->noStart_) {
            component->started_ = true;
        } else {
            component->waitingToStart_ = true;
            e.toStart.emplace_back(component);
        }
    }
    if (!e.lists.walk && (Lists::Wanted(component) & ~component->listed_)) e.lists.incoming.emplace_back(component);
}

void Engine::NoteMoved(GameObject* object) {
    PassLists& l = E().lists;
    if (!l.walk) Lists::Evict(l, *object);
}

void Engine::RunStarts() {
    EngineState& e = E();
    if (e.toStart.empty()) return;
    // Components that a Start brings wait for the next round: a walk made now would not meet them.
    std::swap(e.starting, e.toStart);
    auto& batch = e.starting;
    size_t waiting = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i].get();
        if (!c) continue;
        c->waitingToStart_ = false;
        if (c->started_ || !Lists::Walked(c)) continue;
        if (waiting != i) batch[waiting] = std::move(batch[i]);
        ++waiting;
    }
    batch.resize(waiting);
    if (waiting > kWalkAbove) {
        batch.clear();
        Lists::WalkScenes([&batch](Component* c) {
            if (!c->started_) batch.emplace_back(c);
        });
    } else if (waiting > 1) {
        std::sort(batch.begin(), batch.end(),
                  [](const Ref<Component>& a, const Ref<Component>& b) { return Lists::Before(a.get(), b.get()); });
    }
    // By index: a Start may bring more (they wait in `toStart`).
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i].get();
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
            if (c->noStart_) Lists::NoteEmpty(c, kEmptyStart);
        }
    }
    E().starting.clear();
}

void Engine::CallPass(int pass) {
    PassLists& l = E().lists;
    Lists::Refresh(l, pass);
    auto& list = l.lists[pass];
    auto bit = static_cast<uint8_t>(1 << pass);
    // By index: the list is only put right at the start of a pass, never during one. One that
    // went away during the pass has lost its bit; it may be back by now.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c || (!(c->listed_ & bit) && !c->isActiveAndEnabled())) continue;
        if (pass == 0) {
            if (c->noFixedUpdate_) continue;
            c->FixedUpdate();
            if (!c->noFixedUpdate_) continue;
        } else if (pass == 1) {
            if (c->noUpdate_) continue;
            c->Update();
            if (!c->noUpdate_) continue;
        } else {
            if (c->noLateUpdate_) continue;
            c->LateUpdate();
            if (!c->noLateUpdate_) continue;
        }
        // It has no such entry point after all, nor has any of its type.
        Lists::NoteEmpty(c, bit);
        E().lists.untidy |= bit;
    }
}

void Engine::Tick(double dtSeconds) {
    int64_t dt = std::max<int64_t>(0, Time::ToMicroseconds(dtSeconds));
    // Read once: a frame that changes the speed-up takes effect from the next Tick.
    int frames = E().speedUp;
    changed_ = false;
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
    Systems& sys = Sys();
    int id = sys.nextSystemId++;
    auto p = static_cast<size_t>(phase);
    sys.systems[p].push_back({id, std::move(run)});
    Retire(sys, p);
    return id;
}

void Engine::RemoveSystem(int id) {
    Systems& sys = Sys();
    for (size_t p = 0; p < kPhases; ++p)
        if (std::erase_if(sys.systems[p], [id](const System& s) { return s.id == id; })) Retire(sys, p);
}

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
    // Pooled template copies outlive their scene: the next one makes its pieces of them.
    TemplatePool::TakeBackFromScene(roots);
    roots.clear();
    E().lists.untidy = 7;
    Routines::StopInactive();
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        NotifyDestroy(*go, go->activeInHierarchy());
        auto owned = go->DetachFromParent();
        // A pooled template copy may be kept for reuse instead of freed.
        TemplatePool::TakeBack(owned);
        owned.reset();
        E().lists.untidy = 7;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject* owner = c->gameObject();
        if (c->isActiveAndEnabled() && c->awakened_) c->OnDisable();
        c->OnDestroy();
        TreeChanges::Note(owner, TreeChanges::Kind::Component, c);
        auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(owner->components());
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        E().lists.untidy = 7;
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
    E().toStart.clear();
    E().starting.clear();
    ++hierarchyVersion_;
    ++activityVersion_;
    Time::now_ = 0;
    Time::delta_ = 0;
    Time::fixedNow_ = 0;
    Time::frameCount_ = 0;
    E().speedUp = 1;
    changed_ = true;
    Input::Reset();
    EventSystem::Reset();
    EventSystem::SetWorldRaycaster(nullptr);
    Physics2D::Reset();
    Templates::CheckFilesAgain();
    Effects::ClearPools();
    PlayerPrefs::Close();
    // What the steps above leave of this game goes too: the next one starts from fresh state,
    // and with the template copies this one kept.
    TemplatePool::KeepThrough([] { EngineContext::Current().Clear(); });
}

}  // namespace pondara
