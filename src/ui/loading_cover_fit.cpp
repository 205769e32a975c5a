/*
 * Sizes and centres the loading cover from the main camera each time it is enabled, and leaves it
 * as it was when there is no camera or the view has no size.
 */
#include "ui/loading_cover_fit.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/sprite_renderer.h"

namespace pondara {

void LoadingCoverFit::OnEnable() {
    Camera* camera = Camera::main();
    if (!camera) return;
    float width = camera->worldWidth(), height = camera->worldHeight();
    if (width <= 0 || height <= 0) return;
    Vec3 at = camera->transform().position();
    // Keeps its own z, so the cover's depth order does not change.
    transform().SetPosition({at.x, at.y, transform().position().z});
    // A little larger than the view so that no edge shows while the view settles.
    if (auto* water = GetComponent<SpriteRenderer>()) water->size = {width * 1.04f, height * 1.04f};
    Transform* logo = transform().Find("Logo");
    auto* picture = logo ? logo->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (!picture) return;
    // A view 5 units wide gives a logo 4.2 wide and about 1.46 high; from about 10.7 units on, the
    // cap of 9 holds.
    float logoWidth = std::min(width * logoShareOfWidth, logoMostWidth);
    picture->size = {logoWidth, logoWidth / logoAspect};
    logo->localPosition = {0, height * 0.09f, 0};
    if (Transform* dots = transform().Find("Dots")) dots->localPosition = {0, -height * 0.12f, 0};
}

}  // namespace pondara
