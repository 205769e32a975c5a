/*
 * Starts the engine and ties each component name used in templates and scene data to the code that
 * provides that component.
 */
#include "platform/register.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/auto_tween.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics2d.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite_renderer.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"

namespace pondara {

void RegisterPlatform() {
    Engine::Init();

    // The string is what the data refers to, so renaming a class must leave its string as it is,
    // or existing templates and scenes no longer find it. Name and type are paired by hand: a
    // string beside the wrong component type can still compile.
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<AutoTween>("AutoTween");
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");

    // A template may name the RectTransform after a graphic has already added one.
    ComponentRegistry::Register("RectTransform", [](GameObject& go) -> Component* { return RectTransform::Of(&go); });
    // From here on the type alone is given again; RectTransform is the one entry with a function
    // of its own, so it must not be folded into this form.
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<LayoutGroup>("LayoutGroup");
    ComponentRegistry::Register<Animator>("Animator");

    // A new component that data should create by name needs its own entry in this function;
    // defining the class does not add one.
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<Physics2DRaycaster>("Physics2DRaycaster");
}

}  // namespace pondara
