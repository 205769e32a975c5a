/*
 * Registers the aquarium's component types under string names and hands over a function that
 * describes the running scene as JSON. The function is passed, not called, so the scene is read
 * when a dump is asked for.
 */
#include "aquarium/register.h"

#include <nlohmann/json.hpp>

#include "aquarium/decorations.h"
#include "aquarium/fish_koi.h"
#include "aquarium/game_control.h"
#include "aquarium/tall_screen_fit.h"
#include "aquarium/tutorial_hoca_control.h"
#include "platform/object.h"
#include "platform/script_commands.h"

namespace pondara {

namespace {
nlohmann::json DumpAquarium() {
    auto* control = GameObject::FindObjectOfType<TutorialHoCaControl>(true);
    // The tutorial controller stands for the aquarium scene: without it the dump is JSON null, not
    // an object with empty lists.
    if (!control) return nullptr;
    nlohmann::json out;
    out["tutorialStep"] = control->tutorialStep();
    // Made an array at once, so a tank without fish gives [] where a default json value would give
    // null.
    nlohmann::json fish = nlohmann::json::array();
    for (auto* f : GameObject::FindObjectsOfType<FishKoiPointMove>()) {
        Vec3 p = f->transform().position();
        fish.push_back({{"name", f->gameObject()->name},
                        {"position", {p.x, p.y}},
                        {"rotation", f->transform().rotation()},
                        {"called", f->IsClick},
                        {"target", {f->newTarget.x, f->newTarget.y}}});
    }
    out["fish"] = fish;
    int fountains = 0;
    // A fountain already marked for destruction can still be found, so it adds 0: three found with
    // one pending give 2.
    for (auto* d : GameObject::FindObjectsOfType<DestroyVonNuoc>()) fountains += d->isDestroyPending() ? 0 : 1;
    out["fountains"] = fountains;
    nlohmann::json decorations = nlohmann::json::array();
    // Searches by the shared base class, so shells and seaweed go into one list.
    for (auto* d : GameObject::FindObjectsOfType<DraggableDecoration>()) {
        Vec3 p = d->transform().position();
        decorations.push_back({{"name", d->gameObject()->name}, {"position", {p.x, p.y}}});
    }
    out["decorations"] = decorations;
    return out;
}
}  // namespace

void RegisterAquarium() {
    // The string is separate from the type, so renaming a class does not change the name it is
    // registered under.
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
    StateDump::Register("aquarium", DumpAquarium);
}

}  // namespace pondara
