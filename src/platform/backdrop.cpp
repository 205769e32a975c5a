// The backdrop of a software view: the picture of its lower items, kept so that an area that
// changes above them is restored by one plain copy.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/graphics_frame.h"

namespace pondara::GraphicsFrame {

namespace {

// Drawn frames over which the backdrop's key follows what changed. Moving it costs a whole
// redraw, so it moves at most once a window.
constexpr int kWindowFrames = 120;
int windowFrames = kWindowFrames;

// Row by row: both are the view's size and format, so this is all a plain blit would do, without
// its per-call set-up (a frame of bubbles restores a few dozen small rects).
void Copy(SDL_Surface* from, SDL_Surface* to, const std::vector<SDL_Rect>& rects) {
    if (from->w != to->w || from->h != to->h || from->format->format != to->format->format ||
        from->format->BytesPerPixel != 4)
        return;
    bool lockFrom = SDL_MUSTLOCK(from), lockTo = SDL_MUSTLOCK(to);
    if (lockFrom && SDL_LockSurface(from) != 0) return;
    if (lockTo && SDL_LockSurface(to) != 0) {
        if (lockFrom) SDL_UnlockSurface(from);
        return;
    }
    const SDL_Rect whole{0, 0, to->w, to->h};
    for (const SDL_Rect& area : rects) {
        SDL_Rect r;
        if (!SDL_IntersectRect(&area, &whole, &r)) continue;
        const auto* src =
            static_cast<const uint8_t*>(from->pixels) + size_t(r.y) * size_t(from->pitch) + size_t(r.x) * 4;
        auto* dst = static_cast<uint8_t*>(to->pixels) + size_t(r.y) * size_t(to->pitch) + size_t(r.x) * 4;
        for (int y = 0; y < r.h; ++y, src += from->pitch, dst += to->pitch) std::memcpy(dst, src, size_t(r.w) * 4);
    }
    if (lockTo) SDL_UnlockSurface(to);
    if (lockFrom) SDL_UnlockSurface(from);
}

}  // namespace

size_t BelowBackdrop(std::span<const Item> items) {
    uint64_t below = G().backdrop.below;
    return static_cast<size_t>(
        std::partition_point(items.begin(), items.end(), [below](const Item& it) { return it.key < below; }) -
        items.begin());
}

size_t BelowBackdrop(std::span<const DrawnRecord> records) {
    uint64_t below = G().backdrop.below;
    return static_cast<size_t>(
        std::partition_point(records.begin(), records.end(), [below](const DrawnRecord& d) { return d.key < below; }) -
        records.begin());
}

bool BackdropReady() {
    auto& g = G();
    Backdrop& b = g.backdrop;
    SDL_Surface* view = g.kind == TargetKind::Surface ? g.surface : nullptr;
    if (!view) {
        ReleaseBackdrop();
        return false;
    }
    if (b.pixels && b.madeFor == view && b.pixels->w == view->w && b.pixels->h == view->h &&
        b.pixels->format->format == view->format->format)
        return true;
    if (b.pixels) SDL_FreeSurface(b.pixels);
    b.pixels = SDL_CreateRGBSurfaceWithFormat(0, view->w, view->h, 32, view->format->format);
    b.madeFor = view;
    b.valid = false;
    if (!b.pixels) return false;
    SDL_SetSurfaceBlendMode(b.pixels, SDL_BLENDMODE_NONE);
    return true;
}

void SaveBackdrop(const std::vector<SDL_Rect>& rects) {
    auto& g = G();
    if (g.backdrop.pixels && g.surface) Copy(g.surface, g.backdrop.pixels, rects);
}

void RestoreBackdrop(const std::vector<SDL_Rect>& rects) {
    auto& g = G();
    if (g.backdrop.pixels && g.surface) Copy(g.backdrop.pixels, g.surface, rects);
}

bool NoteBackdropChanges(std::vector<uint64_t>& changedKeys) {
    Backdrop& b = G().backdrop;
    std::sort(changedKeys.begin(), changedKeys.end());
    changedKeys.erase(std::unique(changedKeys.begin(), changedKeys.end()), changedKeys.end());
    for (uint64_t key : changedKeys) {
        auto at = std::lower_bound(b.changes.begin(), b.changes.end(), std::make_pair(key, 0));
        if (at == b.changes.end() || at->first != key) at = b.changes.insert(at, {key, 0});
        at->second++;
    }
    if (++b.frames < windowFrames) return false;
    // Everything below what moves in a good share of the frames is kept: what changes now and
    // then (a slow fade) is drawn again into the backdrop where it changed. A window in which
    // nothing moved often keeps the key it had.
    uint64_t next = b.below;
    for (const auto& [key, frames] : b.changes)
        if (frames * 4 >= b.frames) {
            next = key;
            break;
        }
    b.frames = 0;
    b.changes.clear();
    if (next == b.below) return false;
    b.below = next;
    b.valid = false;
    return true;
}

void ReleaseBackdrop() {
    Backdrop& b = G().backdrop;
    if (b.pixels) SDL_FreeSurface(b.pixels);
    b = Backdrop{};
}

}  // namespace pondara::GraphicsFrame

namespace pondara::GraphicsInternal {

void SetBackdropWindow(int frames) { GraphicsFrame::windowFrames = frames > 0 ? frames : GraphicsFrame::kWindowFrames; }

}  // namespace pondara::GraphicsInternal
