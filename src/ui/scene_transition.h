#pragma once
// Scene changes behind a loading cover. Transition::LoadLevel makes a "Transition" object under a
// "TransitionCanvas" that survives the change; the routine shows the leaving scene's "Splash"
// cover, waits half the duration frame by frame, loads the scene, waits the other half and
// removes its canvas.
#include <string>

#include "platform/object.h"
#include "platform/routine.h"

namespace pondara {

class SceneTransition : public Component {
public:
    std::string scene = "<Insert scene name>";
    float duration = 1.0f;
    bool isScenePlay = false;

    void PerformTransition();
    // {"scene", "duration", "isScenePlay"}
    void Load(const nlohmann::json& params) override;
};

class Transition : public Component {
public:
    // The newest transition canvas (a second transition started while one runs replaces it).
    static inline Ref<GameObject> m_canvas;
    Ref<GameObject> m_overlay;  // kept for the scene data's sake; nothing uses it

    static void LoadLevel(const std::string& level, float duration, bool isScenePlay);
    void StartFade(const std::string& level, float duration, bool isScenePlay);
    Routine RunFade(std::string level, float duration, bool isScenePlay);

    void Awake() override;

private:
    // The canvas this transition made: it removes that one, even when a newer one is in m_canvas.
    Ref<GameObject> ownCanvas_;
};

// Activates the cover of the scene being left (the first object tagged "Splash", active or not)
// and puts it in front of everything.
void ShowSplashCover();

}  // namespace pondara
