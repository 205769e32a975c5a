#pragma once
// A scroll view: dragging moves its content inside the viewport, with inertia after release and
// limits at the content's edges (clamped, or elastic with a spring back).
//
// Normalized positions: horizontal 0 shows the content's left edge, 1 its right edge; vertical 0
// shows its bottom, 1 its top.
#include <functional>
#include <vector>

#include "platform/event_system.h"
#include "platform/object.h"

namespace pondara {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds of the spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vec2 velocity;                    // canvas units per second
    std::vector<std::function<void(Vec2)>> onValueChanged;

    bool dragging() const { return dragging_; }
    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void SetNormalizedPosition(Vec2 value);
    void StopMovement() { velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void Start() override;
    void LateUpdate() override;
    // {"horizontal", "vertical", "movement": "clamped"|"elastic"|"unrestricted", "elasticity",
    //  "inertia", "decelerationRate"}
    void Load(const nlohmann::json& params) override;

    // Content and view bounds in the viewport's coordinates (for pagers built on top).
    Rect contentBounds() const;
    Rect viewBounds() const;

private:
    RectTransform* View() const;
    Vec2 PointerInView(Vec2 screenPx) const;
    Vec2 ContentPosition() const;
    // Moves the content so that its anchored position is `p` (given in viewport units).
    void SetContentPosition(Vec2 p);
    Vec2 CalculateOffset(Vec2 delta) const;
    void NormalizedSet(int axis, float value);
    float NormalizedGet(int axis) const;
    void Notify();

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace pondara
