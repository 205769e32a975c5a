#pragma once
namespace pondara {
// Registers "AudioSource", "Rigidbody2D", "CircleCollider2D" and "BoxCollider2D" and
// "Physics2DRaycaster" for templates.
void RegisterAudioPhysicsComponents();
}  // namespace pondara
