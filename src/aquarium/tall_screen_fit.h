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

#include "platform/object.h"

namespace pondara {

class Camera;

// Widens the main camera's view on tall screens, once, when it is created.
class XiaomiControlCamera : public Component {
public:
    Ref<Camera> _camera;
    float orthographicSize = 0;  // the view size before any change
    void Awake() override;
};

// Scales up the panel it sits on for tall screens, when it starts.
class Win_Xiaomi : public Component {
public:
    void Start() override;
};

}  // namespace pondara
