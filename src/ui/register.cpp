/*
 * Puts the interface's component types into the registry under string names, then starts the parts
 * that register themselves elsewhere. The level interface follows the components, then the "hud"
 * dump section, the board bindings and the touch command. Nothing is created or shown here; the
 * calls just leave names and hooks for later use.
 */
#include "ui/register.h"

#include "platform/object.h"
#include "platform/script_commands.h"
#include "ui/animated_button.h"
#include "ui/audio_manager.h"
#include "ui/background_music.h"
#include "ui/board_bindings.h"
#include "ui/level_interface.h"
#include "ui/music_button.h"
#include "ui/popup.h"
#include "ui/reload_scene_on_key_down.h"
#include "ui/scale_to_screen_size.h"
#include "ui/scene_transition.h"
#include "ui/sound_button.h"
#include "ui/sprite_swapper.h"
#include "ui/touch_command.h"
#include "ui/ui_scroll_markers.h"
#include "ui/ui_top.h"

namespace pondara {

void RegisterUi() {
    // The string is the registered key, so renaming a class leaves its key unchanged, while
    // editing the string breaks data that still uses the old one.
    ComponentRegistry::Register<AudioManager>("AudioManager");
    ComponentRegistry::Register<BackgroundMusic>("BackgroundMusic");
    ComponentRegistry::Register<MusicButton>("MusicButton");
    ComponentRegistry::Register<SoundButton>("SoundButton");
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
    RegisterLevelInterface();
    // --dump-state gains "hud": what the top bar and the target slots show.
    StateDump::Register("hud", [] { return DumpLevelHud(); });
    // The "hud" lambda above runs when a dump asks for it, so its values are those of that moment
    // and not of start-up.
    InstallBoardBindings();
    RegisterTouchCommand();
}

}  // namespace pondara
