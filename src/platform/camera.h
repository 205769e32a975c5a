#pragma once
// The main camera: orthographic, centred on its object's position. orthographicSize is half the
// visible world height; the width follows the screen's aspect.
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class Camera : public Component {
public:
    float orthographicSize = 6.4f;
    Color backgroundColor = Color::Rgb(20, 60, 110);

    static Camera* main();                         // the first active camera, or null
    Vec3 ScreenToWorldPoint(Vec2 screenPx) const;  // top-left origin pixels → world
    Vec2 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const;  // screen pixels per world unit
    float worldWidth() const;
    float worldHeight() const { return orthographicSize * 2; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace pondara
