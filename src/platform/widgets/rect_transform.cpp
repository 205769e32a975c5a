/*
 * Derives an element's rectangle from its parent's, with the origin at the element's own pivot.
 * Rectangles are not cached: each request climbs through the parents until one has no
 * RectTransform. The anchor offset on the Transform is stored, however, so it must be refreshed
 * after the anchors, the pivot or the parent's rectangle change. Setters mark the tree above when
 * a value differs, and the canvas lays it out later.
 */
#include "platform/widgets/rect_transform.h"

#include <nlohmann/json.hpp>

#include "platform/templates.h"
#include "platform/widgets/canvas.h"

namespace pondara {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::MarkLayoutFrom(GameObject* go) {
    for (GameObject* o = go; o; o = o->parentObject()) {
        if (!o->hasLayoutPart()) continue;  // neither a canvas nor a rectangle
        // The canvas first: a canvas's own element may be marked while the canvas is not (it was
        // laid out as part of an outer canvas's tree).
        if (auto* canvas = o->GetComponent<Canvas>()) canvas->MarkLayoutDirty();
        if (auto* rt = o->GetComponent<RectTransform>()) {
            // Stopping here relies on an earlier climb having marked everything above, so marks
            // must not be cleared on an ancestor while one below stays set. It makes repeated
            // setter calls on one element cheap.
            if (rt->layoutMarked_) return;
            rt->layoutMarked_ = true;
        }
    }
}

// The Transform's anchor offset stays as it was until UpdateAnchorOffset runs; the same goes for
// SetAnchorMax and SetPivot.
void RectTransform::SetAnchorMin(Vec2 v) {
    bool changed = !(v == anchorMin_);
    anchorMin_ = v;  // -0 for 0 included: the values stay exactly what was written
    if (changed) MarkLayoutDirty();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    bool changed = !(v == anchorMax_);
    anchorMax_ = v;
    if (changed) MarkLayoutDirty();
}

void RectTransform::SetPivot(Vec2 v) {
    bool changed = !(v == pivot_);
    pivot_ = v;
    if (changed) MarkLayoutDirty();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    bool changed = !(v == sizeDelta_);
    sizeDelta_ = v;
    if (changed) MarkLayoutDirty();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // A layout group places its children itself: a moved child has to be put back.
    if (p != anchoredPosition()) MarkLayoutDirty();
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
    UpdateAnchorOffset();
}

// Without a parent rectangle the result is empty, so the anchors have no effect and the size is
// just the size delta.
Rect RectTransform::parentRect() const {
    GameObject* up = gameObject()->parentObject();
    if (!up) return {};
    if (auto* prt = up->GetComponent<RectTransform>()) return prt->rect();
    return {};
}

Vec2 RectTransform::size() const {
    Rect r = RectIn(parentRect());
    return {r.w, r.h};
}

Rect RectTransform::RectIn(const Rect& p) const {
    Vec2 s{(anchorMax_.x - anchorMin_.x) * p.w + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * p.h + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The inverse of RectIn: a width of 360 in that parent needs a delta of 360 - 400 = -40. The
// result holds for the parent's present size only.
void RectTransform::SetSize(Vec2 s) {
    Rect p = parentRect();
    SetSizeDelta({s.x - (anchorMax_.x - anchorMin_.x) * p.w, s.y - (anchorMax_.y - anchorMin_.y) * p.h});
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

void RectTransform::Stretch() {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetSizeDelta({0, 0});
    // Last, because it refreshes the anchor offset from the anchors set above.
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
    UpdateAnchorOffset();
}

void RectTransform::UpdateAnchorOffset() { UpdateAnchorOffset(parentRect()); }

// For a parent rectangle from -200 to 200, anchors 0.5 to 1 and pivot 0.5 give the fraction 0.75,
// so the offset is 100.
void RectTransform::UpdateAnchorOffset(const Rect& p) {
    // The anchor point: inside the anchored span of the parent, at this element's pivot fraction.
    float ax = Mathf::Lerp(anchorMin_.x, anchorMax_.x, pivot_.x);
    float ay = Mathf::Lerp(anchorMin_.y, anchorMax_.y, pivot_.y);
    transform().anchorOffset = {p.x + ax * p.w, p.y + ay * p.h, 0};
}

// The corners run bottom left, top left, top right, bottom right in the element's own axes.
void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = transform().TransformPoint({r.x, r.y, 0});
    out[1] = transform().TransformPoint({r.x, r.y + r.h, 0});
    out[2] = transform().TransformPoint({r.x + r.w, r.y + r.h, 0});
    out[3] = transform().TransformPoint({r.x + r.w, r.y, 0});
}

void RectTransform::Load(const nlohmann::json& params) {
    SetAnchorMin(JsonVec2(params.value("anchorMin", nlohmann::json()), anchorMin_));
    SetAnchorMax(JsonVec2(params.value("anchorMax", nlohmann::json()), anchorMax_));
    SetPivot(JsonVec2(params.value("pivot", nlohmann::json()), pivot_));
    SetSizeDelta(JsonVec2(params.value("size", nlohmann::json()), sizeDelta_));
    // Stretching overrides any anchors given. The size is read again with zero as its fallback, so
    // an earlier size delta does not survive as extra room around the parent.
    if (params.value("stretch", false)) {
        SetAnchorMin({0, 0});
        SetAnchorMax({1, 1});
        SetSizeDelta(JsonVec2(params.value("size", nlohmann::json()), Vec2{0, 0}));
    }
    if (params.contains("anchoredPosition")) {
        Vec2 p = JsonVec2(params["anchoredPosition"], anchoredPosition());
        transform().localPosition.x = p.x;
        transform().localPosition.y = p.y;
        MarkLayoutDirty();
    }
    // Runs even when no position was given, since the anchors and pivot set above move the anchor
    // point too.
    UpdateAnchorOffset();
}

}  // namespace pondara
