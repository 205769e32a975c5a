#pragma once
// Seaweed and shells the player drags about the tank. Each remembers where it was dropped under
// "SAVEPOSITION_HOCA"; seaweed also breathes, shakes when a fish swims through, and has a small
// panel that sets how far it shrinks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/event_system.h"
#include "platform/object.h"

namespace pondara {

class Camera;

// Drag behaviour shared by both kinds of decoration.
class DraggableDecoration : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<Camera> mainCamera;
    float zAxis = 0;
    Vec3 clickOffset{};

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    // Steps 1 of the start (camera, z) and 3 (the saved position).
    void TakeCameraAndZ();
    void RestoreSavedPosition();

private:
    Vec3 PointerWorld(Vec2 screenPx) const;
};

class OcSoController : public DraggableDecoration {
public:
    void Start() override;
};

class ScaleRongReuControl : public DraggableDecoration, public IPointerClickHandler {
public:
    static inline const char* kTag = "ItemRongReu";

    float ValueMaxScale = 2.f;
    float ValueScaleCurrent = 20.f;
    Vec3 newScale{};
    float speed = 2.f;
    bool IsRungRongReu = false;
    Ref<GameObject> PanelControlRong;
    Ref<GameObject> ZoomInBtn, ZoomOutBtn, CloseBtn;
    float ValueZoomInZoomOut = 5.f;
    float ValueCurrentOnStart = 10.f;
    bool isZoomIn = false;
    // The shake when a fish swims through: rotation strength per axis (only z turns a flat item).
    Vec3 shakeAmount{0, 0.3f, 1};
    float shakeDuration = 0.5f;

    void Start() override;
    void Update() override;
    // A tap that is not a drag opens or closes the item's panel.
    void OnPointerClick(PointerEventData& data) override;
    void buttonCallBack(GameObject* button);
    // Puts a physics raycaster on the main camera unless the scene has one already.
    void addPhysics2DRaycaster();
    void Load(const nlohmann::json& params) override;

private:
    uint64_t shakeTween_ = 0;
};

// A pressable picture in the world (the seaweed panel's buttons): a tap calls `onClick`.
class WorldButton : public Component, public IPointerClickHandler {
public:
    std::vector<std::function<void()>> onClick;
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace pondara
