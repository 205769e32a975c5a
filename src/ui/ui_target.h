#pragma once
// The level's target slots: an icon, the amount still to collect, and a tick once it is done.
#include "platform/object.h"

namespace pondara {

class UITarget : public Component {
public:
    void UpdateTargetAmount(int target);
};

}  // namespace pondara
