#pragma once
// Pointer events for interface elements and for world objects.
//
// Each frame, after the input is applied, the event system looks at the primary pointer. On a
// press it finds the topmost interface element under it that takes raycasts (reverse drawing
// order); if none, it asks the world raycaster (the physics code registers a point test). The
// object hit, or its nearest parent with a handler, receives the press, and later drag, release
// and click events. Components receive an event by deriving from the handler interfaces below.
#include <functional>

#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

struct PointerEventData {
    Vec2 position;                       // pixels, top-left origin
    Vec2 delta;                          // since the last frame
    Vec2 pressPosition;                  // where the press began
    Vec3 worldPosition;                  // `position` on the main camera's plane
    GameObject* pointerEnter = nullptr;  // what the press landed on
    GameObject* pointerPress = nullptr;  // the object that took the press (or the click)
    GameObject* pointerDrag = nullptr;   // the object that takes the drag
    bool dragging = false;
    bool overUI = false;  // the press landed on an interface element
    int button = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// A press and a release on the same object, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Told at the press that a drag may follow (a scroll view stops gliding here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class EventSystem {
public:
    // Pixels the pointer must travel from the press before a drag begins.
    static inline float pixelDragThreshold = 10.f;

    // Point test for world objects (e.g. a physics overlap query); null when nothing is there.
    using WorldRaycaster = std::function<GameObject*(Vec3 world)>;
    static void SetWorldRaycaster(WorldRaycaster raycaster);

    // Whether the pointer is over an interface element that takes raycasts, now.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vec2 screenPx);
    // Whether the current touch began on an interface element: the board and the tank ignore it.
    // Stays set until the frame after the touch ends.
    static bool pointerConsumedByUI();

    // The topmost interface object under a screen point that takes raycasts, or null.
    static GameObject* RaycastUI(Vec2 screenPx);

    // The engine's frame-start pass (after Input::BeginFrame).
    static void Process();
    // Forgets the current gesture (tests; scene changes keep it: references go null by themselves).
    static void Reset();
};

// Finds the nearest object from `start` upwards with a component of type `Handler`.
template <class Handler>
GameObject* FindHandlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->parentObject())
        if (o->activeInHierarchy())
            for (const auto& c : o->components())
                if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
    return nullptr;
}

}  // namespace pondara
