#include "platform/widgets/canvas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/templates.h"
#include "platform/widgets/graphic.h"
#include "platform/widgets/layout.h"
#include "platform/widgets/rect_transform.h"

namespace pondara {

namespace {

// The screen rectangle (axis-aligned bounds) of an element.
Rect ScreenBounds(const RectTransform& rt, const Graphics::WorldView& view) {
    Vec3 corners[4];
    rt.GetWorldCorners(corners);
    Vec2 seen[4];
    for (int k = 0; k < 4; ++k) seen[k] = view.WorldToScreen(corners[k]);
    return BoundsOf(seen);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// What the draw list makes of a component, the same for every component of its type.
enum Role : uint8_t { kCanvas = 1, kGroup = 2, kMask = 4, kGraphic = 8, kRoleKnown = 128 };

uint8_t RoleOf(Component* c) {
    auto find = [c] {
        auto role = static_cast<uint8_t>(ComponentCast<Graphic>(c) ? kGraphic : 0);
        if (ComponentCast<Canvas>(c))
            role |= kCanvas;
        else if (ComponentCast<CanvasGroup>(c))
            role |= kGroup;
        else if (ComponentCast<RectMask2D>(c))
            role |= kMask;
        return role;
    };
    int type = c->typeIndex();
    if (type < 0) return find();
    // Never destroyed, like the type indices.
    static auto& byType = *new std::vector<uint8_t>;
    if (static_cast<size_t>(type) >= byType.size()) byType.resize(static_cast<size_t>(type) + 1, 0);
    uint8_t& role = byType[static_cast<size_t>(type)];
    if (!(role & kRoleKnown)) role = static_cast<uint8_t>(kRoleKnown | find());
    return role;
}

// `hitTargetsOnly`: only graphics a press can land on (raycast targets under no group that lets
// presses through).
void Collect(GameObject& go, UiDrawEntry context, bool isRoot, const Graphics::WorldView& view,
             std::vector<UiDrawEntry>& out, bool hitTargetsOnly) {
    if (!go.activeSelf()) return;
    bool graphics = false;
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        uint8_t role = RoleOf(c);
        graphics = graphics || (role & kGraphic);
        if (!(role & (kCanvas | kGroup | kMask)) || !c->enabled()) continue;
        if (role & kCanvas) {
            auto* canvas = ComponentCast<Canvas>(c);
            if (!isRoot && canvas->overrideSorting) {
                context.layer = canvas->sortingLayer;
                context.order = canvas->sortingOrder;
            }
        } else if (role & kGroup) {
            auto* group = ComponentCast<CanvasGroup>(c);
            context.alpha *= group->alpha;
            context.blocksRaycasts = context.blocksRaycasts && group->blocksRaycasts;
            context.interactable = context.interactable && group->interactable;
        } else if (auto* rt = go.GetComponent<RectTransform>()) {
            Rect r = ScreenBounds(*rt, view);
            context.clipRect = context.clip ? Intersect(context.clipRect, r) : r;
            context.clip = true;
        }
    }
    // A group that lets presses through does so for everything under it.
    if (hitTargetsOnly && !context.blocksRaycasts) return;
    for (size_t i = 0; graphics && i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        if (!(RoleOf(c) & kGraphic)) continue;
        if (auto* g = ComponentCast<Graphic>(c); g && g->enabled() && (!hitTargetsOnly || g->raycastTarget)) {
            UiDrawEntry e = context;
            e.graphic = g;
            out.push_back(e);
        }
    }
    for (size_t i = 0; i < go.children().size(); ++i)
        Collect(*go.children()[i], context, false, view, out, hitTargetsOnly);
}

// Canvases whose last layout met an object without a rectangle under another such object: there,
// switching an object on may wake a layout group that no element above it knows of.
int canvasesWithDeepHolders = 0;

// The object model's tree changes reach the canvases through the elements' marks. Only what layout
// reads counts: the board's pieces come, go and switch on and off by the hundred.
bool HasRect(const GameObject* go) { return go && go->hasLayoutPart() && go->GetComponent<RectTransform>(); }

void HearTreeChange(GameObject* go, TreeChanges::Kind kind, Component* c) {
    using Kind = TreeChanges::Kind;
    switch (kind) {
        case Kind::Children: RectTransform::MarkLayoutFrom(go); return;
        case Kind::Leaving:
            // What leaves takes its own layout along; only a group it stood in has to restack.
            if (HasRect(go)) RectTransform::MarkLayoutFrom(go->parentObject());
            return;
        case Kind::Activity:
            // A group stacks its active children, and applies only while it is active itself.
            if (HasRect(go) || canvasesWithDeepHolders > 0 || HasRect(go->parentObject()))
                RectTransform::MarkLayoutFrom(go);
            return;
        case Kind::Component:
            if (ComponentCast<RectTransform>(c) || ComponentCast<LayoutGroup>(c) || ComponentCast<Canvas>(c)) {
                go->NoteLayoutPart();
                RectTransform::MarkLayoutFrom(go);
            }
            return;
    }
}
[[maybe_unused]] const bool kHearsTreeChanges = (TreeChanges::listener = &HearTreeChange, true);

// Never destroyed: canvases of scenes torn down at exit still leave it.
std::vector<Canvas*>& AllCanvases() {
    static auto* canvases = new std::vector<Canvas*>;
    return *canvases;
}

}  // namespace

// ---------------------------------------------------------------- Canvas

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() {
    std::erase(AllCanvases(), this);
    if (deepHolders_) --canvasesWithDeepHolders;
}

// Walks down with each element's rectangle in hand, so no element looks up its parents.
void Canvas::LayoutTree(GameObject& go, const Rect& rect, bool ownRect, bool& deepHolder) {
    LayoutGroup* group = nullptr;
    for (size_t i = 0; i < go.components().size(); ++i)
        if (auto* g = ComponentCast<LayoutGroup>(go.components()[i].get())) group = g;
    for (size_t i = 0; i < go.children().size(); ++i) {
        GameObject& child = *go.children()[i];
        RectTransform* rt = nullptr;
        for (size_t k = 0; k < child.components().size() && !rt; ++k)
            rt = ComponentCast<RectTransform>(child.components()[k].get());
        if (rt) {
            // Cleared before the walk goes on: a group below that resizes itself marks again.
            rt->layoutMarked_ = false;
            rt->UpdateAnchorOffset(rect);
            LayoutTree(child, rt->RectIn(rect), true, deepHolder);
        } else {
            deepHolder = deepHolder || !ownRect;
            LayoutTree(child, Rect{}, false, deepHolder);
        }
    }
    // Groups place their children after the children know their own sizes.
    if (group && group->enabled() && go.activeInHierarchy()) group->Apply();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* up = gameObject()->parentObject(); up; up = up->parentObject()) {
        if (!up->hasLayoutPart()) continue;  // no canvas there
        if (auto* c = up->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* up = gameObject()->parentObject(); up; up = up->parentObject()) {
        if (!up->hasLayoutPart()) continue;
        if (auto* c = up->GetComponent<Canvas>(); c && c->enabled()) root = c;
    }
    return root;
}

Vec2 Canvas::size() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (auto* rt = root->GetComponent<RectTransform>()) return rt->size();
    return referenceResolution;
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, CanvasMatch match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float sx = screen.x / reference.x, sy = screen.y / reference.y;
    switch (match) {
        case CanvasMatch::Width: return sx;
        case CanvasMatch::Height: return sy;
        case CanvasMatch::Expand: return std::min(sx, sy);
    }
    return 1;
}

void Canvas::Awake() {
    auto* rt = RectTransform::Of(gameObject());
    if (isRootCanvas()) rt->SetSizeDelta(referenceResolution);
}

void Canvas::Fit() {
    // A canvas that becomes a root keeps what an outer canvas laid out below it: the tree under it
    // only depends on its rectangle, which the setters below mark when it changes.
    if (!isRootCanvas()) return;
    Graphics::WorldView view = Graphics::ComputeView();
    Vec2 screen = view.screen.x > 0 && view.screen.y > 0 ? view.screen : referenceResolution;
    scaleFactor_ = ScaleFactorFor(screen, referenceResolution, match);
    auto* rt = RectTransform::Of(gameObject());
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(screen / scaleFactor_);
    Transform& t = transform();
    t.anchorOffset = {};
    t.localRotation = 0;
    float worldPerUnit = view.pixelsPerUnit > 0 ? scaleFactor_ / view.pixelsPerUnit : 0.01f;
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one();
    t.localScale = {parentScale.x != 0 ? worldPerUnit / parentScale.x : worldPerUnit,
                    parentScale.y != 0 ? worldPerUnit / parentScale.y : worldPerUnit, 1};
    t.SetPosition({view.center.x, view.center.y, t.position().z});
    if (!layoutDirty_) return;
    // Cleared first: what the layout itself changes (a group fitting its content) marks again,
    // and the next Fit settles it.
    layoutDirty_ = false;
    rt->layoutMarked_ = false;
    ++layoutPasses_;
    bool deepHolder = false;
    LayoutTree(*gameObject(), rt->rect(), true, deepHolder);
    if (deepHolder != deepHolders_) canvasesWithDeepHolders += deepHolder ? 1 : -1;
    deepHolders_ = deepHolder;
}

void Canvas::Load(const nlohmann::json& params) {
    referenceResolution = JsonVec2(params.value("referenceResolution", nlohmann::json()), referenceResolution);
    std::string m = params.value("match", std::string());
    if (m == "width")
        match = CanvasMatch::Width;
    else if (m == "height")
        match = CanvasMatch::Height;
    else if (m == "expand")
        match = CanvasMatch::Expand;
    if (params.contains("layer") && params["layer"].is_string())
        sortingLayer = SortingLayers::Find(params["layer"].get<std::string>());
    sortingOrder = params.value("order", sortingOrder);
    overrideSorting = params.value("overrideSorting", overrideSorting);
    if (isRootCanvas())
        if (auto* rt = GetComponent<RectTransform>()) rt->SetSizeDelta(referenceResolution);
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    // Worked out again only when the hierarchy has changed, from the few canvases that exist
    // rather than by walking every object.
    static uint64_t foundAt = 0;
    static std::vector<Ref<Canvas>> found;
    if (foundAt != Engine::hierarchyVersion()) {
        Scene* active = SceneManager::activeScene();
        Scene* persistent = SceneManager::persistentScene();
        struct Ranked {
            std::vector<int> key;  // scene rank, then sibling indices from the root down
            Canvas* canvas;
        };
        std::vector<Ranked> ranked;
        for (Canvas* canvas : AllCanvases()) {
            GameObject* go = canvas->gameObject();
            if (!go || !canvas->enabled() || !go->activeInHierarchy() || !canvas->isRootCanvas()) continue;
            Scene* scene = go->scene();
            if (!scene || (scene != active && scene != persistent)) continue;
            Ranked r{{}, canvas};
            for (GameObject* o = go; o; o = o->parentObject()) r.key.push_back(o->transform().GetSiblingIndex());
            r.key.push_back(scene == active ? 0 : 1);
            std::reverse(r.key.begin(), r.key.end());
            ranked.push_back(std::move(r));
        }
        std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.key < b.key; });
        found.clear();
        for (const Ranked& r : ranked) found.emplace_back(r.canvas);
        foundAt = Engine::hierarchyVersion();
    }
    // A canvas destroyed on its own leaves the hierarchy as it was: its Ref reads null. The list
    // handed out keeps its memory, so asking costs no allocation.
    static std::vector<Canvas*>* live = new std::vector<Canvas*>();
    live->clear();
    for (const auto& c : found)
        if (Canvas* canvas = c.get()) live->push_back(canvas);
    return *live;
}

void Canvas::FitAll() {
    // By index: a canvas fitting itself is not expected to change the list, but may ask for it.
    const std::vector<Canvas*>& roots = RootCanvases();
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->Fit();
}

// ---------------------------------------------------------------- groups and masks

void CanvasGroup::Load(const nlohmann::json& params) {
    alpha = params.value("alpha", alpha);
    interactable = params.value("interactable", interactable);
    blocksRaycasts = params.value("blocksRaycasts", blocksRaycasts);
}

void RectMask2D::Awake() { RectTransform::Of(gameObject()); }

// ---------------------------------------------------------------- draw list

namespace UiCanvas {

namespace {

void CollectInto(const Graphics::WorldView& view, bool hitTargetsOnly, std::vector<UiDrawEntry>& out) {
    out.clear();
    const std::vector<Canvas*>& roots = Canvas::RootCanvases();
    for (size_t i = 0; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        UiDrawEntry context;
        context.layer = canvas->sortingLayer;
        context.order = canvas->sortingOrder;
        Collect(*canvas->gameObject(), context, true, view, out, hitTargetsOnly);
    }
    auto before = [](const UiDrawEntry& a, const UiDrawEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.order < b.order;
    };
    // Mostly in order already (the canvases are, and few parts of them sort on their own).
    if (!std::is_sorted(out.begin(), out.end(), before)) std::stable_sort(out.begin(), out.end(), before);
}

// Kept from call to call, so that collecting allocates nothing once it has grown.
std::vector<UiDrawEntry>& KeptList(int which) {
    static auto* lists = new std::vector<UiDrawEntry>[2];
    return lists[which];
}

}  // namespace

std::vector<UiDrawEntry> CollectDrawList(const Graphics::WorldView& view) {
    std::vector<UiDrawEntry> out;
    CollectInto(view, false, out);
    return out;
}

const std::vector<UiDrawEntry>& CollectHitTargets(const Graphics::WorldView& view) {
    std::vector<UiDrawEntry>& out = KeptList(1);
    CollectInto(view, true, out);
    return out;
}

void SubmitAll() {
    // With nothing to draw on (the simulator) nobody sees the layout; hit tests fit the canvases
    // themselves before they look.
    if (!Graphics::HasTarget()) return;
    Canvas::FitAll();
    const Graphics::WorldView& view = Graphics::CurrentView();
    std::vector<UiDrawEntry>& list = KeptList(0);
    CollectInto(view, false, list);
    for (const UiDrawEntry& e : list) e.graphic->SubmitDraw(view, e);
}

}  // namespace UiCanvas

}  // namespace pondara
