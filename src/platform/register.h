#pragma once
// The engine's start-up for a game: Engine::Init() and the engine's component types by name, for
// templates and scene data.
namespace pondara {

// Engine::Init(), then registers "SpriteRenderer", "Camera", "ParticleSystem", "AutoTween",
// "SkeletonAnimation", the widgets ("Canvas", "RectTransform", "Image", "Text", "Button",
// "Toggle", "ScrollRect", "CanvasGroup", "RectMask2D", "LayoutGroup", "Animator"), "AudioSource",
// "Rigidbody2D", "CircleCollider2D", "BoxCollider2D" and "Physics2DRaycaster". Safe to call
// more than once.
void RegisterPlatform();

}  // namespace pondara
