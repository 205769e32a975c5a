// The splash scene: the game's title over deep water and a start button that leads to the
// aquarium behind the loading cover.
#include "level/draw_layers.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/text.h"
#include "scenes/scene_parts.h"
#include "scenes/scenes.h"
#include "scenes/singletons.h"
#include "services/register.h"
#include "ui/animated_button.h"
#include "ui/attention.h"
#include "ui/scene_transition.h"

namespace pondara {

void BuildSplashScene() {
    AddGameSingletons();
    AddStartServices();
    CreateMainCamera(6.4f);

    // Taller than any phone so no edge shows on long screens, carried on sideways on wide ones.
    GameObject* background = WorldPicture("Background", "Art/Backgrounds/bg_1", {9.6f, 17.0f}, Layers::Background, 0);
    auto* backdrop = background->AddComponent<ViewBackdrop>();
    backdrop->heightShare = 17.0f / 12.8f;  // the same size as before on a phone
    backdrop->widthShare = 9.6f / 17.0f;

    GameObject* canvasObject = Ui::CreateCanvas("Canvas", Layers::UI);
    Transform* canvas = &canvasObject->transform();

    Image* logo = Ui::CreateImage("Logo", canvas, "Art/UI/logo", {600, 300}, {0, -260}, {0.5f, 1.0f});
    logo->preserveAspect = true;
    // A slow bob keeps the title alive while the player looks.
    Tweens::MoveLocal(logo->gameObject(), logo->transform().localPosition + Vec3{0, 14, 0}, 1.6f)
        .SetEase(Ease::InOutSine)
        .SetLoopsFor(kAttentionSeconds);

    GameObject* start = Ui::CreateElement("StartButton", canvas, {420, 150}, {0, 300}, {0.5f, 0.0f});
    auto* startImage = start->AddComponent<Image>();
    startImage->sprite = Sprites::Load("Art/UI/button_wide_play");
    startImage->preserveAspect = true;
    auto* transition = start->AddComponent<SceneTransition>();
    transition->scene = kMainMenuScene;
    transition->duration = 1.0f;
    transition->isScenePlay = false;
    auto* button = start->AddComponent<AnimatedButton>();
    button->AddListener([ref = Ref<SceneTransition>(transition)] {
        if (SceneTransition* t = ref.get()) t->PerformTransition();
    });
    Tweens::Scale(start, {1.06f, 1.06f, 1}, 0.8f).SetEase(Ease::InOutSine).SetLoopsFor(kAttentionSeconds);

    Text* version = Ui::CreateText("Version", canvas, "v" PONDARA_VERSION, 26, {300, 40}, {0, 40}, {0.5f, 0.0f});
    version->color = Color{1, 1, 1, 0.7f};

    // The loading cover the transition shows while the next scene loads.
    CreateLoadingCover({9.6f, 17.0f});
}

}  // namespace pondara
