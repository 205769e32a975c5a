#pragma once
// The frame loop. One clock drives everything; a window feeds real frame times, headless runs
// feed a fixed step as fast as the CPU allows.
//
// Tick(dt): systems' frame start (input) → starts → fixed steps (physics, FixedUpdate, fixed-step
// waits) → Update → routines whose wait ended → tweens → LateUpdate → render → end-of-frame
// waits → deferred destruction → pending scene load.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pondara {

class Object;
class Component;
class GameObject;
class Scene;

enum class EnginePhase { FrameStart, FixedStep, AfterUpdate, Render, FrameEnd };

class Engine {
public:
    // Runs one frame of `dtSeconds` game time; under a speed-up, that many such frames, drawing
    // only the last, so the game plays exactly as it would at normal speed, only sooner.
    static void Tick(double dtSeconds);
    // Frames run per Tick (1 = normal speed). Reset clears it.
    static void SetSpeedUp(int frames);
    static int speedUp();
    // Runs frames of `dtSeconds` until `seconds` of game time have passed.
    static void Advance(double seconds, double dtSeconds = 1.0 / 60.0);
    // Engine services (rendering, physics, input, audio) hook into the frame here.
    static int AddSystem(EnginePhase phase, std::function<void()> run);
    static void RemoveSystem(int id);
    // Whether something happened in the last frame that changes what is on screen.
    static bool frameChanged() { return changed_; }
    // Called by everything that moves or redraws, many times a frame: a plain store.
    static void MarkChanged() { changed_ = true; }

    // Installs the engine's frame systems, in this order: input and pointer events at frame
    // start, particles after Update, then drawing (world drawables, then the widget canvases).
    // Physics joins the fixed steps with the first body or collider. Safe to call more than once.
    static void Init();
    // Clears every scene, object, routine, tween and timer, resets the clock, and forgets what
    // the engine holds between scenes: input, pointer gestures, the world raycaster, physics
    // bodies, loaded templates, effect pools and the open key-value store (tests, tools).
    static void Reset();

    // Used by Object and Component.
    static void QueueDestroy(Object* object);
    static void ScheduleDestroy(Object* object, float delay);
    static void DestroyNow(Object* object);
    static void CallLater(Component* owner, std::function<void()> call, float delay);
    // Game time (microseconds) of the next timed destroy or delayed call; INT64_MAX if none.
    static int64_t NextTimerDue();
    // Game time (microseconds) of the next moment anything is due: a routine's wait, a timer, a
    // tween's start or end, the next fixed step when something waits for one. A headless clock
    // may jump straight there; INT64_MAX when nothing at all is pending.
    static int64_t NextEventTime();
    // The next moment a timed thing is due (a routine's timed wait or poll, a timer, a tween's
    // start or end), after now; INT64_MAX if none. Waits for a frame and for fixed steps do not
    // count: `frameBound` tells whether a frame-bound wait (next frame, end of frame, something
    // already due) is pending. Fixed steps run inside any tick long enough to hold them, so a
    // clock can jump past them.
    static int64_t NextTimedEventTime(bool& frameBound);

    // The object model calls these. Every change of the hierarchy moves its version on; the frame
    // loop's lists of components to call follow the changes instead of walking the scenes again.
    static void NoteHierarchyChanged();
    // A change that only takes components away from the frame (deactivation, disabling).
    static void NoteRemoval();
    // `component` may have become active and enabled (attached to an active object, enabled, or
    // its object activated): it joins the lists at the next pass, and starts before its first.
    static void NoteComponentLive(Component* component);
    // `component` is no longer active and enabled (disabled, or its object deactivated).
    static void NoteComponentGone(Component* component);
    // `object` changed place (new parent, sibling order, another scene): what is listed below it
    // finds its new place at the next pass.
    static void NoteMoved(GameObject* object);
    // Changes with every such change: a cache of what the hierarchy holds is good while it stays.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // The same, for changes of an active flag or a parent only: what is active stays until then.
    static void NoteActivityChanged() { ++activityVersion_; }
    static uint64_t activityVersion() { return activityVersion_; }

    // Removes every object of a scene, with their OnDisable / OnDestroy.
    static void DestroySceneObjects(Scene& scene);

private:
    // Read on every active check: a plain variable, not behind the engine state's accessor.
    static inline uint64_t hierarchyVersion_ = 1;
    static inline uint64_t activityVersion_ = 1;
    // This game's: bound to the engine contexts.
    static inline bool changed_ = true;
    static const bool bound_;
    static void TickOnce(int64_t dt, bool draw);
    static void NotifyDestroy(GameObject& go, bool wasActive);
    struct Lists;  // the upkeep of the lists the passes and the starts work from
    static void RunStarts();
    static void CallPass(int pass);  // 0 FixedUpdate, 1 Update, 2 LateUpdate
    static void ProcessDestroyQueue();
    static void RunTimers();
};

}  // namespace pondara
