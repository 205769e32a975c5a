#pragma once
// How far tall phones widen the view: the scenes are laid out for up to about 16:9.
#include <optional>

#include "platform/math.h"

namespace pondara::TallScreen {

// Height over width in pixels, as the single-precision number the thresholds compare.
float Aspect(Vec2 screenPixels);
// The camera's half-height for this aspect, or nothing to keep the scene's own.
std::optional<float> CameraSize(float aspect);
// The panel's uniform scale for this aspect, or nothing to keep the scene's own.
std::optional<float> PanelScale(float aspect);
// The log line of a panel fitted to this aspect ("Xiaomi mobile", "Oppo mobile"), or null.
const char* PanelLogLine(float aspect);

}  // namespace pondara::TallScreen
