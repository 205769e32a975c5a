/*
 * Sizes a background sprite once, at Start, from the main camera's view and the screen's
 * proportions; later changes of either are not followed.
 */
#include "ui/scale_to_screen_size.h"

#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/sprite_renderer.h"

namespace pondara {

void ScaleToScreenSize::Start() {
    auto* sprite = GetComponent<SpriteRenderer>();
    if (!sprite) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    // Reset before measuring, so that an earlier scale cannot enter the bounds.
    transform().localScale = {1, 1, 1};
    Vec2 bounds = sprite->boundsSize();
    Vec2 screen = Graphics::ScreenSize();
    if (bounds.x <= 0 || bounds.y <= 0 || screen.y <= 0) return;
    float worldHeight = camera->orthographicSize * 2.2f;
    // With a half height of 5 on a 1080 × 1920 screen, the height is 11 and the width 11 / 1920 ×
    // 1080, about 6.19.
    float worldWidth = worldHeight / screen.y * screen.x;
    transform().localScale = {worldWidth / bounds.x, worldHeight / bounds.y, 1};
}

}  // namespace pondara
