// Scenes whose subsystems have not landed yet: a titled background so a transition has somewhere
// to go. Each builder moves to its own file when its scene is built for real.
#include "scenes/scenes.h"

#include "platform/object.h"

namespace pondara {

void BuildMapScene() { GameObject::Create("MapScene"); }

}  // namespace pondara
