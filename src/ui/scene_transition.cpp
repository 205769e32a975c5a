/*
 * Runs a scene change as a coroutine on an object that outlives the scene it leaves. LoadLevel
 * creates that object, Awake gives it a persistent canvas, and RunFade does the waiting, the
 * loading and the clean-up. A SceneTransition component merely holds the parameters and passes
 * them to LoadLevel.
 */
#include "ui/scene_transition.h"

#include <nlohmann/json.hpp>

#include "level/draw_layers.h"
#include "platform/engine_context.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {

void SceneTransition::PerformTransition() { Transition::LoadLevel(scene, duration, isScenePlay); }

void SceneTransition::Load(const nlohmann::json& params) {
    scene = params.value("scene", scene);
    duration = params.value("duration", duration);
    isScenePlay = params.value("isScenePlay", isScenePlay);
}

void Transition::Awake() {
    GameObject* canvas = GameObject::Create("TransitionCanvas");
    RectTransform::Of(canvas);
    auto* c = canvas->AddComponent<Canvas>();
    c->sortingLayer = Layers::UILayer;
    c->sortingOrder = 0;
    // The canvas has to survive the load, because the coroutine's object hangs under it and still
    // has the second half to wait.
    Object::DontDestroyOnLoad(canvas);
    m_canvas = canvas;
    ownCanvas_ = canvas;
}

void Transition::LoadLevel(const std::string& level, float duration, bool isScenePlay) {
    GameObject* go = GameObject::Create("Transition");
    auto* transition = go->AddComponent<Transition>();
    transition->StartFade(level, duration, isScenePlay);
    // Relies on Awake having already put this transition's own canvas into m_canvas. Without the
    // new parent the object would stay in the old scene and go away with it, ending the routine
    // halfway.
    if (GameObject* canvas = m_canvas.get()) {
        go->transform().SetParent(&canvas->transform(), false);
        go->transform().SetAsLastSibling();
    }
}

void Transition::StartFade(const std::string& level, float duration, bool isScenePlay) {
    StartCoroutine(RunFade(level, duration, isScenePlay));
}

// Handles three kinds of cover: one with its own canvas, a world sprite, or a plain interface
// graphic. Without a tagged object it does nothing, and the scene changes uncovered.
void ShowSplashCover() {
    GameObject* splash = GameObject::FindWithTagIncludingInactive("Splash");
    if (!splash) return;
    splash->SetActive(true);
    if (auto* canvas = splash->GetComponent<Canvas>()) {
        // Sorting of its own lets a nested canvas leave its parent's layer.
        canvas->overrideSorting = true;
        canvas->sortingLayer = Layers::UILayer;
    } else if (auto* sprite = splash->GetComponent<SpriteRenderer>()) {
        sprite->sortingLayer = Layers::UILayer;
    } else if (splash->GetComponent<Graphic>()) {
        // An interface image draws in its canvas's layer: give it a canvas of its own on top.
        auto* canvas = splash->AddComponent<Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingLayer = Layers::UILayer;
    }
}

// `level` is taken by value because the coroutine outlives the caller's string. With `isScenePlay`
// set, no cover is shown but the timing stays the same.
Routine Transition::RunFade(std::string level, float duration, bool isScenePlay) {
    if (!isScenePlay) ShowSplashCover();
    float half = duration * 0.5f;
    float elapsed = 0;
    // Time is added after each frame, so the wait ends on the first frame at or past the half: a
    // duration of 1 waits at least 0.5 s on each side of the load.
    while (elapsed < half) {
        co_await EndOfFrame();
        elapsed += Time::deltaTime();
    }
    // Even a duration of 0 lets one frame end before the load.
    co_await EndOfFrame();
    SceneManager::LoadScene(level);
    elapsed = 0;
    while (elapsed < half) {
        co_await EndOfFrame();
        elapsed += Time::deltaTime();
    }
    co_await EndOfFrame();
    // Destroying the canvas also removes this transition, its child, so nothing may follow this
    // step.
    if (GameObject* canvas = ownCanvas_.get()) Object::Destroy(canvas);
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(Transition::m_canvas);
}  // namespace

}  // namespace pondara
