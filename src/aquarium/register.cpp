// The aquarium's components by name, for templates and scene data.
#include "aquarium/decorations.h"
#include "aquarium/fish_koi.h"
#include "aquarium/game_control.h"
#include "aquarium/tall_screen_fit.h"
#include "aquarium/tutorial_hoca_control.h"

namespace pondara {

void RegisterAquariumComponents() {
    ComponentRegistry::Register<GameControl>("GameControl");
    ComponentRegistry::Register<TutorialHoCaControl>("TutorialHoCaControl");
    ComponentRegistry::Register<ScaleRongReuControl>("ScaleRongReuControl");
    ComponentRegistry::Register<OcSoController>("OcSoController");
    ComponentRegistry::Register<FishKoiMovementAIRigidbody>("FishKoiMovementAIRigidbody");
    ComponentRegistry::Register<FishKoiSteering>("FishKoiSteering");
    ComponentRegistry::Register<FishKoiPointMove>("FishKoiPointMove");
    ComponentRegistry::Register<KoiSwimAnimation>("KoiSwimAnimation");
    ComponentRegistry::Register<DestroyVonNuoc>("DestroyVonNuoc");
    ComponentRegistry::Register<TriggerVonNuocControl>("TriggerVonNuocControl");
    ComponentRegistry::Register<XiaomiControlCamera>("XiaomiControlCamera");
    ComponentRegistry::Register<Win_Xiaomi>("Win_Xiaomi");
    ComponentRegistry::Register<WorldButton>("WorldButton");
}

}  // namespace pondara
