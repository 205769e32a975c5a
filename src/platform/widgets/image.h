#pragma once
// A picture filling its rectangle; with a fill method it shows only part of the picture (a
// progress bar's fill amount).
#include <memory>

#include "platform/widgets/graphic.h"

namespace pondara {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1, used with a fill method
    // Keeps the picture's proportions inside the rectangle, centred.
    bool preserveAspect = false;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    // Sizes the rectangle to the picture's own proportions at `height` units.
    void SetNativeAspect(float height);
    // The part of the rectangle the picture covers (preserveAspect), in own coordinates.
    Rect pictureRect() const;

    void SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) override;
    // {"image", "color", "fill": "horizontal"|"vertical"|"radial", "fillAmount", "preserveAspect",
    //  "raycastTarget", "alpha"}
    void Load(const nlohmann::json& params) override;
};

}  // namespace pondara
