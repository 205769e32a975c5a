#pragma once
// Fits the loading cover to whatever the camera shows when it appears: the water fills the view
// and the logo (a child sprite) spans most of the view's width, whole on any screen shape.
#include "platform/object.h"

namespace pondara {

class LoadingCoverFit : public Component {
public:
    float logoShareOfWidth = 0.84f;  // of the visible width
    float logoMostWidth = 9.f;       // world units, on wide screens
    float logoAspect = 980.f / 340.f;

    void OnEnable() override;
};

}  // namespace pondara
