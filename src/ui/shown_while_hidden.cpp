/*
 * Switches the object's graphics off while a listed object is active in the scene, checking again
 * in every LateUpdate.
 */
#include "ui/shown_while_hidden.h"

#include "platform/widgets/graphic.h"

namespace pondara {

void ShownWhileHidden::Apply() {
    bool show = true;
    // A reference to a destroyed object counts as hidden.
    for (const auto& ref : others)
        if (GameObject* go = ref.get(); go && go->activeInHierarchy()) show = false;
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>())
        if (g->enabled() != show) g->SetEnabled(show);
}

}  // namespace pondara
