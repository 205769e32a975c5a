#pragma once
namespace pondara {
// Registers the engine's components under their type names, for templates that name them
// ("SpriteRenderer", "ParticleSystem", "AutoTween", "SkeletonAnimation", "Animator", …).
void RegisterBuiltinComponents();
}  // namespace pondara
