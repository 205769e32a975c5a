#pragma once
// Popups: copies of a template put under the interface canvas over a darkened background that
// fades in; closing plays the popup's "Close" animation, fades the background out and removes
// both 0.5 s later. An open popup is found by its template's name followed by "(Clone)".
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class Prefab;

class PopupOpener : public Component {
public:
    const Prefab* popupPrefab = nullptr;  // the popup template
    Ref<GameObject> m_canvas;             // where popups go; the object named "Canvas" when unset

    // Creates the popup under the canvas with its background; returns it (null when the
    // template is missing).
    virtual GameObject* OpenPopup();

    // {"popup": "Prefabs/UI/LosePopup"}
    void Load(const nlohmann::json& params) override;
};

class Popup : public Component {
public:
    Color backgroundColor{10 / 255.f, 10 / 255.f, 10 / 255.f, 0.6f};
    Ref<GameObject> m_background;

    void Open() { AddBackground(); }
    void AddBackground();
    void Close();
    void RemoveBackground();
    Routine RunPopupDestroy();

    // {"backgroundColor": [r, g, b, a]}
    void Load(const nlohmann::json& params) override;
};

}  // namespace pondara
