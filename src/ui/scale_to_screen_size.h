#pragma once
// Stretches a background sprite over the screen, a little taller than the view (2.2 × the
// camera's half height) so that its top and bottom edges never show.
#include "platform/object.h"

namespace pondara {

class ScaleToScreenSize : public Component {
public:
    void Start() override;
};

}  // namespace pondara
