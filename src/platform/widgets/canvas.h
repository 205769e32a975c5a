#pragma once
// Interface canvases. A root canvas (one with no canvas above it) sits in the world in front of
// the main camera and is scaled so that its reference resolution fits the screen; everything
// under it is laid out in canvas units by RectTransforms and drawn in the canvas's sorting layer,
// in hierarchy order.
#include <vector>

#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/object.h"

namespace pondara {

class Graphic;
class RectTransform;

// How a root canvas turns the screen into canvas units.
enum class CanvasMatch {
    Width,   // the reference width always fits; the height follows the screen's aspect
    Height,  // the reference height always fits
    Expand,  // the whole reference rectangle fits; the longer side gets the extra room
};

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    Vec2 referenceResolution{720, 1280};
    CanvasMatch match = CanvasMatch::Expand;
    SortingLayer sortingLayer = SortingLayers::Default();
    int sortingOrder = 0;
    // A canvas under another canvas draws its part of the tree with its own sorting when set.
    bool overrideSorting = false;

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The root canvas's size in canvas units and its pixels per canvas unit, as last fitted.
    Vec2 size() const;
    float scaleFactor() const { return scaleFactor_; }

    // Places a root canvas in front of the camera for the current screen, and lays out its tree
    // when anything in it changed since the last time (or the screen did).
    void Fit();
    // The next Fit lays the tree out again (RectTransform setters and tree changes call this).
    void MarkLayoutDirty() { layoutDirty_ = true; }
    bool layoutDirty() const { return layoutDirty_; }
    // How often this canvas has laid out its tree (for tests and benchmarks).
    int layoutPasses() const { return layoutPasses_; }
    // Canvas units per pixel and the size a root canvas takes for a screen.
    static float ScaleFactorFor(Vec2 screenPx, Vec2 reference, CanvasMatch match);

    void Awake() override;
    void LateUpdate() override { Fit(); }
    // Template data: {"referenceResolution", "match": "width"|"height"|"expand", "layer", "order",
    // "overrideSorting"}.
    void Load(const nlohmann::json& params) override;

    // Every active root canvas refits (before hit tests and drawing).
    static void FitAll();
    // Active root canvases, persistent scene first, each in hierarchy order. The list is kept
    // (not copied): it holds until the next call.
    static const std::vector<Canvas*>& RootCanvases();

private:
    // `ownRect`: whether `go` has a rectangle; `deepHolder` is set when an object without one holds
    // another without one.
    static void LayoutTree(GameObject& go, const Rect& rect, bool ownRect, bool& deepHolder);
    float scaleFactor_ = 1;
    bool layoutDirty_ = true;
    bool deepHolders_ = false;
    int layoutPasses_ = 0;
};

// Fades a group of interface elements, and lets a group refuse presses.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Load(const nlohmann::json& params) override;
};

// Clips the elements under it to its own rectangle (a scroll view's viewport).
class RectMask2D : public Component {
public:
    void Awake() override;
};

// One drawable element as the canvas pass sees it: where it sorts and what encloses it.
struct UiDrawEntry {
    Graphic* graphic = nullptr;
    SortingLayer layer = SortingLayers::Default();
    int order = 0;
    float alpha = 1;             // product of the groups above it
    bool blocksRaycasts = true;  // no group above refuses presses
    bool interactable = true;
    bool clip = false;
    Rect clipRect;  // pixels
};

namespace UiCanvas {
// Active, enabled graphics of every canvas, back to front (sorting layer, order, hierarchy).
std::vector<UiDrawEntry> CollectDrawList(const Graphics::WorldView& view);
// Of them, those a press can land on (raycast targets under no group that lets presses through),
// in the same order. The list is kept: it holds until the next call.
const std::vector<UiDrawEntry>& CollectHitTargets(const Graphics::WorldView& view);
// Fits the canvases and submits every graphic (the drawing hook).
void SubmitAll();
}  // namespace UiCanvas

}  // namespace pondara
