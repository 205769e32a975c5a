// The Render phase: collect the frame's draw list, skip it when nothing changed, else draw the
// changed regions and show them.
#include "platform/graphics.h"

#include "platform/engine.h"
#include "platform/graphics_frame.h"

namespace pondara {

namespace GraphicsFrame {

GraphicsState& G() {
    static GraphicsState* g = new GraphicsState();
    return *g;
}

}  // namespace GraphicsFrame

namespace {

using namespace GraphicsFrame;

// Hands the command buffer back for the next frame, so its memory is kept.
void Recycle(std::vector<Queued>& list) {
    auto& g = G();
    list.clear();
    if (g.queue.empty()) g.queue.swap(list);
}

// The regions to draw this frame; with a backdrop, also those of it to draw again (within them).
struct Regions {
    std::vector<SDL_Rect> all, backdrop;
    bool whole = false;
};

Regions RegionsToDraw(const std::vector<Item>& items, const FrameHash& hash, const SDL_Rect& screen,
                      std::vector<uint64_t>* changedKeys) {
    auto& g = G();
    bool accelerated = g.kind == TargetKind::Accelerated;
    bool backdrop = BackdropReady() && g.backdrop.below > 0;
    bool whole =
        g.forceRedraw || !g.drawnOnce || hash.header != g.lastHeader || accelerated || (backdrop && !g.backdrop.valid);
    bool same = hash.frame == g.stats.lastHash;
    Regions out;
    if (!whole) {
        if (same) return out;
        std::vector<SDL_Rect> below;
        if (backdrop) {
            std::span<const Item> all(items);
            std::span<const DrawnRecord> last(g.lastRecords);
            below = ChangedRegions(all.first(BelowBackdrop(all)), last.first(BelowBackdrop(last)), screen);
        }
        out.all = ChangedRegions(items, g.lastRecords, screen, below, changedKeys);
        out.backdrop = std::move(below);
        return out;
    }
    // A GPU window redraws whole frames, but only when something changed.
    if (accelerated && !g.forceRedraw && g.drawnOnce && same) return out;
    if (Empty(screen)) return out;
    out.all = {screen};
    if (backdrop) out.backdrop = {screen};
    out.whole = true;
    return out;
}

void DrawAndPresent(const std::vector<Item>& items, const Regions& regions) {
    auto& g = G();
    if (g.kind == TargetKind::Accelerated) SDL_SetRenderTarget(g.renderer, g.viewTexture);
    if (g.backdrop.pixels && g.backdrop.below > 0 && (regions.whole || g.backdrop.valid)) {
        // The lower items where they changed, kept; then the kept picture under everything
        // that changed, and the upper items over it.
        std::span<const Item> all(items);
        size_t below = BelowBackdrop(all);
        DrawRegions(g.renderer, all.first(below), g.texts, regions.backdrop, &g.view.background);
        SDL_RenderFlush(g.renderer);
        SaveBackdrop(regions.backdrop);
        RestoreBackdrop(regions.all);
        g.backdrop.valid = true;
        DrawRegions(g.renderer, all.subspan(below), g.texts, regions.all, nullptr);
    } else {
        DrawRegions(g.renderer, items, g.texts, regions.all, &g.view.background);
    }
    Present(regions.all);
    g.stats.framesDrawn++;
    g.stats.lastDirtyArea = 0;
    for (const auto& r : regions.all) g.stats.lastDirtyArea += Area(r);
    g.stats.lastDirtyRects = static_cast<int>(regions.all.size());
    g.drawnOnce = true;
    g.forceRedraw = false;
}

void RenderPhase() {
    auto& g = G();
    g.view = Graphics::ComputeView();
    CollectFrame();
    std::vector<Queued> list;
    list.swap(g.queue);
    if (g.kind == TargetKind::None || !g.renderer) {
        g.texts.clear();
        g.stats.lastCommandCount = static_cast<int>(list.size());
        return;
    }
    Vec2 size = TargetSize();
    SDL_Rect screen{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    // The commands exactly as last frame, and no picture waiting to sharpen: nothing to do.
    uint64_t raw = RawHash(list, g.texts, g.view.background, screen);
    if (raw == g.lastRaw && !g.forceRedraw && g.drawnOnce && !g.sharpenPending) {
        g.stats.framesSkipped++;
        g.texts.clear();
        Recycle(list);
        return;
    }
    g.lastRaw = raw;
    std::vector<Item>& items = g.items;
    SortedItems(list, g.texts, screen, items);
    FrameHash hash = HashFrame(items, g.view.background, screen);

    g.stats.lastCommandCount = static_cast<int>(items.size());
    g.lastQueued.clear();
    for (const Item& it : items) g.lastQueued.push_back(it.q);
    g.lastListStale = true;

    std::vector<uint64_t>& changedKeys = g.backdropScratch;
    changedKeys.clear();
    Regions regions = RegionsToDraw(items, hash, screen, &changedKeys);
    if (regions.all.empty()) {
        g.stats.framesSkipped++;
    } else {
        DrawAndPresent(items, regions);
        // The backdrop follows what changed; when its key moves, it is made again whole.
        if (!regions.whole && NoteBackdropChanges(changedKeys)) g.forceRedraw = true;
    }

    g.stats.lastHash = hash.frame;
    g.lastHeader = hash.header;
    // A picture drawn from a draft, a size bucket or scaled down from a bigger one may get its
    // own texture on a later frame.
    g.sharpenPending = false;
    for (const Item& it : items)
        g.sharpenPending = g.sharpenPending || (it.tex && (!it.sized || it.tex.derived) && it.q.text < 0);
    g.lastRecords.clear();
    g.lastRecords.reserve(items.size());
    for (const Item& it : items) g.lastRecords.push_back({it.hash, it.bounds, it.key});
    g.lastTexts.swap(g.texts);
    g.texts.clear();
    Recycle(list);
}

}  // namespace

namespace Graphics {

void Install() {
    auto& g = G();
    if (g.installed) return;
    g.installed = true;
    Engine::AddSystem(EnginePhase::Render, RenderPhase);
}

const FrameStats& Stats() { return G().stats; }

}  // namespace Graphics

}  // namespace pondara
