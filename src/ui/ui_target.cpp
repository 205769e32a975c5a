#include "ui/ui_target.h"

namespace pondara {

void UITarget::UpdateTargetAmount(int target) {}

}  // namespace pondara
