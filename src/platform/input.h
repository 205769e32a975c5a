#pragma once
// The game's pointer model: touch 0 down / held / up, from a mouse or a finger (never both for one
// gesture), in screen pixels with a top-left origin. Scripts and tests inject the same events.
#include <string>
#include <vector>

#include "platform/math.h"

namespace pondara {

// Keycodes the game reads or injects, the same numbers as SDL's (the rest of the game does not
// see SDL).
namespace Key {
inline constexpr int Backspace = 8, Return = 13, Escape = 27, Space = ' ', Minus = '-';
inline constexpr int A = 'a', Z = 'z', Num0 = '0', Num9 = '9';
inline constexpr int KeypadEnter = 0x40000058;
}  // namespace Key

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // pixels, top-left origin
    Vec2 deltaPosition;  // since last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    // Primary pointer as a mouse: button 0.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();  // pixels, top-left origin
    // Keys by SDL keycode (SDLK_ESCAPE is the back key, 'r' = 114).
    static bool GetKeyDown(int keycode);
    static bool GetKey(int keycode);
    static bool backKeyDown();

    // Event feed (window events, scripts, tests). Events queue up and apply at the next frame.
    static void PointerDown(Vec2 screenPx);
    static void PointerMove(Vec2 screenPx);
    static void PointerUp(Vec2 screenPx);
    static void KeyDown(int keycode);
    static void KeyUp(int keycode);
    // Applies queued events to this frame's state: at most one press or release of the pointer,
    // and one change per key, per frame (the rest wait), so a tap queued at once still shows as
    // a press and then a release. A frame-start system installed by Engine::Init() runs it,
    // followed by the pointer events of EventSystem.
    static void BeginFrame();
    static void Reset();
};

}  // namespace pondara
