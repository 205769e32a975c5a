#pragma once
// Routines: resumable sequences written as C++20 coroutines.
//
//   Routine Blink(Sprite* s) {
//       co_await Wait(0.1f);               // timed wait (game time)
//       co_await NextFrame();              // next frame's routine pass
//       co_await EndOfFrame();             // after drawing this frame
//       co_await FixedStep();              // after the next fixed step
//       co_await Until([&] { return ready; }, 0.1f);  // re-check every 0.1 s; at once if true
//       co_await OtherRoutine();           // runs the other routine to its end
//   }
//
// A started routine runs at once up to its first wait. It dies with the object that owns it
// (destroyed or deactivated), and can be stopped through its handle.
#include <functional>
#include <memory>
#include <vector>

#include "platform/coroutine.h"
#include "platform/ref.h"

namespace pondara {

class Component;
class GameObject;
class Object;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;  // owned by the Routine / the scheduler
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    Routine(Routine&&) noexcept = default;
    Routine& operator=(Routine&&) noexcept = default;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    // Awaiting a routine runs it at once and continues when it has finished.
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    bool valid() const { return state_ != nullptr; }
    const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// Identifies a started routine, for stopping it or asking whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    std::weak_ptr<detail::RoutineState> state() const { return state_; }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// ---- what a routine can wait for

struct WaitAwaiter {
    enum class Kind { Time, NextFrame, EndOfFrame, FixedStep, Until };
    Kind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool loose = false;  // a timed wait no clock needs to stop for
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Game-time wait; a wait of 0 or less still yields to the next frame.
inline WaitAwaiter Wait(double seconds) { return {WaitAwaiter::Kind::Time, seconds, {}}; }
// A timed wait whose end matters to nobody but the routine (a sound guard's reset): it goes on
// in the first frame at or after its moment, like Wait, but a clock that jumps over idle time
// does not stop for it.
inline WaitAwaiter WaitAtLeast(double seconds) { return {WaitAwaiter::Kind::Time, seconds, {}, true}; }
inline WaitAwaiter NextFrame() { return {WaitAwaiter::Kind::NextFrame, 0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitAwaiter::Kind::EndOfFrame, 0, {}}; }
inline WaitAwaiter FixedStep() { return {WaitAwaiter::Kind::FixedStep, 0, {}}; }
// Goes on at once if `predicate` already holds, otherwise re-checks every `interval` seconds
// (every frame when the interval is 0).
inline WaitAwaiter Until(std::function<bool()> predicate, double interval = 0) {
    return {WaitAwaiter::Kind::Until, interval, std::move(predicate)};
}

// The scheduler. The engine calls the passes; game code only starts and stops routines.
namespace Routines {
RoutineHandle Start(Component* owner, Routine routine);
// A routine owned by no object (lives until it ends or is stopped).
RoutineHandle StartUnowned(Routine routine);
void Stop(const RoutineHandle& handle);
void StopOwnedBy(GameObject* owner);
// Stops the routines of objects that are no longer active in the hierarchy.
void StopInactive();
void StopAll();

void RunTimePass();        // timed waits, next-frame waits and polls whose moment came
void RunEndOfFramePass();  // end-of-frame waits
void RunFixedStepPass();   // fixed-step waits
// Earliest game time (microseconds) at which a timed wait or poll is due; INT64_MAX if none.
// Frame-bound waits (next frame, end of frame, fixed step) report the current time.
int64_t NextDueTime();
size_t RunningCount();
// Whether a routine waits for a fixed step (and nothing frame-bound is pending).
bool WaitingForFixedStep();
// Earliest timed wait or poll that is due after now (INT64_MAX if none), leaving out everything
// that waits for a frame: next frame, end of frame, a poll or wait already due. `frameBound` tells
// whether any of those is pending.
int64_t NextTimedDueTime(bool& frameBound);
// For a clock that jumps over idle time: the earliest moment after now at which a timed wait ends
// or a poll (Until) finds its condition true, judging each poll's condition as it is now (valid
// while nothing else is due before then). INT64_MAX if none.
int64_t NextLivelyDueTime();
// Moves every poll whose condition is false now to its first check at or after `until`, as if it
// had been checked and found false at each earlier check (the poll keeps its rhythm).
void SkipFailingPolls(int64_t until);
// Whether a poll (Until) is waiting whose condition holds now: it goes on at its next check.
bool PollReady();
}  // namespace Routines

}  // namespace pondara
