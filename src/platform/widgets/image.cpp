/*
 * Submits one draw command for a picture, or for a plain white pixel tinted by the colour when
 * there is no sprite. Keeping the proportions narrows only what is drawn: presses still use the
 * whole rectangle through the inherited HitTest.
 */
#include "platform/widgets/image.h"

#include <nlohmann/json.hpp>

#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {

namespace {
// Made on first use and then shared by every image without a sprite; the static pointer keeps it
// alive for the raw pointers handed out.
const Sprite* WhitePixel() {
    static std::shared_ptr<Sprite> white = Sprite::Solid(Color::White());
    return white.get();
}
}  // namespace

void Image::SetNativeAspect(float height) {
    // Without a sprite the aspect counts as 1, which makes the rectangle square.
    float aspect = sprite ? sprite->aspect() : 1.f;
    rectTransform()->SetSize({height * aspect, height});
}

Rect Image::pictureRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite || r.w <= 0 || r.h <= 0) return r;
    float aspect = sprite->aspect();
    // The rectangle is wider than the picture, so the height decides. A square picture in a
    // 200x100 rectangle becomes 100 wide and moves in by 50 on the left.
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void Image::SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) {
    if (fillMethod != FillMethod::None && fillAmount <= 0) return;
    Placement p;
    if (!Place(view, pictureRect(), p)) return;
    DrawCommand cmd;
    cmd.sprite = sprite ? sprite.get() : WhitePixel();
    cmd.screen = p.screen;
    cmd.angle = p.angle;
    cmd.tint = EffectiveColor(entry);
    if (cmd.tint.a <= 0) return;
    cmd.layer = entry.layer;
    cmd.order = entry.order;
    cmd.flipX = p.flipX;
    cmd.fill = fillMethod;
    cmd.fillAmount = fillMethod == FillMethod::None ? 1.f : Mathf::Clamp01(fillAmount);
    cmd.clip = entry.clip;
    cmd.clipRect = entry.clipRect;
    Graphics::Submit(cmd);
}

void Image::Load(const nlohmann::json& params) {
    Graphic::Load(params);
    if (params.contains("image") && params["image"].is_string())
        sprite = Sprites::Load(params["image"].get<std::string>());
    // A missing or unknown name leaves the fill method as it was.
    std::string fill = params.value("fill", std::string());
    if (fill == "horizontal")
        fillMethod = FillMethod::Horizontal;
    else if (fill == "vertical")
        fillMethod = FillMethod::Vertical;
    else if (fill == "radial")
        fillMethod = FillMethod::Radial360;
    fillAmount = Mathf::Clamp01(params.value("fillAmount", fillAmount));
    preserveAspect = params.value("preserveAspect", preserveAspect);
}

}  // namespace pondara
