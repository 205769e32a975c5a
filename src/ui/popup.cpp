/*
 * Opens popups from templates and closes them again. The opener makes the copy, puts it under the
 * canvas and then has its Popup add the background; Close starts the animation and the fade, and a
 * coroutine destroys both objects afterwards. The background is a sibling of the popup, not its
 * child, so m_background is what ties the two together.
 */
#include "ui/popup.h"

#include <nlohmann/json.hpp>

#include "platform/animator.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/templates.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/image.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {

GameObject* PopupOpener::OpenPopup() {
    if (!popupPrefab) {
        Debug::LogError(Format("PopupOpener on %s: no popup template", gameObject()->name.c_str()));
        return nullptr;
    }
    GameObject* popup = Templates::Instantiate(popupPrefab);
    if (!popup) return nullptr;
    popup->SetActive(true);
    // The popup's own opening animation brings it to full size.
    popup->transform().localScale = {0, 0, 0};
    if (!m_canvas) m_canvas = GameObject::Find("Canvas");
    if (GameObject* canvas = m_canvas.get())
        popup->transform().SetParent(&canvas->transform(), false);
    else
        Debug::LogError("PopupOpener: no object named \"Canvas\"");
    // Has to follow SetParent: AddBackground reads the popup's sibling index to place the
    // background behind it. A copy without a Popup is still returned, but gets no background.
    if (auto* p = popup->GetComponent<Popup>())
        p->AddBackground();
    else
        Debug::LogError(Format("PopupOpener: %s has no Popup", popup->name.c_str()));
    return popup;
}

void PopupOpener::Load(const nlohmann::json& params) {
    if (params.contains("popup") && params["popup"].is_string())
        popupPrefab = Templates::Load(params["popup"].get<std::string>());
}

void Popup::AddBackground() {
    GameObject* background = GameObject::Create("PopupBackground");
    auto* image = background->AddComponent<Image>();
    image->sprite = Sprite::Solid(backgroundColor);
    // Stored before the canvas is looked up, so that closing can remove the background even when
    // no canvas was found.
    m_background = background;
    // The pixel itself carries the alpha of 0.6; the multiplier fades it in on top of that.
    image->alphaMultiplier = 0;
    image->CrossFadeAlpha(1, 0.4f);

    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) {
        Debug::LogError("Popup: no object named \"Canvas\" for the background");
        return;
    }
    background->transform().SetParent(&canvas->transform(), false);
    background->transform().localScale = {1, 1, 1};
    background->transform().localPosition = {};
    // Stretched over the canvas, it covers the whole screen at every aspect.
    RectTransform::Of(background)->Stretch();
    // Taking the popup's own index moves the popup one place up: with the popup at 4, the
    // background lands on 4 and the popup on 5, drawn just above it. This needs both under the
    // same parent.
    background->transform().SetSiblingIndex(transform().GetSiblingIndex());
}

void Popup::Close() {
    // From any other state the closing animation is skipped, but the popup is removed all the
    // same.
    if (auto* animator = GetComponent<Animator>(); animator && animator->IsInState("Open")) animator->Play("Close");
    RemoveBackground();
    StartCoroutine(RunPopupDestroy());
}

void Popup::RemoveBackground() {
    if (GameObject* background = m_background.get())
        if (auto* image = background->GetComponent<Image>()) image->CrossFadeAlpha(0, 0.2f);
}

Routine Popup::RunPopupDestroy() {
    // Must outlast the background's fade of 0.2 s; a longer closing animation would be cut off
    // here.
    co_await Wait(0.5);
    if (GameObject* background = m_background.get()) Object::Destroy(background);
    Object::Destroy(gameObject());
}

void Popup::Load(const nlohmann::json& params) {
    // The current colour is passed as the fallback for a missing entry.
    backgroundColor = JsonColor(params.value("backgroundColor", nlohmann::json()), backgroundColor);
}

}  // namespace pondara
