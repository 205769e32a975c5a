#include "platform/widgets/rect_transform.h"

#include <nlohmann/json.hpp>

#include "platform/templates.h"

namespace pondara {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    transform().localPosition.x = p.x;
    transform().localPosition.y = p.y;
    UpdateAnchorOffset();
}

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
    Vec2 s{(anchorMax.x - anchorMin.x) * p.w + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.h + sizeDelta.y};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vec2 s) {
    Rect p = parentRect();
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * p.w, s.y - (anchorMax.y - anchorMin.y) * p.h};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    UpdateAnchorOffset();
}

void RectTransform::UpdateAnchorOffset() { UpdateAnchorOffset(parentRect()); }

void RectTransform::UpdateAnchorOffset(const Rect& p) {
    // The anchor point: inside the anchored span of the parent, at this element's pivot fraction.
    float ax = Mathf::Lerp(anchorMin.x, anchorMax.x, pivot.x);
    float ay = Mathf::Lerp(anchorMin.y, anchorMax.y, pivot.y);
    transform().anchorOffset = {p.x + ax * p.w, p.y + ay * p.h, 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = transform().TransformPoint({r.x, r.y, 0});
    out[1] = transform().TransformPoint({r.x, r.y + r.h, 0});
    out[2] = transform().TransformPoint({r.x + r.w, r.y + r.h, 0});
    out[3] = transform().TransformPoint({r.x + r.w, r.y, 0});
}

void RectTransform::Load(const nlohmann::json& params) {
    anchorMin = JsonVec2(params.value("anchorMin", nlohmann::json()), anchorMin);
    anchorMax = JsonVec2(params.value("anchorMax", nlohmann::json()), anchorMax);
    pivot = JsonVec2(params.value("pivot", nlohmann::json()), pivot);
    sizeDelta = JsonVec2(params.value("size", nlohmann::json()), sizeDelta);
    if (params.value("stretch", false)) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = JsonVec2(params.value("size", nlohmann::json()), Vec2{0, 0});
    }
    if (params.contains("anchoredPosition")) {
        Vec2 p = JsonVec2(params["anchoredPosition"], anchoredPosition());
        transform().localPosition.x = p.x;
        transform().localPosition.y = p.y;
    }
    UpdateAnchorOffset();
}

}  // namespace pondara
