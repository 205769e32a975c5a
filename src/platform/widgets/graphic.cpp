/*
 * Turns an element's own rectangle into pixels for drawing, and a screen point back into the
 * element's units for presses. Both directions go through the Transform and the view passed in, so
 * drawing and hit tests agree only when they use the same view. Fades run as tweens on the opacity
 * multiplier, which meets the colour and the groups' alpha only when a draw asks for the effective
 * colour.
 */
#include "platform/widgets/graphic.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/templates.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {

namespace {
// World y grows upwards and pixel y downwards, so the y subtraction is turned round. At 100 pixels
// per unit on a 720x1280 screen centred on the world origin, pixel (460, 540) becomes (1, 1).
Vec3 ScreenToWorld(const Graphics::WorldView& view, Vec2 px) {
    float ppu = view.pixelsPerUnit > 0 ? view.pixelsPerUnit : 1;
    return {view.center.x + (px.x - view.screen.x * 0.5f) / ppu, view.center.y + (view.screen.y * 0.5f - px.y) / ppu,
            0};
}
}  // namespace

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

// Called for its side effect: it adds a RectTransform when there is none, which Place and HitTest
// then use without a null check.
void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::OnDestroy() {
    if (fadeTween_) Tweens::Kill(Format("ui-fade-%llu", static_cast<unsigned long long>(fadeTween_)));
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    // Shared by all graphics, so that killing one element's fade by id leaves the others running;
    // starting at 1 keeps 0 free for "no fade".
    static uint64_t nextFade = 1;
    if (fadeTween_) Tweens::Kill(Format("ui-fade-%llu", static_cast<unsigned long long>(fadeTween_)));
    fadeTween_ = 0;
    // The old fade is already killed here; otherwise it would go on overwriting the value set now.
    if (duration <= 0) {
        alphaMultiplier = alpha;
        return;
    }
    fadeTween_ = nextFade++;
    Tweens::Value(
        alphaMultiplier, alpha, duration, [this](float a) { alphaMultiplier = a; }, this)
        .SetEase(Ease::Linear)
        .SetId(Format("ui-fade-%llu", static_cast<unsigned long long>(fadeTween_)));
}

bool Graphic::Place(const Graphics::WorldView& view, Placement& out) const {
    return Place(view, rectTransform()->rect(), out);
}

bool Graphic::Place(const Graphics::WorldView& view, const Rect& local, Placement& out) const {
    const Transform& t = transform();
    Vec3 c0 = t.TransformPoint({local.x, local.y, 0});
    Vec3 c1 = t.TransformPoint({local.x, local.y + local.h, 0});
    Vec3 c3 = t.TransformPoint({local.x + local.w, local.y, 0});
    Vec3 centre = t.TransformPoint({local.x + local.w * 0.5f, local.y + local.h * 0.5f, 0});
    Vec2 xAxis = (c3 - c0).xy(), yAxis = (c1 - c0).xy();
    float ppu = view.pixelsPerUnit;
    float w = xAxis.magnitude() * ppu, h = yAxis.magnitude() * ppu;
    // Written as a negated comparison so that NaN fails as well as zero.
    if (!(w > 0.f) || !(h > 0.f) || !std::isfinite(w) || !std::isfinite(h)) return false;
    // A mirrored element (negative scale on one axis) is drawn flipped; its rotation follows its
    // y axis, which a mirror in x leaves alone.
    out.flipX = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0;
    out.flipY = false;
    // An upright y axis gives 90 degrees, hence the subtraction. An element turned 30 degrees
    // counter-clockwise gets 30 here and -30 in the clockwise output.
    float worldAngle = std::atan2(yAxis.y, yAxis.x) * Mathf::Rad2Deg - 90.f;
    if (std::fabs(worldAngle) < 1e-3f) worldAngle = 0;
    out.angle = -worldAngle;
    Vec2 s = view.WorldToScreen(centre);
    out.screen = {s.x - w * 0.5f, s.y - h * 0.5f, w, h};
    out.pixelsPerUnit = local.h != 0 ? h / std::fabs(local.h) : (local.w != 0 ? w / std::fabs(local.w) : 0);
    return true;
}

bool Graphic::HitTest(Vec2 screenPx, const Graphics::WorldView& view) const {
    Vec3 local = transform().InverseTransformPoint(ScreenToWorld(view, screenPx));
    Rect r = rectTransform()->rect();
    // Scale 0 in any axis (a popup before it opens) makes the inverse meaningless.
    Vec3 s = transform().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return r.Contains(local.xy());
}

Color Graphic::EffectiveColor(const UiDrawEntry& entry) const {
    Color c = color;
    // The factors multiply: colour alpha 0.8, a half-done fade of 0.5 and a group at 0.5 give 0.2.
    c.a *= alphaMultiplier * entry.alpha;
    return c;
}

void Graphic::Load(const nlohmann::json& params) {
    color = JsonColor(params.value("color", nlohmann::json()), color);
    raycastTarget = params.value("raycastTarget", raycastTarget);
    alphaMultiplier = params.value("alpha", alphaMultiplier);
}

}  // namespace pondara
