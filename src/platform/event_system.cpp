/*
 * Turns the first touch into press, drag, release and click calls on game objects. A new touch
 * picks its targets once and stores them in the context's `Gesture`; later frames work from that
 * record, and only the release tests again what lies under the pointer. Handlers run in the middle
 * of `Process` and may destroy objects, so targets are kept as `Ref`s and read again between
 * calls.
 */
#include "platform/event_system.h"

#include "platform/engine_context.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"

namespace pondara {

namespace {

struct Gesture {
    bool active = false;
    bool consumed = false;
    bool dragging = false;
    // Set by the press and cleared once a drag begins, even a drag of the pressed object itself.
    bool eligibleForClick = false;
    Vec2 pressPosition;
    Ref<GameObject> enter, press, drag;
    PointerEventData data;
};

struct EventState {
    Gesture gesture;
    EventSystem::WorldRaycaster world;
};

EventState& S() { return ContextState<EventState>(); }

Vec3 ScreenToWorld(const Graphics::WorldView& view, Vec2 px) {
    float ppu = view.pixelsPerUnit > 0 ? view.pixelsPerUnit : 1;
    // Screen y grows downwards and world y upwards, hence the swapped subtraction. With the centre
    // at (0, 0), 100 pixels per unit and a 720 × 1280 screen, pixel (460, 540) gives (1, 1).
    return {view.center.x + (px.x - view.screen.x * 0.5f) / ppu, view.center.y + (view.screen.y * 0.5f - px.y) / ppu,
            0};
}

// Calls `call` on every live, enabled component of `go` that handles the event. Handlers may
// destroy objects or change the tree, so the targets are gathered first.
template <class Handler, class Call>
void Execute(GameObject* go, Call call) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        // Checked again just before each call, because an earlier handler may have destroyed or
        // disabled this one.
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled() && !c->isDestroyPending()) call(*dynamic_cast<Handler*>(c));
    }
}

GameObject* Hit(Vec2 px, const Graphics::WorldView& view, bool& overUI) {
    GameObject* hit = EventSystem::RaycastUI(px);
    overUI = hit != nullptr;
    // The world is asked only when no interface element was hit, so the interface shields what
    // lies behind it.
    if (!hit && S().world) hit = S().world(ScreenToWorld(view, px));
    return hit;
}

}  // namespace

void EventSystem::SetWorldRaycaster(WorldRaycaster raycaster) { S().world = std::move(raycaster); }

GameObject* EventSystem::RaycastUI(Vec2 px) {
    Canvas::FitAll();
    Graphics::WorldView view = Graphics::ComputeView();
    const std::vector<UiDrawEntry>& list = UiCanvas::CollectHitTargets(view);
    // The list runs back to front, so walking it in reverse meets the topmost element first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const UiDrawEntry& e = *it;
        if (e.clip && !e.clipRect.Contains(px)) continue;
        if (e.graphic->HitTest(px, view)) return e.graphic->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vec2 px) { return RaycastUI(px) != nullptr; }
bool EventSystem::IsPointerOverUI() { return IsPointerOverUI(Input::mousePosition()); }
bool EventSystem::pointerConsumedByUI() { return S().gesture.consumed; }

// Only the gesture is dropped; the registered world raycaster stays.
void EventSystem::Reset() { S().gesture = Gesture{}; }

void EventSystem::Process() {
    Gesture& g = S().gesture;
    // The frame of the release still has a touch, so `consumed` can be read through it and is
    // cleared here afterwards.
    if (Input::touchCount() == 0) {
        g = Gesture{};
        return;
    }
    Touch touch = Input::GetTouch(0);
    Graphics::WorldView view = Graphics::ComputeView();
    PointerEventData& data = g.data;
    data.position = touch.position;
    data.delta = touch.deltaPosition;
    data.worldPosition = ScreenToWorld(view, touch.position);

    if (touch.phase == TouchPhase::Began) {
        g = Gesture{};
        g.active = true;
        g.pressPosition = touch.position;
        PointerEventData& d = g.data;
        // The new gesture wiped the data filled in above, so the position is set again; `delta`
        // stays zero for a press.
        d = PointerEventData{};
        d.position = d.pressPosition = touch.position;
        d.worldPosition = ScreenToWorld(view, touch.position);
        bool overUI = false;
        GameObject* hit = Hit(touch.position, view, overUI);
        g.consumed = overUI;
        d.overUI = overUI;
        d.pointerEnter = hit;
        g.enter = hit;
        GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
        // Without a press handler the nearest click handler takes the press, so that an object
        // handling only clicks can still match at the release.
        GameObject* press = down ? down : FindHandlerObject<IPointerClickHandler>(hit);
        GameObject* drag = FindHandlerObject<IDragHandler>(hit);
        g.press = press;
        g.drag = drag;
        g.eligibleForClick = true;
        d.pointerPress = press;
        d.pointerDrag = drag;
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        Execute<IInitializePotentialDragHandler>(
            g.drag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        return;
    }
    if (!g.active) return;  // the touch began before this system saw it (e.g. a reset)
    // Handlers get plain pointers, refreshed from the references each frame so that a destroyed
    // object shows as null.
    data.pointerEnter = g.enter.get();
    data.pointerPress = g.press.get();
    data.pointerDrag = g.drag.get();

    GameObject* drag = g.drag.get();
    bool moved = touch.deltaPosition != Vec2{};
    // Measured from the press, not from the last frame: with a threshold of 10, an offset of (6,
    // 8) starts a drag and (6, 7) does not.
    if (drag && moved && !g.dragging && (touch.position - g.pressPosition).magnitude() >= pixelDragThreshold) {
        g.dragging = true;
        data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A press that turned into a drag of another object is no longer a click.
        if (g.press.get() != drag) {
            Execute<IPointerUpHandler>(g.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            g.press = nullptr;
            data.pointerPress = nullptr;
        }
        g.eligibleForClick = false;
    }
    // Also runs in the frame the drag begins, right after `OnBeginDrag`.
    if (g.dragging && moved) Execute<IDragHandler>(g.drag.get(), [&](IDragHandler& h) { h.OnDrag(data); });

    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        GameObject* press = g.press.get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        bool overUI = false;
        GameObject* under = Hit(touch.position, view, overUI);
        // A click needs the release to find the same object as the press. If a child took the
        // press and only its parent handles clicks, the two differ and no click is sent.
        if (press && g.eligibleForClick && touch.phase == TouchPhase::Ended &&
            FindHandlerObject<IPointerClickHandler>(under) == press)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        // Comes after release and click; a cancelled touch gets here too, but without a click.
        if (g.dragging) Execute<IEndDragHandler>(g.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        g.dragging = false;
        g.active = false;
        g.press = g.drag = nullptr;
    }
}

}  // namespace pondara
