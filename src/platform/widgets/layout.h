#pragma once
// Building interface trees in code, and a group that stacks its children.
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class Image;
class Text;
class Button;

// Stacks the active children (top to bottom, or left to right), centred across the axis.
class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const Padding&) const = default;
    };

    Axis axis() const { return axis_; }
    float spacing() const { return spacing_; }
    const Padding& padding() const { return padding_; }
    // Grows or shrinks this element along the axis to hold the children exactly (scroll content).
    bool fitContent() const { return fitContent_; }
    // Each marks the canvas above for layout when the value changes.
    void SetAxis(Axis axis);
    void SetSpacing(float spacing);
    void SetPadding(Padding padding);
    void SetFitContent(bool fit);

    // The canvas calls this during layout.
    void Apply();
    // {"axis": "horizontal"|"vertical", "spacing", "padding" [l, r, t, b], "fitContent"}
    void Load(const nlohmann::json& params) override;

private:
    Axis axis_ = Axis::Vertical;
    float spacing_ = 0;
    Padding padding_;
    bool fitContent_ = false;
};

namespace Ui {
// A root object with a Canvas (and its RectTransform).
GameObject* CreateCanvas(const std::string& name = "Canvas", SortingLayer layer = SortingLayers::Default(),
                         int order = 0);
// An element centred on `anchor` of its parent (both anchors and the pivot there: the element's
// matching point sits at the anchor plus `position`).
GameObject* CreateElement(const std::string& name, Transform* parent, Vec2 size, Vec2 position = {},
                          Vec2 anchor = {0.5f, 0.5f});
// Covers its parent.
GameObject* CreateStretched(const std::string& name, Transform* parent);
Image* CreateImage(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite, Vec2 size,
                   Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f});
Image* CreateImage(const std::string& name, Transform* parent, std::string_view spritePath, Vec2 size,
                   Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f});
// A plain rectangle (the image's colour, no picture).
inline Image* CreateImage(const std::string& name, Transform* parent, std::nullptr_t, Vec2 size, Vec2 position = {},
                          Vec2 anchor = {0.5f, 0.5f}) {
    return CreateImage(name, parent, std::shared_ptr<Sprite>(), size, position, anchor);
}
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, float fontSize, Vec2 size,
                 Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f});
// An image that takes presses, with a Button.
Button* CreateButton(const std::string& name, Transform* parent, std::string_view spritePath, Vec2 size,
                     Vec2 position = {}, Vec2 anchor = {0.5f, 0.5f});
// Whether no CanvasGroup at or above `go` refuses interaction.
bool GroupsAllowInteraction(const GameObject* go);
}  // namespace Ui

}  // namespace pondara
