// Owned by the drawing code; the UI and audio/physics code each add one registration call below.
#include "platform/builtin_components.h"

#include "platform/audio_physics_components.h"
#include "platform/auto_tween.h"
#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/widgets/ui_components.h"

namespace pondara {

void RegisterBuiltinComponents() {
    // Drawing: SpriteRenderer, ParticleSystem, AutoTween, SkeletonAnimation.
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<AutoTween>("AutoTween");
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    Graphics::Install();
    Effects::Install();

    // ---- UI: the UI code adds its registrations here (e.g. RegisterUiComponents(): "Animator", …).
    RegisterUiComponents();

    // ---- Audio and physics: AudioSource, Rigidbody2D, Circle/BoxCollider2D, Physics2DRaycaster.
    RegisterAudioPhysicsComponents();
}

}  // namespace pondara
