/*
 * Moves a content rectangle inside a viewport by dragging, gliding and springing back. Positions
 * and bounds are converted to the viewport's local coordinates first, so edges, pointer and pivot
 * can be compared and subtracted directly. The drag handlers place the content from two points
 * saved when the drag began; once it ends, LateUpdate moves the content from the shared velocity.
 * CalculateOffset is the one limit rule behind both paths. LateUpdate also compares positions
 * between frames, which feeds the velocity during a drag and reports changes to the listeners.
 */
#include "platform/widgets/scroll_rect.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/graphics.h"
#include "platform/time.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Pull-back beyond an edge: grows ever slower the further the content is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.f : 1.f;
    // The result nears viewSize but never reaches it. With a view of 100, a pull of 100 gives (1 -
    // 1 / 1.55) * 100, about 35.5.
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

// Critically damped approach of `target`, as springs in editors do.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step has passed the target or already stands on it: land exactly there and
    // drop the speed, so the spring does not swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

Vec3 ScreenToWorld(Vec2 px) {
    Graphics::WorldView view = Graphics::ComputeView();
    float ppu = view.pixelsPerUnit > 0 ? view.pixelsPerUnit : 1;
    // Screen pixels count down from the top while world y grows upwards, hence the swapped
    // subtraction. The middle pixel lands on view.center.
    return {view.center.x + (px.x - view.screen.x * 0.5f) / ppu, view.center.y + (view.screen.y * 0.5f - px.y) / ppu,
            0};
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

Rect ScrollRect::viewBounds() const { return View()->rect(); }

// Goes through world corners so that the content's own scale and rotation count; the result is the
// box around the four converted corners. Without content it equals the view, which leaves nothing
// to scroll.
Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return viewBounds();
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = View()->transform();
    Vec2 seen[4];
    for (int k = 0; k < 4; ++k) {
        Vec3 p = vt.InverseTransformPoint(corners[k]);
        seen[k] = {p.x, p.y};
    }
    return BoundsOf(seen);
}

Vec2 ScrollRect::PointerInView(Vec2 screenPx) const {
    return View()->transform().InverseTransformPoint(ScreenToWorld(screenPx)).xy();
}

Vec2 ScrollRect::ContentPosition() const {
    RectTransform* c = content.get();
    if (!c) return {};
    return View()->transform().InverseTransformPoint(c->transform().position()).xy();
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec3 world = View()->transform().TransformPoint({p.x, p.y, 0});
    // Scrolling is flat: the content keeps its own depth instead of taking the view's.
    world.z = c->transform().position().z;
    c->transform().SetPosition(world);
}

// Returns the correction to add once the content has moved by `delta`, zero on an axis that is
// within limits or switched off. For a view from -50 to 50 and content whose left edge would land
// at -30, offset.x is -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content) return offset;
    Rect cb = contentBounds(), vb = viewBounds();
    float minX = cb.x + delta.x, maxX = minX + cb.w, minY = cb.y + delta.y, maxY = minY + cb.h;
    if (horizontal) {
        // Content narrower than the view keeps its left edge at the view's left.
        if (cb.w <= vb.w || minX > vb.x)
            offset.x = vb.x - minX;
        else if (maxX < vb.x + vb.w)
            offset.x = vb.x + vb.w - maxX;
    }
    if (vertical) {
        // Content shorter than the view keeps its top at the view's top.
        if (cb.h <= vb.h || maxY < vb.y + vb.h)
            offset.y = vb.y + vb.h - maxY;
        else if (minY > vb.y)
            offset.y = vb.y - minY;
    }
    return offset;
}

float ScrollRect::NormalizedGet(int axis) const {
    Rect cb = contentBounds(), vb = viewBounds();
    float cMin = axis == 0 ? cb.x : cb.y, cSize = axis == 0 ? cb.w : cb.h;
    float vMin = axis == 0 ? vb.x : vb.y, vSize = axis == 0 ? vb.w : vb.h;
    // Nothing to scroll, and the division below could be by zero, so the answer is just 0 or 1.
    if (cSize <= vSize) return vMin > cMin ? 1.f : 0.f;
    return (vMin - cMin) / (cSize - vSize);
}

void ScrollRect::NormalizedSet(int axis, float value) {
    if (!content) return;
    Rect cb = contentBounds(), vb = viewBounds();
    float cMin = axis == 0 ? cb.x : cb.y, cSize = axis == 0 ? cb.w : cb.h;
    float vMin = axis == 0 ? vb.x : vb.y, vSize = axis == 0 ? vb.w : vb.h;
    // Inverse of NormalizedGet. With the view starting at 0, 100 wide, and content 300 wide, 0.25
    // puts the content's left edge at -50. The value is not limited to 0..1.
    float desiredMin = vMin - value * (cSize - vSize);
    float delta = desiredMin - cMin;
    if (std::fabs(delta) < 1e-4f) return;
    Vec2 p = ContentPosition();
    // Edge and pivot shift by the same amount, so a distance measured at the edge can be added to
    // the pivot's position.
    At(p, axis) += delta;
    SetContentPosition(p);
    Notify();
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedGet(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedGet(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { NormalizedSet(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { NormalizedSet(1, value); }
void ScrollRect::SetNormalizedPosition(Vec2 value) {
    NormalizedSet(0, value.x);
    NormalizedSet(1, value.y);
}

// Stops a running glide as soon as a press might become a drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    // From where the finger went down, so the content stays under it once the drag begins.
    pointerStart_ = PointerInView(data.pressPosition);
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 current = ContentPosition();
    // Worked out from the saved start points rather than from the last event, so rounding and the
    // rubber pull-back do not add up over a long drag.
    Vec2 position = contentStart_ + (PointerInView(data.position) - pointerStart_);
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    Vec2 offset = CalculateOffset(position - current);
    // This puts the content exactly on the edge, which is all Clamped needs. Elastic then gives
    // back a part: in a view 100 wide, a pull 100 too far has offset -100 and ends about 35.5
    // beyond the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect vb = viewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.w);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.h);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Start() {
    // Takes the starting place as already seen, so that it does not count as movement in the first
    // LateUpdate.
    prevPosition_ = ContentPosition();
    hasPrev_ = true;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::deltaTime();
    // The drag velocity below divides by dt, so a frame without elapsed time is skipped whole.
    if (dt <= 0) return;
    if (!hasPrev_) {
        prevPosition_ = ContentPosition();
        hasPrev_ = true;
    }
    Vec2 offset = CalculateOffset({});
    // While a finger drags, OnDrag alone sets the position; spring and glide wait until it lets
    // go.
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 position = ContentPosition();
        for (int axis = 0; axis < 2; ++axis) {
            bool enabledAxis = axis == 0 ? horizontal : vertical;
            float& v = At(velocity, axis);
            if (!enabledAxis) {
                v = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float p = At(position, axis);
                // The offset is the remaining way to the edge, so p plus offset is the resting
                // place. The velocity is carried over, letting a fast glide run past the edge
                // before it turns back.
                At(position, axis) = SmoothDamp(p, p + At(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135, a speed of
                // 1000 falls to about 967 after 1/60 s and to 135 after a full second. Below 1 it
                // is cut to zero, as the decay alone would go on almost endlessly.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The content has not been moved yet, so the planned step is passed as the delta. An
            // axis that hit its edge loses its speed and does not keep pushing against it.
            Vec2 o = CalculateOffset(position - ContentPosition());
            position += o;
            if (o.x != 0) velocity.x = 0;
            if (o.y != 0) velocity.y = 0;
        }
        SetContentPosition(position);
    }
    Vec2 now = ContentPosition();
    if (dragging_ && inertia) {
        Vec2 fresh = (now - prevPosition_) / dt;
        // Blends towards the latest speed, by a sixth at 60 frames per second, so one jerky frame
        // does not decide the glide after release. The cap at 1 keeps long frames from
        // overshooting.
        velocity = Vec2::Lerp(velocity, fresh, std::min(1.f, dt * 10));
    }
    // Comparing positions catches drags, glides and moves made by other code alike.
    if (now != prevPosition_) {
        prevPosition_ = now;
        Notify();
    }
}

void ScrollRect::Notify() {
    if (onValueChanged.empty()) return;
    Vec2 n = normalizedPosition();
    // Iterates over a copy, because a handler may add or remove handlers, which would invalidate
    // the loop over the original.
    auto handlers = onValueChanged;
    for (auto& h : handlers)
        if (h) h(n);
}

void ScrollRect::Load(const nlohmann::json& params) {
    horizontal = params.value("horizontal", horizontal);
    vertical = params.value("vertical", vertical);
    // An absent or unknown name leaves the movement type as it was, just as absent keys keep the
    // other fields' current values.
    std::string m = params.value("movement", std::string());
    if (m == "clamped")
        movementType = MovementType::Clamped;
    else if (m == "elastic")
        movementType = MovementType::Elastic;
    else if (m == "unrestricted")
        movementType = MovementType::Unrestricted;
    elasticity = params.value("elasticity", elasticity);
    inertia = params.value("inertia", inertia);
    decelerationRate = params.value("decelerationRate", decelerationRate);
}

}  // namespace pondara
