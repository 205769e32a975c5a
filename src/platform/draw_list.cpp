// The frame's draw list: what the world's drawables and the render hooks submit, and its order.
#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics_frame.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/pose_tree.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

namespace pondara {

namespace GraphicsFrame {

namespace {

// The component as a drawable, without a dynamic_cast for the common types (it is the costliest
// part of walking a big scene).
WorldDrawable* AsDrawable(Component* c) {
    const std::type_info* type = &typeid(*c);
    if (type == &typeid(SpriteRenderer)) return static_cast<SpriteRenderer*>(c);
    if (type == &typeid(ParticleSystem)) return static_cast<ParticleSystem*>(c);
    static std::unordered_map<const std::type_info*, bool> draws;
    auto it = draws.find(type);
    if (it == draws.end()) it = draws.emplace(type, dynamic_cast<WorldDrawable*>(c) != nullptr).first;
    return it->second ? dynamic_cast<WorldDrawable*>(c) : nullptr;
}

// The world's drawables in hierarchy order (active scene first, then the persistent one), as a
// walk over every object would find them: kept while the hierarchy does not change, since
// walking a big scene each frame costs more than drawing what changed in it. Anything that adds,
// removes, wakes, hides or moves an object or component moves the hierarchy version on; a
// component destroyed on its own reads as null through its Ref.
// With it, the world poses of the drawables' objects and of those above them.
struct DrawableList {
    uint64_t version = 0;
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    struct Entry {
        Ref<Component> component;
        WorldDrawable* drawable;
        SpriteRenderer* sprite;  // when it is exactly a sprite: drawn at its kept pose
        int node;                // its object's pose
    };
    std::vector<Entry> entries;
    PoseTree poses;
    // The walk's way down from a root: each object with its pose node, made once something
    // below it draws (-1 until then).
    std::vector<std::pair<Transform*, int>> path;
};

DrawableList& Drawables() {
    static DrawableList* list = new DrawableList();
    return *list;
}

// The pose node of the object at the end of the walk's path, made with those above it.
int PathNode(DrawableList& list) {
    int parent = -1;
    for (auto& [transform, node] : list.path) {
        if (node < 0) node = list.poses.Add(transform, parent);
        parent = node;
    }
    return parent;
}

void CollectWorld(GameObject& go, DrawableList& list) {
    if (!go.activeSelf()) return;
    list.path.emplace_back(&go.transform(), -1);
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* d = AsDrawable(c.get())) {
            auto* sprite = typeid(*c) == typeid(SpriteRenderer) ? static_cast<SpriteRenderer*>(c.get()) : nullptr;
            list.entries.push_back({Ref<Component>(c.get()), d, sprite, PathNode(list)});
        }
    }
    const auto& children = go.children();
    for (size_t i = 0; i < children.size(); ++i) CollectWorld(*children[i], list);
    list.path.pop_back();
}

DrawableList& WorldDrawables() {
    auto& list = Drawables();
    Scene* active = SceneManager::activeScene();
    Scene* persistent = SceneManager::persistentScene();
    if (list.version == Engine::hierarchyVersion() && list.active == active && list.persistent == persistent)
        return list;
    list.entries.clear();
    list.poses.Clear();
    for (Scene* scene : {active, persistent}) {
        if (!scene) continue;
        for (size_t i = 0; i < scene->roots.size(); ++i) CollectWorld(*scene->roots[i], list);
    }
    list.version = Engine::hierarchyVersion();
    list.active = active;
    list.persistent = persistent;
    return list;
}

bool Visible(const DrawCommand& c) {
    if (c.tint.a <= 0.f || c.screen.w == 0.f || c.screen.h == 0.f) return false;
    if (c.fill != FillMethod::None && c.fillAmount <= 0.f) return false;
    if (c.clip && (c.clipRect.w <= 0 || c.clipRect.h <= 0)) return false;
    return true;
}

// Chooses the item's texture and the pixels it may touch, within the screen and its clip.
// False when it shows nothing.
bool Prepare(Item& it, const std::vector<QueuedText>& texts, const SDL_Rect& screen) {
    const DrawCommand& c = it.q.command;
    Vec2 centre{c.screen.x + c.screen.w * 0.5f, c.screen.y + c.screen.h * 0.5f};
    SDL_Rect b;
    if (it.q.text >= 0) {
        const QueuedText& t = texts[static_cast<size_t>(it.q.text)];
        it.tex = GraphicsInternal::TextTexture(t.utf8, t.style);
        if (!it.tex.texture) return false;
        SDL_FRect place = TextPlace(c.screen, t.style, it.tex.width, it.tex.height);
        b = TurnedCover({place.x, place.y, place.w, place.h}, c.angle, centre);
        it.sized = true;
    } else {
        if (!c.sprite) return false;
        Rect r = c.screen;
        if (r.w < 0) r.x += r.w, r.w = -r.w;
        if (r.h < 0) r.y += r.h, r.h = -r.h;
        if (!c.sprite->isSolid) {
            it.tex = GraphicsInternal::SpriteTexture(*c.sprite, r.w, r.h, &it.sized);
            if (!it.tex) return false;
            // SDL recomputes the source of a clipped, scaled copy and may sample it differently;
            // turned and mirrored copies go through a whole intermediate picture first. Our own
            // loops place every pixel from the picture's rect, not the clip.
            it.clipSafe = it.sized || c.angle != 0.f || c.flipX || c.fill != FillMethod::None ||
                          (it.tex.picture && GraphicsInternal::OwnPictures());
        }
        b = TurnedCover(r, c.angle, centre);
    }
    if (c.clip) b = Intersect(b, RoundRect(c.clipRect));
    it.bounds = Intersect(b, screen);
    return !Empty(it.bounds);
}

}  // namespace

void CollectFrame() {
    auto& g = G();
    if (g.kind != TargetKind::None && g.renderer) {
        // Active scene first: objects that survive scene loads draw above at equal keys.
        DrawableList& list = WorldDrawables();
        // While the list holds, so do the objects its poses were made for.
        g.stats.posesComputed = list.poses.Update();
        g.stats.poseNodes = static_cast<int>(list.poses.size());
        // By index: a drawable submitting is not expected to change the hierarchy, but if one
        // does, the list is rebuilt on the next frame.
        const auto& drawables = list.entries;
        for (size_t i = 0; i < drawables.size(); ++i) {
            const DrawableList::Entry& e = drawables[i];
            if (!e.component) continue;
            if (e.sprite)
                e.sprite->SubmitDrawAt(g.view, list.poses.pose(e.node));
            else
                e.drawable->SubmitDraw(g.view);
        }
    }
    // A hook may add hooks (they run from the next frame) or remove them (they run no more).
    g.runningHooks = true;
    for (size_t i = 0, n = g.hooks.size(); i < n; ++i)
        if (!g.hooks[i]->removed) g.hooks[i]->run();
    g.runningHooks = false;
    std::erase_if(g.hooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

void PatchSortedOrder(std::span<const uint64_t> keyOf, std::vector<std::pair<uint64_t, uint32_t>>& order,
                      std::vector<uint8_t>& seen) {
    // Last frame's order, with each entry's new key: the commands that are still there, in the
    // place they had, then the new ones. Mostly that is sorted already.
    size_t n = keyOf.size();
    seen.assign(n, 0);
    size_t kept = 0;
    for (const auto& entry : order) {
        uint32_t i = entry.second;
        if (i >= n || keyOf[i] == kHiddenKey || seen[i]) continue;
        seen[i] = 1;
        order[kept++] = {keyOf[i], i};
    }
    order.resize(kept);
    for (uint32_t i = 0; i < n; ++i)
        if (keyOf[i] != kHiddenKey && !seen[i]) order.emplace_back(keyOf[i], i);
    // Insertion sort while few entries are out of place; a shuffled list is sorted whole.
    size_t budget = order.size() * 2 + 32, moved = 0;
    for (size_t j = 1; j < order.size(); ++j) {
        if (!(order[j] < order[j - 1])) continue;
        auto entry = order[j];
        size_t k = j;
        for (; k > 0 && entry < order[k - 1]; --k) order[k] = order[k - 1];
        order[k] = entry;
        moved += j - k;
        if (moved > budget) {
            std::sort(order.begin(), order.end());
            return;
        }
    }
}

void SortedItems(const std::vector<Queued>& list, const std::vector<QueuedText>& texts, const SDL_Rect& screen,
                 std::vector<Item>& items) {
    // Sorted through small keys: layer, then order, then submission (equal keys keep submission
    // order through the index). The order is patched from the last frame's, which it mostly is.
    auto& g = G();
    g.submittedKeys.clear();
    for (const Queued& q : list) {
        const DrawCommand& c = q.command;
        g.submittedKeys.push_back(Visible(c) ? uint64_t(uint32_t(c.layer.index)) << 56 |
                                                   uint64_t(uint32_t(c.order) ^ 0x80000000u) << 24
                                             : kHiddenKey);
    }
    auto& keys = g.sortKeys;
    PatchSortedOrder(g.submittedKeys, keys, g.sortSeen);
    GraphicsInternal::BeginTextureFrame();
    items.clear();
    for (const auto& key : keys) {
        const Queued& q = list[key.second];
        Item it{q};
        it.key = key.first;
        if (!Prepare(it, texts, screen)) continue;  // off screen, clipped away, or no picture
        // The texture is part of the look: a picture that settles from a scaled size bucket to
        // its exact size counts as changed and is drawn again.
        it.hash = HashItem(it, texts);
        items.push_back(it);
    }
}

}  // namespace GraphicsFrame

using namespace GraphicsFrame;

namespace Graphics {

void Submit(const DrawCommand& command) {
    auto& g = G();
    g.queue.push_back({command, g.sequence++, -1});
}

void SubmitText(std::string_view utf8, const Rect& box, const TextStyle& style, SortingLayer layer, int order,
                float angle) {
    if (utf8.empty()) return;
    auto& g = G();
    DrawCommand c;
    c.screen = box;
    c.layer = layer;
    c.order = order;
    c.angle = angle;
    c.tint = Color::White();
    g.texts.push_back({std::string(utf8), style});
    g.queue.push_back({c, g.sequence++, static_cast<int>(g.texts.size()) - 1});
}

float MeasureText(std::string_view utf8, float sizePx, bool bold) {
    return GraphicsInternal::MeasureTextWidth(utf8, sizePx, bold);
}

float TextLineHeight(float sizePx, bool bold) { return GraphicsInternal::TextLineHeight(sizePx, bold); }

const WorldView& CurrentView() { return G().view; }

WorldView ComputeView() {
    WorldView v;
    v.screen = TargetSize();
    Camera* cam = Camera::main();
    float ortho = cam ? cam->orthographicSize : 6.4f;
    if (cam) {
        v.center = cam->transform().position().xy();
        v.background = cam->backgroundColor;
    }
    v.pixelsPerUnit = ortho > 0 ? v.screen.y / (2 * ortho) : 1.f;
    return v;
}

int AddRenderHook(std::function<void()> hook) {
    auto& g = G();
    int id = g.nextHookId++;
    g.hooks.push_back(std::make_unique<Hook>(Hook{id, std::move(hook)}));
    return id;
}

void RemoveRenderHook(int id) {
    auto& g = G();
    // While the hooks run, the one removed may be the one running: it goes once they are done.
    for (auto& h : g.hooks)
        if (h->id == id) h->removed = true;
    if (!g.runningHooks) std::erase_if(g.hooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

const std::vector<DrawnItem>& LastDrawList() {
    auto& g = G();
    if (g.lastListStale) {
        g.lastList.clear();
        for (const Queued& q : g.lastQueued)
            g.lastList.push_back(
                {q.command, q.text >= 0 ? g.lastTexts[static_cast<size_t>(q.text)].utf8 : std::string(), q.sequence});
        g.lastListStale = false;
    }
    return g.lastList;
}

}  // namespace Graphics

}  // namespace pondara
