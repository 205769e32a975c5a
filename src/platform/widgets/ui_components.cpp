/*
 * Connects the interface layer to the engine: components become creatable by name, and per-frame
 * work is hooked into the frame start and into rendering. RegisterUiComponents does both, since it
 * ends by calling InstallUi.
 */
#include "platform/widgets/ui_components.h"

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/widgets/button.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_rect.h"
#include "platform/widgets/text.h"

namespace pondara {

void InstallUi() {
    static bool installed = false;
    if (installed) return;
    // The flag lives as long as the process, so later calls add no second set of hooks, which
    // would process input and submit every canvas twice per frame.
    installed = true;
    Engine::AddSystem(EnginePhase::FrameStart, [] {
        // Both calls share one system to fix their order: pointer events are worked out from input
        // already applied for this frame.
        Input::BeginFrame();
        EventSystem::Process();
    });
    Graphics::AddRenderHook([] { UiCanvas::SubmitAll(); });
}

void RegisterUiComponents() {
    // A template may name the RectTransform after a graphic has already added one.
    ComponentRegistry::Register("RectTransform", [](GameObject& go) -> Component* { return RectTransform::Of(&go); });
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<LayoutGroup>("LayoutGroup");
    ComponentRegistry::Register<Animator>("Animator");
    InstallUi();
}

}  // namespace pondara
