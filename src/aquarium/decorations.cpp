/*
 * Turns pointer events into new positions for decorations and stores them by object name in one
 * PlayerPrefs string that all decorations share. A start takes the camera and z before it applies
 * the saved position, so drags hold the scene's depth whatever z was saved. Seaweed also swings
 * its scale between two ends: newScale, fixed at the start, and ValueScaleCurrent, which the zoom
 * buttons can move.
 */
#include "aquarium/decorations.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "aquarium/constant_data.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/player_prefs.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace pondara {

// ---- dragging

void DraggableDecoration::TakeCameraAndZ() {
    mainCamera = Ref<Camera>(Camera::main());
    zAxis = transform().position().z;
}

Vec3 DraggableDecoration::PointerWorld(Vec2 screenPx) const {
    // If there is no camera for a whole drag, the pointer reads as the origin each time and the
    // item stays where it was.
    Camera* camera = mainCamera ? mainCamera.get() : Camera::main();
    return camera ? camera->ScreenToWorldPoint(screenPx) : Vec3{};
}

void DraggableDecoration::RestoreSavedPosition() {
    std::string value = PlayerPrefs::GetString(ConstantData::SAVEPOSITION_HOCA, "");
    std::string problem;
    auto saved = FindSavedPosition(value, gameObject()->name, &problem);
    if (!problem.empty()) Debug::LogError("Aquarium: " + problem);
    if (saved) transform().SetPosition(*saved);
}

void DraggableDecoration::OnBeginDrag(PointerEventData& data) {
    Vec3 p = PointerWorld(data.position);
    p.z = zAxis;
    // The offset keeps the item from jumping to the pointer: an item at x 2 gripped at 2.5 gets
    // -0.5, so a pointer at 4 puts it at 3.5.
    clickOffset = transform().position() - p;
}

void DraggableDecoration::OnDrag(PointerEventData& data) {
    Vec3 w = PointerWorld(data.position);
    transform().SetPosition({w.x + clickOffset.x, w.y + clickOffset.y, zAxis});
}

void DraggableDecoration::OnEndDrag(PointerEventData& data) {
    Vec3 w = PointerWorld(data.position);
    const std::string& name = gameObject()->name;
    std::string entry = MakePositionEntry(name, {w.x + clickOffset.x, w.y + clickOffset.y, zAxis});
    // Read again at the drop, so entries that other decorations have saved in the meantime are
    // kept.
    std::string value = PlayerPrefs::GetString(ConstantData::SAVEPOSITION_HOCA, "");
    PlayerPrefs::SetString(ConstantData::SAVEPOSITION_HOCA, StorePositionEntry(value, name, entry));
}

// ---- shells

void OcSoController::Start() {
    TakeCameraAndZ();
    RestoreSavedPosition();
}

// ---- seaweed

void ScaleRongReuControl::Load(const nlohmann::json& p) {
    // An absent key leaves the value as it is. Start works newScale out from ValueMaxScale, so a
    // later load does not move that end of the swing.
    ValueMaxScale = p.value("ValueMaxScale", ValueMaxScale);
    ValueScaleCurrent = p.value("ValueScaleCurrent", ValueScaleCurrent);
    speed = p.value("speed", speed);
    ValueZoomInZoomOut = p.value("ValueZoomInZoomOut", ValueZoomInZoomOut);
    if (p.contains("shakeAmount")) shakeAmount = JsonVec3(p["shakeAmount"], shakeAmount);
}

void ScaleRongReuControl::addPhysics2DRaycaster() {
    if (GameObject::FindObjectOfType<Physics2DRaycaster>(true)) return;
    Camera* camera = Camera::main();
    if (!camera) {
        Debug::LogError("Aquarium: no main camera to carry the physics raycaster");
        return;
    }
    camera->gameObject()->AddComponent<Physics2DRaycaster>();
}

void ScaleRongReuControl::Start() {
    addPhysics2DRaycaster();
    TakeCameraAndZ();
    ValueCurrentOnStart = transform().localScale.x;
    Transform& t = transform();
    if (t.childCount() > 0) {
        Transform* panel = t.GetChild(0);
        PanelControlRong = Ref<GameObject>(panel->gameObject());
        // Children 0, 1 and 2 are taken as zoom in, zoom out and close; a panel with fewer leaves
        // the later Refs unset.
        Ref<GameObject>* buttons[] = {&ZoomInBtn, &ZoomOutBtn, &CloseBtn};
        for (int i = 0; i < 3 && i < panel->childCount(); ++i) {
            GameObject* button = panel->GetChild(i)->gameObject();
            *buttons[i] = Ref<GameObject>(button);
            auto* press = button->GetComponent<WorldButton>();
            if (!press) press = button->AddComponent<WorldButton>();
            Ref<ScaleRongReuControl> self(this);
            Ref<GameObject> which(button);
            press->onClick.push_back([self, which] {
                if (self && which) self->buttonCallBack(which.get());
            });
        }
    }
    newScale = t.localScale + Vec3{ValueMaxScale, ValueMaxScale, 0};
    RestoreSavedPosition();
}

void ScaleRongReuControl::Update() {
    Vec3 target = isZoomIn ? Vec3{ValueScaleCurrent, ValueScaleCurrent, 1} : newScale;
    Vec3& scale = transform().localScale;
    if (IsRungRongReu) {
        // One shake at a time: a new one started mid-shake would take the shaken angle as its rest.
        if (!Tweens::IsActive(shakeTween_)) {
            Tween& shake = Tweens::ShakeRotation(gameObject(), shakeDuration, shakeAmount.z);
            shake.SetId("HintAnimation").SetEase(Ease::InOutBack);
            shakeTween_ = shake.uid();
        }
    } else {
        // Moves in a straight line over all axes together: from 10 to 12 in x and y the distance
        // is 2.83, so a step of 0.04 adds about 0.028 to each. The last step lands on the target
        // instead of passing it.
        Vec3 d = target - scale;
        float distance = d.magnitude();
        float step = speed * Time::deltaTime();
        scale = distance <= step || distance == 0 ? target : scale + d * (step / distance);
    }
    // Float steps need not land on the target's bit pattern, so "equal" allows a few units in
    // the last place — far below one frame's step, which must not end a swing early.
    if (std::fabs(scale.x - target.x) <= 1e-6f * std::max(1.f, std::fabs(target.x))) isZoomIn = !isZoomIn;
}

void ScaleRongReuControl::OnPointerClick(PointerEventData&) {
    if (PanelControlRong) PanelControlRong->SetActive(!PanelControlRong->activeSelf());
}

void ScaleRongReuControl::buttonCallBack(GameObject* button) {
    // An unset button Ref gives null, which a null argument would match.
    if (!button) return;
    if (button == ZoomInBtn.get()) {
        if (ValueScaleCurrent <= ValueCurrentOnStart + ValueMaxScale - ValueZoomInZoomOut)
            ValueScaleCurrent += ValueZoomInZoomOut;
    } else if (button == ZoomOutBtn.get()) {
        // Tested before subtracting, so the result stays at 10 or more: with a step of 5, 20 goes
        // to 15, then to 10, and stops there.
        if (ValueScaleCurrent >= ValueZoomInZoomOut + 10) ValueScaleCurrent -= ValueZoomInZoomOut;
    } else if (button == CloseBtn.get()) {
        if (PanelControlRong) PanelControlRong->SetActive(false);
    }
}

// ---- the panel's buttons

void WorldButton::OnPointerClick(PointerEventData&) {
    auto calls = onClick;  // a handler may change the list
    // Calling an empty std::function would throw std::bad_function_call.
    for (auto& call : calls)
        if (call) call();
}

}  // namespace pondara
