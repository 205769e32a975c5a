#pragma once
// A picture in the world, drawn at its object's transform with a size in world units.
#include <memory>

#include "platform/graphics.h"
#include "platform/object.h"

namespace pondara {

class SpriteRenderer : public Component, public WorldDrawable {
public:
    std::shared_ptr<Sprite> sprite;
    Vec2 size{1, 1};  // world units at scale 1
    Color color = Color::White();
    SortingLayer sortingLayer = SortingLayers::Default();
    int sortingOrder = 0;
    bool flipX = false;
    // Optional world-space clip (e.g. the board's area, so pieces entering from above are hidden).
    bool clipToWorldRect = false;
    Rect worldClip;

    // Template data: {"image", "size", "color", "layer", "order", "enabled"}.
    void Load(const nlohmann::json& params) override;
    std::unique_ptr<Component> CopySettings() const override;
    bool ResetToSettings(const Component& prototype) override { return AssignSettings(*this, prototype); }
    // Keeps the size, changes the picture.
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    // Bounds size in world units, including the object's scale.
    Vec2 boundsSize() const;
    void SubmitDraw(const Graphics::WorldView& view) override;
    // The same at a world pose already known (the drawing code keeps them from frame to frame).
    void SubmitDrawAt(const Graphics::WorldView& view, const WorldPose& pose);
};

}  // namespace pondara
