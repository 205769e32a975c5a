#pragma once
// Base of every drawn interface element (Image, Text): a colour, an opacity multiplier that fades
// without touching the colour, and whether presses stop at it.
#include <cstdint>

#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class RectTransform;
struct UiDrawEntry;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplies the colour's alpha; CrossFadeAlpha animates it.
    float alphaMultiplier = 1;

    RectTransform* rectTransform() const;
    // Fades the opacity multiplier to `alpha` over `duration` seconds (at once for 0 or less).
    void CrossFadeAlpha(float alpha, float duration);

    // The element's rectangle on screen (pixels, top-left origin, before rotation), its angle
    // clockwise on screen, and its pixels per own unit. False when it covers no pixel.
    struct Placement {
        Rect screen;
        float angle = 0;
        bool flipX = false;
        bool flipY = false;
        float pixelsPerUnit = 0;
    };
    bool Place(const Graphics::WorldView& view, const Rect& local, Placement& out) const;
    bool Place(const Graphics::WorldView& view, Placement& out) const;

    // Whether a screen point lies on the element (its rectangle, rotation included).
    virtual bool HitTest(Vec2 screenPx, const Graphics::WorldView& view) const;
    virtual void SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) = 0;

    void Awake() override;
    void OnDestroy() override;
    // {"color", "raycastTarget", "alpha"}
    void Load(const nlohmann::json& params) override;

protected:
    Color EffectiveColor(const UiDrawEntry& entry) const;

private:
    uint64_t fadeTween_ = 0;
};

}  // namespace pondara
