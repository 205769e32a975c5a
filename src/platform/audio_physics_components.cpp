/*
 * Binds template type names to the audio and physics component classes in one call, which has to
 * run before templates naming those types are loaded.
 */
#include "platform/audio_physics_components.h"

#include "platform/audio.h"
#include "platform/physics2d.h"

namespace pondara {

void RegisterAudioPhysicsComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<Physics2DRaycaster>("Physics2DRaycaster");
}

}  // namespace pondara
