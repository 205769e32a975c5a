#pragma once
// The rectangle of an interface element, laid out inside its parent's rectangle.
//
// Units are canvas units (the reference resolution is 720 × 1280 of them). The anchors are
// fractions of the parent's rectangle; with both anchors equal the element keeps its size
// (`sizeDelta`), with them apart it stretches (`sizeDelta` is then added to the anchored span).
// The anchored position — the pivot's offset from the anchor point — is the transform's
// localPosition.xy, so the ordinary tweens move interface elements too.
//
// The canvas lays its tree out only when something that layout reads has changed: every setter
// here marks the element and the elements above it up to the root canvas (stopping at one that
// is marked already), and the object model reports changes to the tree itself (children added,
// removed, reordered, activated; components added, enabled, removed).
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class RectTransform : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Plain writes, as to a field (no anchor offset worked out until the next layout).
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // The RectTransform of `go`, added when missing.
    static RectTransform* Of(GameObject* go);

    Vec2 anchoredPosition() const { return transform().localPosition.xy(); }
    void SetAnchoredPosition(Vec2 p);
    // The rectangle's size in its own units.
    Vec2 size() const;
    // Sets sizeDelta so that the rectangle gets this size under the current anchors.
    void SetSize(Vec2 size);
    // The rectangle in its own coordinates (x, y = lower-left corner relative to the pivot).
    Rect rect() const;
    // Anchors 0..1, no size difference, no offset: covers the parent.
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max);
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The parent's rectangle (zero-sized at its origin when the parent is no interface element).
    Rect parentRect() const;

    // Recomputes the anchor offset from the parent's rectangle (the canvas does this for its whole
    // tree every frame; setters here do it for this element at once).
    void UpdateAnchorOffset();
    // The same with the parent's rectangle already known (the layout pass walks downwards).
    void UpdateAnchorOffset(const Rect& parent);
    // This element's rectangle inside a parent rectangle.
    Rect RectIn(const Rect& parent) const;

    // Template data: {"anchorMin", "anchorMax", "pivot", "size", "anchoredPosition", "stretch"}.
    void Load(const nlohmann::json& params) override;

    // Tells the root canvas above `go` that its tree needs laying out again.
    static void MarkLayoutFrom(GameObject* go);
    void MarkLayoutDirty() { MarkLayoutFrom(gameObject()); }

private:
    friend class Canvas;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // Set once a change here has been reported upwards; the canvas clears it when it lays this
    // element out. Every element above a marked one is marked too, so a mark stops at the first.
    bool layoutMarked_ = false;
};

}  // namespace pondara
