#include "platform/input.h"

#include "platform/engine_context.h"

#include <SDL_keycode.h>

#include <deque>
#include <map>
#include <set>

namespace pondara {

namespace {

enum class EventKind { Down, Move, Up };

struct PointerEvent {
    EventKind kind;
    Vec2 position;
};

struct KeyEvent {
    int keycode;
    bool down;
};

struct InputState {
    std::deque<PointerEvent> pointerQueue;
    std::deque<KeyEvent> keyQueue;

    // The pointer as the game sees it this frame.
    bool touching = false;  // a touch exists this frame (Began .. Ended)
    bool held = false;      // the button / finger is down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 lastFramePosition;
    Vec2 delta;

    std::set<int> keysHeld;
    std::set<int> keysDown;  // went down this frame
    std::set<int> keysUp;    // went up this frame
};

InputState& S() { return ContextState<InputState>(); }

// Applies queued pointer events up to and including the first one that changes the phase; the
// rest wait for the next frame, so a down and an up queued together still show a whole touch.
void ApplyPointerEvents(InputState& s) {
    bool wasEnded = s.touching && s.phase == TouchPhase::Ended;
    if (wasEnded) s.touching = false;
    s.lastFramePosition = s.position;
    bool phaseChanged = false;
    while (!s.pointerQueue.empty() && !phaseChanged) {
        PointerEvent e = s.pointerQueue.front();
        s.pointerQueue.pop_front();
        switch (e.kind) {
            case EventKind::Move: s.position = e.position; break;
            case EventKind::Down:
                s.position = e.position;
                // A second source reporting the same press (a finger and its mouse twin) is not a
                // second touch.
                if (s.held) break;
                s.held = true;
                s.touching = true;
                s.phase = TouchPhase::Began;
                s.lastFramePosition = e.position;
                phaseChanged = true;
                break;
            case EventKind::Up:
                if (!s.held) break;
                s.position = e.position;
                s.held = false;
                s.phase = TouchPhase::Ended;
                phaseChanged = true;
                break;
        }
    }
    s.delta = s.touching ? s.position - s.lastFramePosition : Vec2{};
    if (s.touching && !phaseChanged) s.phase = s.delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
}

// At most one change per key per frame, for the same reason as the pointer.
void ApplyKeyEvents(InputState& s) {
    s.keysDown.clear();
    s.keysUp.clear();
    // The usual frame: nothing to apply, and nothing allocated for it.
    if (s.keyQueue.empty()) return;
    std::set<int> changed;
    std::deque<KeyEvent> later;
    for (const KeyEvent& e : s.keyQueue) {
        if (changed.count(e.keycode)) {
            later.push_back(e);
            continue;
        }
        bool isHeld = s.keysHeld.count(e.keycode) > 0;
        if (e.down == isHeld) continue;  // key repeat, or a release of a key never pressed
        changed.insert(e.keycode);
        if (e.down) {
            s.keysHeld.insert(e.keycode);
            s.keysDown.insert(e.keycode);
        } else {
            s.keysHeld.erase(e.keycode);
            s.keysUp.insert(e.keycode);
        }
    }
    s.keyQueue = std::move(later);
}

}  // namespace

int Input::touchCount() { return S().touching ? 1 : 0; }

Touch Input::GetTouch(int index) {
    const InputState& s = S();
    Touch t;
    if (index != 0 || !s.touching) return t;
    t.fingerId = 0;
    t.position = s.position;
    t.deltaPosition = s.delta;
    t.phase = s.phase;
    return t;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().touching && S().phase == TouchPhase::Began; }
bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().touching && S().phase == TouchPhase::Ended; }
Vec2 Input::mousePosition() { return S().position; }

bool Input::GetKeyDown(int keycode) { return S().keysDown.count(keycode) > 0; }
bool Input::GetKey(int keycode) { return S().keysHeld.count(keycode) > 0; }
bool Input::backKeyDown() { return GetKeyDown(SDLK_ESCAPE) || GetKeyDown(SDLK_AC_BACK); }
static_assert(Key::Backspace == SDLK_BACKSPACE && Key::Return == SDLK_RETURN && Key::Escape == SDLK_ESCAPE &&
                  Key::Space == SDLK_SPACE && Key::Minus == SDLK_MINUS && Key::A == SDLK_a && Key::Z == SDLK_z &&
                  Key::Num0 == SDLK_0 && Key::Num9 == SDLK_9 && Key::KeypadEnter == SDLK_KP_ENTER,
              "Key holds SDL's keycodes");

void Input::PointerDown(Vec2 screenPx) { S().pointerQueue.push_back({EventKind::Down, screenPx}); }
void Input::PointerMove(Vec2 screenPx) {
    auto& q = S().pointerQueue;
    // Many motion events between two frames say no more than the last one.
    if (!q.empty() && q.back().kind == EventKind::Move)
        q.back().position = screenPx;
    else
        q.push_back({EventKind::Move, screenPx});
}
void Input::PointerUp(Vec2 screenPx) { S().pointerQueue.push_back({EventKind::Up, screenPx}); }
void Input::KeyDown(int keycode) { S().keyQueue.push_back({keycode, true}); }
void Input::KeyUp(int keycode) { S().keyQueue.push_back({keycode, false}); }

void Input::BeginFrame() {
    ApplyPointerEvents(S());
    ApplyKeyEvents(S());
}

void Input::Reset() { S() = InputState{}; }

}  // namespace pondara
