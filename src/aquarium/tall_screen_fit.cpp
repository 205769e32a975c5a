/*
 * Sorts screens into aspect bands and applies a fixed camera size or panel scale for each band.
 * Both components measure the screen once, in Awake or Start, and leave the scene's value alone
 * below 1.8.
 */
#include "aquarium/tall_screen_fit.h"

namespace pondara::TallScreen {

float Aspect(Vec2 screenPixels) {
    // A zero width yields 0, below both bands, so nothing is changed.
    if (screenPixels.x <= 0) return 0;
    return static_cast<float>(screenPixels.y) / static_cast<float>(screenPixels.x);
}

std::optional<float> CameraSize(float aspect) {
    // 1920 by 1080 is about 1.78 and gets nothing; exactly 2.0 still belongs here.
    if (aspect >= 1.8f && aspect <= 2.0f) return 8.95f;
    if (aspect > 2.0f) return 9.8f;
    return std::nullopt;
}

std::optional<float> PanelScale(float aspect) {
    if (aspect >= 1.8f && aspect <= 2.0f) return 75.f;
    if (aspect > 2.0f) return 88.01372f;
    return std::nullopt;
}

const char* PanelLogLine(float aspect) {
    if (aspect >= 1.8f && aspect <= 2.0f) return "Xiaomi mobile";
    if (aspect > 2.0f) return "Oppo mobile";
    return nullptr;
}

}  // namespace pondara::TallScreen

#include "aquarium/constant_data.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/log.h"

namespace pondara {

void XiaomiControlCamera::Awake() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) camera = Camera::main();
    _camera = Ref<Camera>(camera);
    if (!camera) return;
    orthographicSize = camera->orthographicSize;
    float r = TallScreen::Aspect(Graphics::ScreenSize());
    Debug::Log("unitsPerPixel" + FormatFloat(r));
    if (auto size = TallScreen::CameraSize(r)) camera->orthographicSize = *size;
}

void Win_Xiaomi::Start() {
    float r = TallScreen::Aspect(Graphics::ScreenSize());
    auto scale = TallScreen::PanelScale(r);
    if (!scale) return;
    transform().localScale = {*scale, *scale, *scale};
    // The line is non-null because PanelScale uses the same bands; change them together.
    Debug::Log(TallScreen::PanelLogLine(r));
}

}  // namespace pondara
