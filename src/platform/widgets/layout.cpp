/*
 * Stacks an element's active children along one axis, and builds interface elements from code. The
 * group's setters only store a value and mark the tree above for layout; positions change when
 * Apply runs, which measures the children, may resize its own element, and then places the
 * children inside the resulting rectangle. The builders give each object its RectTransform before
 * they add a drawable or a button, so those components start with a rectangle already set up.
 */
#include "platform/widgets/layout.h"

#include <nlohmann/json.hpp>

#include "platform/graphics.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/text.h"

namespace pondara {

void LayoutGroup::SetAxis(Axis axis) {
    if (axis == axis_) return;
    axis_ = axis;
    RectTransform::MarkLayoutFrom(gameObject());
}

void LayoutGroup::SetSpacing(float spacing) {
    bool changed = spacing != spacing_;
    spacing_ = spacing;
    if (changed) RectTransform::MarkLayoutFrom(gameObject());
}

void LayoutGroup::SetPadding(Padding padding) {
    bool changed = !(padding == padding_);
    padding_ = padding;
    if (changed) RectTransform::MarkLayoutFrom(gameObject());
}

void LayoutGroup::SetFitContent(bool fit) {
    if (fit == fitContent_) return;
    fitContent_ = fit;
    RectTransform::MarkLayoutFrom(gameObject());
}

// Children's sizes are read as they stand, so a child group that fits its own content must have
// run its Apply before this one for its new size to count.
void LayoutGroup::Apply() {
    const float spacing = spacing_, paddingLeft = padding_.left, paddingRight = padding_.right,
                paddingTop = padding_.top, paddingBottom = padding_.bottom;
    auto* self = RectTransform::Of(gameObject());
    std::vector<RectTransform*> items;
    for (size_t i = 0; i < gameObject()->children().size(); ++i) {
        GameObject& child = *gameObject()->children()[i];
        if (!child.activeSelf()) continue;
        // A child without a RectTransform takes no space and is not moved.
        if (auto* rt = child.GetComponent<RectTransform>()) items.push_back(rt);
    }
    bool vertical = axis_ == Axis::Vertical;
    float total = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    // Spacing goes between items only. Heights 100, 50 and 30 with spacing 10 and padding 20 at
    // top and bottom give 40 + 180 + 20 = 240.
    for (size_t i = 0; i < items.size(); ++i) {
        Vec2 s = items[i]->size();
        total += (vertical ? s.y : s.x) + (i > 0 ? spacing : 0);
    }
    // Has to come before the rectangle is read below, because the resize moves the edge from which
    // stacking starts.
    if (fitContent_) {
        Vec2 s = self->size();
        self->SetSize(vertical ? Vec2{s.x, total} : Vec2{total, s.y});
    }
    Rect r = self->rect();
    // y grows upwards, so a vertical stack starts at the top edge and the cursor falls; a
    // horizontal one starts at the left and the cursor rises.
    float cursor = vertical ? r.y + r.h - paddingTop : r.x + paddingLeft;
    for (RectTransform* item : items) {
        // The offset depends on this element's rectangle, which the fit may just have changed; a
        // stale one would shift the child when it is subtracted below.
        item->UpdateAnchorOffset();
        // Measured again, since a child whose anchors span this element changes size with it.
        Vec2 s = item->size();
        Vec2 pivotAt;
        if (vertical) {
            float cx = r.x + paddingLeft + (r.w - paddingLeft - paddingRight) * 0.5f;
            // Finds where the pivot must go for the box to be centred across and to hang from the
            // cursor. With the centre at 0, an item 50 wide with pivot x 0 gets -25 and so covers
            // -25 to 25; with the cursor at 100, a height of 40 and pivot y 0.5 give 80.
            pivotAt = {cx + (item->pivot().x - 0.5f) * s.x, cursor - s.y * (1 - item->pivot().y)};
            cursor -= s.y + spacing;
        } else {
            float cy = r.y + paddingBottom + (r.h - paddingTop - paddingBottom) * 0.5f;
            pivotAt = {cursor + s.x * item->pivot().x, cy + (item->pivot().y - 0.5f) * s.y};
            cursor += s.x + spacing;
        }
        // The local position counts from the anchor point, so that point is taken off the wanted
        // pivot position.
        Vec3 offset = item->transform().anchorOffset;
        item->transform().localPosition.x = pivotAt.x - offset.x;
        item->transform().localPosition.y = pivotAt.y - offset.y;
    }
}

void LayoutGroup::Load(const nlohmann::json& params) {
    // A missing axis resets the group to vertical, whereas the settings below keep their present
    // value when absent. Padding is ignored unless it is an array of exactly four entries.
    SetAxis(params.value("axis", std::string("vertical")) == "horizontal" ? Axis::Horizontal : Axis::Vertical);
    SetSpacing(params.value("spacing", spacing_));
    if (params.contains("padding") && params["padding"].is_array() && params["padding"].size() == 4) {
        const auto& p = params["padding"];
        SetPadding({p[0].get<float>(), p[1].get<float>(), p[2].get<float>(), p[3].get<float>()});
    }
    SetFitContent(params.value("fitContent", fitContent_));
}

namespace Ui {

GameObject* CreateCanvas(const std::string& name, SortingLayer layer, int order) {
    GameObject* go = GameObject::Create(name);
    RectTransform::Of(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingLayer = layer;
    canvas->sortingOrder = order;
    // Fitted right away rather than at the first LateUpdate, so code that builds under the canvas
    // can already use its size.
    canvas->Fit();
    return go;
}

GameObject* CreateElement(const std::string& name, Transform* parent, Vec2 size, Vec2 position, Vec2 anchor) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    // Equal anchors make the size independent of the parent's. With anchor (1, 1) and position
    // (-10, -10), the element's top right corner sits 10 units inside the parent's. The position
    // is set last because that call also computes the anchor offset from the anchors and pivot.
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return go;
}

GameObject* CreateStretched(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform::Of(go)->Stretch();
    return go;
}

Image* CreateImage(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite, Vec2 size, Vec2 position,
                   Vec2 anchor) {
    GameObject* go = CreateElement(name, parent, size, position, anchor);
    auto* image = go->AddComponent<Image>();
    image->sprite = std::move(sprite);
    return image;
}

Image* CreateImage(const std::string& name, Transform* parent, std::string_view spritePath, Vec2 size, Vec2 position,
                   Vec2 anchor) {
    // An empty path gives an image with no sprite, which is drawn as a plain rectangle.
    return CreateImage(name, parent, spritePath.empty() ? nullptr : Sprites::Load(spritePath), size, position, anchor);
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, float fontSize, Vec2 size,
                 Vec2 position, Vec2 anchor) {
    GameObject* go = CreateElement(name, parent, size, position, anchor);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

Button* CreateButton(const std::string& name, Transform* parent, std::string_view spritePath, Vec2 size, Vec2 position,
                     Vec2 anchor) {
    Image* image = CreateImage(name, parent, spritePath, size, position, anchor);
    image->preserveAspect = true;
    return image->gameObject()->AddComponent<Button>();
}

// The search begins at the object itself and goes up to the root. A disabled group is passed over,
// and a null object counts as allowed.
bool GroupsAllowInteraction(const GameObject* go) {
    for (const GameObject* o = go; o; o = o->parentObject())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace Ui

}  // namespace pondara
