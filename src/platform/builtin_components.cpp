// Owned by the drawing code; the UI and audio/physics code each add one registration call below.
#include "platform/builtin_components.h"

namespace pondara {

void RegisterBuiltinComponents() {
    // Drawing: SpriteRenderer, ParticleSystem, AutoTween, SkeletonAnimation.
    // UI: RegisterUiComponents();
    // Audio and physics: RegisterAudioPhysicsComponents();
}

}  // namespace pondara
