/*
 * Runs coroutines as trees: a root is held by the scheduler, and a routine it awaits is linked to
 * it through a parent pointer. Starting a root resumes it at once; each wait it reaches files a
 * weak entry in one of three lists, and the matching pass later resumes the entries that are due.
 * When an awaited routine ends, control goes straight back to its parent, and a finished root is
 * dropped. Stops act on whole roots and destroy nothing while any routine is executing, so code in
 * a routine may stop itself or others.
 */
#include "platform/routine.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <iterator>

#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/time.h"

namespace pondara {

namespace detail {
// Bookkeeping for one coroutine frame. The wait fields describe only its latest wait, since a
// suspended coroutine sits in one wait at a time. Ownership and stopping are judged on the root
// alone.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Ref<GameObject> owner;
    bool owned = false;
    RoutineState* parent = nullptr;  // the routine awaiting this one; it outlives the wait
    std::coroutine_handle<> continuation;
    bool done = false;
    bool stopped = false;

    WaitAwaiter::Kind kind = WaitAwaiter::Kind::NextFrame;
    int64_t wakeAt = 0;
    int64_t interval = 0;
    // Frame in which the wait was made. A wait from frame 7 gets its first chance in frame 8, even
    // if its time has already come.
    int64_t registeredFrame = 0;
    std::function<bool()> predicate;
    bool loose = false;

    // Destroying the frame runs the destructors of its locals, including awaited Routine objects,
    // so dropping a root releases the whole chain beneath it.
    ~RoutineState() {
        if (handle) handle.destroy();
    }
    RoutineState* root() {
        RoutineState* r = this;
        while (r->parent) r = r->parent;
        return r;
    }
};
}  // namespace detail

using detail::RoutineState;

namespace {
struct Scheduler {
    // The scheduler's only owning references. The wait lists hold weak ones, so entries of a
    // dropped routine expire by themselves and are skipped.
    std::vector<std::shared_ptr<RoutineState>> roots;
    std::vector<std::weak_ptr<RoutineState>> timed;  // Time, NextFrame and Until waits
    std::vector<std::weak_ptr<RoutineState>> endOfFrame;
    std::vector<std::weak_ptr<RoutineState>> fixedStep;
    std::vector<RoutineState*> pendingStop;
    // Number of Resume calls now on the stack. Above zero a coroutine is executing, and its frame
    // must not be destroyed.
    int depth = 0;
    // A pass's working lists, kept with their storage from frame to frame (none while a pass runs
    // inside another: that one makes its own).
    std::vector<std::weak_ptr<RoutineState>> passCurrent, passKeep;
    bool passBusy = false;
};

[[gnu::always_inline]] inline Scheduler& S() { return ContextState<Scheduler>(); }

// An unowned root counts as alive; an owned one needs an owner that still exists and is active in
// the hierarchy.
bool OwnerAlive(const RoutineState& root) {
    if (!root.owned) return true;
    GameObject* o = root.owner.get();
    return o && o->activeInHierarchy();
}

// Compares addresses without dereferencing `root`, so a root that has already left the list is
// simply not found. Resume relies on this when a root both finished and was asked to stop.
void DropRoot(RoutineState* root) {
    auto& roots = S().roots;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == root) {
            // Keep the state alive while erasing, then let it destroy its frame.
            auto keep = std::move(*it);
            roots.erase(it);
            return;
        }
}

void FlushStops() {
    auto& s = S();
    if (s.depth > 0) return;
    // Destroying a frame can run code that requests further stops, so the list is moved out first
    // and the loop repeats until none are left.
    while (!s.pendingStop.empty()) {
        auto pending = std::move(s.pendingStop);
        s.pendingStop.clear();
        for (RoutineState* root : pending) DropRoot(root);
    }
}

// Marks the root at once, so passes and handles treat it as stopped even when its destruction has
// to wait for the outermost Resume.
void RequestStop(RoutineState* root) {
    if (root->stopped) return;
    root->stopped = true;
    S().pendingStop.push_back(root);
    FlushStops();
}

void Resume(RoutineState& leaf) {
    auto& s = S();
    // Found before resuming, because the leaf may finish and be destroyed by its parent during the
    // call. The root survives while depth is above zero.
    RoutineState* root = leaf.root();
    ++s.depth;
    leaf.handle.resume();
    --s.depth;
    if (root->done) DropRoot(root);
    FlushStops();
}

// Resumes every entry of `list` whose condition `due` holds; entries added meanwhile wait.
template <class Due>
void RunPass(std::vector<std::weak_ptr<RoutineState>>& list, Due due) {
    if (list.empty()) return;  // the usual fixed step
    Scheduler& s = S();
    std::vector<std::weak_ptr<RoutineState>> ownCurrent, ownKeep;
    bool nested = s.passBusy;
    auto& current = nested ? ownCurrent : s.passCurrent;
    auto& keep = nested ? ownKeep : s.passKeep;
    s.passBusy = true;
    current.swap(list);  // `list` takes the spare storage and collects the waits made meanwhile
    for (size_t i = 0; i < current.size(); ++i) {
        auto state = current[i].lock();
        if (!state || state->done) continue;
        RoutineState* root = state->root();
        if (root->stopped) continue;
        // Checked before `due`, so the predicate of a poll is not called once its owner is gone or
        // inactive.
        if (!OwnerAlive(*root)) {
            RequestStop(root);
            continue;
        }
        if (!due(*state)) {
            keep.push_back(std::move(current[i]));
            continue;
        }
        Resume(*state);
    }
    // Entries not yet due go back ahead of waits made during the pass. With A, B, C waiting, if
    // only B is due and waits again, the list becomes A, C, B.
    list.insert(list.begin(), std::make_move_iterator(keep.begin()), std::make_move_iterator(keep.end()));
    current.clear();
    keep.clear();
    // Only the outermost pass clears the flag; a nested one would otherwise release lists the
    // outer pass is still walking.
    if (!nested) s.passBusy = false;
}
}  // namespace

// ---------------------------------------------------------------- coroutine plumbing

Routine Routine::promise_type::get_return_object() {
    auto owned = std::make_shared<RoutineState>();
    owned->handle = Handle::from_promise(*this);
    // A plain pointer, since the state owns the frame that contains this promise; a shared one
    // would form a cycle and neither would be freed.
    state = owned.get();
    return Routine(std::move(owned));
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    RoutineState* state = h.promise().state;
    state->done = true;
    // Handing over the parent's handle resumes it directly, without waiting for a pass. A root has
    // no continuation, so control returns to Resume.
    if (state->continuation) return state->continuation;
    return std::noop_coroutine();
}

// The exception ends here. The coroutine then reaches its final suspend as usual, so an awaiting
// parent carries on as if the routine had completed.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(Format("Routine failed: %s", e.what()));
    } catch (...) {
        Debug::LogError("Routine failed with an unknown exception");
    }
}

bool Routine::await_ready() const noexcept { return !state_ || state_->done; }

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    RoutineState* parent = awaiting.promise().state;
    state_->parent = parent;
    if (parent) {
        state_->owner = parent->root()->owner;
        state_->owned = false;
    }
    state_->continuation = awaiting;
    // The awaited routine was suspended at its start; returning its handle runs it now, inside the
    // same Resume call as its parent.
    return state_->handle;
}

bool RoutineHandle::running() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopped;
}

bool WaitAwaiter::await_ready() const {
    // An Until without a predicate never counts as true, here or in the time pass, so it waits
    // until the routine is stopped.
    if (kind == Kind::Until) return predicate && predicate();
    return false;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& state = *h.promise().state;
    state.kind = kind;
    state.registeredFrame = Time::frameCount();
    state.predicate = predicate;
    state.loose = loose;
    auto weak = state.weak_from_this();
    switch (kind) {
        case Kind::Time:
            state.wakeAt = Time::microseconds() + Time::ToMicroseconds(std::max(0.0, seconds));
            S().timed.push_back(weak);
            break;
        case Kind::Until:
            state.interval = Time::ToMicroseconds(std::max(0.0, seconds));
            state.wakeAt = Time::microseconds() + state.interval;
            S().timed.push_back(weak);
            break;
        case Kind::NextFrame: S().timed.push_back(weak); break;
        case Kind::EndOfFrame: S().endOfFrame.push_back(weak); break;
        case Kind::FixedStep: S().fixedStep.push_back(weak); break;
    }
}

// ---------------------------------------------------------------- scheduler

namespace Routines {

namespace {
RoutineHandle StartState(std::shared_ptr<RoutineState> state) {
    auto& s = S();
    // Listed before the first resume, because a routine that ends without waiting is dropped from
    // this list inside Resume.
    s.roots.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}
}  // namespace

RoutineHandle Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = routine.state();
    if (owner) {
        GameObject* go = owner->gameObject();
        // A refused start returns an empty handle, which reports not running. The routine's body
        // has not run at all, as it begins suspended.
        if (!go || !go->activeInHierarchy()) {
            Debug::LogError(Format("Routine not started: \"%s\" is inactive", go ? go->name.c_str() : "?"));
            return {};
        }
        state->owner = Ref<GameObject>(go);
        state->owned = true;
    }
    return StartState(state);
}

RoutineHandle StartUnowned(Routine routine) {
    if (!routine.valid()) return {};
    return StartState(routine.state());
}

void Stop(const RoutineHandle& handle) {
    if (auto state = handle.state().lock()) RequestStop(state->root());
}

void StopOwnedBy(GameObject* owner) {
    // Gathered first, because RequestStop can erase from `roots` while it is being walked.
    std::vector<RoutineState*> toStop;
    for (auto& root : S().roots)
        if (root->owned && root->owner.get() == owner) toStop.push_back(root.get());
    for (RoutineState* r : toStop) RequestStop(r);
}

void StopInactive() {
    std::vector<RoutineState*> toStop;
    for (auto& root : S().roots)
        if (!OwnerAlive(*root)) toStop.push_back(root.get());
    for (RoutineState* r : toStop) RequestStop(r);
}

void StopAll() {
    auto& s = S();
    std::vector<RoutineState*> toStop;
    for (auto& root : s.roots) toStop.push_back(root.get());
    for (RoutineState* r : toStop) RequestStop(r);
    // Inside a running routine the lists stay; their entries are discarded later as expired or
    // stopped.
    if (s.depth == 0) {
        s.timed.clear();
        s.endOfFrame.clear();
        s.fixedStep.clear();
    }
}

void RunTimePass() {
    int64_t now = Time::microseconds();
    int64_t frame = Time::frameCount();
    RunPass(S().timed, [now, frame](RoutineState& st) {
        if (st.registeredFrame >= frame) return false;  // never twice in the frame it waited in
        switch (st.kind) {
            case WaitAwaiter::Kind::Time: return now >= st.wakeAt;
            case WaitAwaiter::Kind::Until:
                if (now < st.wakeAt) return false;
                if (st.predicate && st.predicate()) return true;
                // Counted from this check, not from the planned moment, so a late frame delays
                // later checks too.
                st.wakeAt = now + st.interval;
                return false;
            default: return true;
        }
    });
}

void RunEndOfFramePass() {
    RunPass(S().endOfFrame, [](RoutineState&) { return true; });
}

void RunFixedStepPass() {
    RunPass(S().fixedStep, [](RoutineState&) { return true; });
}

int64_t NextDueTime() {
    auto& s = S();
    int64_t best = INT64_MAX;
    if (!s.endOfFrame.empty() || !s.fixedStep.empty()) return Time::microseconds();
    for (auto& weak : s.timed) {
        auto st = weak.lock();
        if (!st || st->done) continue;
        if (st->kind == WaitAwaiter::Kind::NextFrame) return Time::microseconds();
        best = std::min(best, st->wakeAt);
    }
    return best;
}

int64_t NextTimedDueTime(bool& frameBound) {
    auto& s = S();
    int64_t now = Time::microseconds();
    int64_t best = INT64_MAX;
    // Fixed-step waits are not considered here, unlike in NextDueTime.
    frameBound = !s.endOfFrame.empty();
    for (auto& weak : s.timed) {
        auto st = weak.lock();
        if (!st || st->done || st->loose) continue;
        if (st->kind == WaitAwaiter::Kind::NextFrame || st->wakeAt <= now)
            frameBound = true;
        else
            best = std::min(best, st->wakeAt);
    }
    return best;
}

int64_t NextLivelyDueTime() {
    int64_t now = Time::microseconds();
    int64_t best = INT64_MAX;
    for (auto& weak : S().timed) {
        auto st = weak.lock();
        if (!st || st->done || st->loose || st->kind == WaitAwaiter::Kind::NextFrame) continue;
        // A poll with a positive interval counts only if its condition holds now; one with
        // interval 0 is checked every frame and counts regardless.
        if (st->kind == WaitAwaiter::Kind::Until && st->interval > 0 && !(st->predicate && st->predicate())) continue;
        // An overdue wait is reported as now, never as a moment in the past.
        best = std::min(best, std::max(st->wakeAt, now));
    }
    return best;
}

void SkipFailingPolls(int64_t until) {
    for (auto& weak : S().timed) {
        auto st = weak.lock();
        if (!st || st->done || st->kind != WaitAwaiter::Kind::Until || st->interval <= 0) continue;
        if (st->wakeAt >= until || (st->predicate && st->predicate())) continue;
        // Division rounded up. With wakeAt 100, interval 30 and until 170, (70 + 29) / 30 gives 3
        // checks, so wakeAt becomes 190, the first of 100, 130, 160, 190 to reach 170.
        int64_t checks = (until - st->wakeAt + st->interval - 1) / st->interval;
        st->wakeAt += checks * st->interval;
    }
}

bool PollReady() {
    for (auto& weak : S().timed) {
        auto st = weak.lock();
        if (st && !st->done && st->kind == WaitAwaiter::Kind::Until && st->predicate && st->predicate()) return true;
    }
    return false;
}

size_t RunningCount() { return S().roots.size(); }

bool WaitingForFixedStep() {
    auto& s = S();
    if (!s.endOfFrame.empty()) return false;
    for (auto& weak : s.timed) {
        auto st = weak.lock();
        if (st && !st->done && st->kind == WaitAwaiter::Kind::NextFrame) return false;
    }
    return !s.fixedStep.empty();
}

}  // namespace Routines

}  // namespace pondara
