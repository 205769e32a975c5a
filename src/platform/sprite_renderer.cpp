/*
 * Draws a sprite at its object's world transform. Load fills the settings from template data;
 * SubmitDraw takes the current world pose and hands over to SubmitDrawAt, which turns world units
 * into a screen rectangle, angle, flip and clip and submits one draw command. Sprites without a
 * picture, without opacity or without area submit nothing.
 */
#include "platform/sprite_renderer.h"

#include <typeinfo>

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/templates.h"

namespace pondara {

void SpriteRenderer::Load(const nlohmann::json& params) {
    if (!params.is_object()) return;
    // Every piece on the board comes through here: strings are read in place, keys looked up once.
    if (auto it = params.find("image"); it != params.end() && it->is_string())
        sprite = Sprites::Load(it->get_ref<const std::string&>());
    Vec2 natural = sprite ? sprite->naturalSize() : Vec2{1, 1};
    auto sizeAt = params.find("size");
    // The image must be loaded first, because its natural size fills whatever "size" lacks: [2,
    // "x"] gives a width of 2 and the natural height.
    size = sizeAt != params.end() ? JsonVec2(*sizeAt, natural) : natural;
    if (auto it = params.find("color"); it != params.end()) color = JsonColor(*it, color);
    if (auto it = params.find("layer"); it != params.end() && it->is_string())
        sortingLayer = SortingLayers::Find(it->get_ref<const std::string&>());
    if (auto it = params.find("order"); it != params.end() && it->is_number()) sortingOrder = it->get<int>();
    if (auto it = params.find("flipX"); it != params.end() && it->is_boolean()) flipX = it->get<bool>();
    if (auto it = params.find("enabled"); it != params.end() && it->is_boolean()) SetEnabled(it->get<bool>());
}

// The exact type is tested because copying a derived object through this class would slice off its
// own members.
std::unique_ptr<Component> SpriteRenderer::CopySettings() const {
    // Every member is a plain setting; a derived type may hold more.
    if (typeid(*this) != typeid(SpriteRenderer)) return nullptr;
    return std::make_unique<SpriteRenderer>(*this);
}

Vec2 SpriteRenderer::boundsSize() const {
    Vec3 s = transform().lossyScale();
    return {size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
}

void SpriteRenderer::SubmitDraw(const Graphics::WorldView& view) {
    // Tested here as well as in SubmitDrawAt, to spare working out a world pose for something that
    // will not show.
    if (!sprite || color.a <= 0.f) return;
    SubmitDrawAt(view, transform().worldPose());
}

void SpriteRenderer::SubmitDrawAt(const Graphics::WorldView& view, const WorldPose& pose) {
    if (!sprite || color.a <= 0.f) return;
    const Vec3 scale = pose.scale;
    float w = size.x * std::fabs(scale.x) * view.pixelsPerUnit;
    float h = size.y * std::fabs(scale.y) * view.pixelsPerUnit;
    if (w <= 0.f || h <= 0.f) return;
    Vec2 centre = view.WorldToScreen(pose.position);
    DrawCommand c;
    c.sprite = sprite.get();
    // The rectangle starts at its top left corner: a centre of (400, 300) with w 100 and h 50
    // gives {350, 275, 100, 50}.
    c.screen = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // World rotation is counter-clockwise; the screen's is clockwise.
    c.angle = -pose.rotation;
    // A negative x scale mirrors the picture too, so together with flipX the two cancel out.
    c.flipX = flipX != (scale.x < 0);
    // With both scales negative and flipX off, the flip is set above and undone here, which leaves
    // a plain half turn.
    if (scale.y < 0) {
        // A vertical mirror is a half turn plus a horizontal one.
        c.angle += 180.f;
        c.flipX = !c.flipX;
    }
    c.tint = color;
    c.layer = sortingLayer;
    c.order = sortingOrder;
    if (clipToWorldRect) {
        // worldClip.y is the lower edge in the world, where y points up, so the top left corner on
        // the screen comes from y + h.
        Vec2 tl = view.WorldToScreen(Vec3{worldClip.x, worldClip.y + worldClip.h, 0});
        c.clip = true;
        c.clipRect = {tl.x, tl.y, worldClip.w * view.pixelsPerUnit, worldClip.h * view.pixelsPerUnit};
    }
    Graphics::Submit(c);
}

}  // namespace pondara
