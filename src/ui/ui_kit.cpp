/*
 * Fills the component registry with interface classes, each under a string equal to its class
 * name.
 */
#include "ui/ui_kit.h"

#include "platform/object.h"
#include "ui/animated_button.h"
#include "ui/popup.h"
#include "ui/reload_scene_on_key_down.h"
#include "ui/scale_to_screen_size.h"
#include "ui/scene_transition.h"
#include "ui/sprite_swapper.h"
#include "ui/ui_scroll_markers.h"

namespace pondara {

// The strings are the lookup keys. Renaming a class does not change its key, so the two must be
// edited together, along with any data that names the component.
void RegisterUiKitComponents() {
    ComponentRegistry::Register<PopupOpener>("PopupOpener");
    ComponentRegistry::Register<Popup>("Popup");
    ComponentRegistry::Register<SceneTransition>("SceneTransition");
    ComponentRegistry::Register<Transition>("Transition");
    ComponentRegistry::Register<AnimatedButton>("AnimatedButton");
    ComponentRegistry::Register<SpriteSwapper>("SpriteSwapper");
    ComponentRegistry::Register<ScaleToScreenSize>("ScaleToScreenSize");
    ComponentRegistry::Register<ReloadSceneOnKeyDown>("ReloadSceneOnKeyDown");
    ComponentRegistry::Register<UIScrollContent>("UIScrollContent");
    ComponentRegistry::Register<UIScrollViewport>("UIScrollViewport");
}

}  // namespace pondara
