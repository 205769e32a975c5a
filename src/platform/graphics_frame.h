#pragma once
// Shared by the drawing code's own files (not for the rest of the engine): the frame's state,
// the items of a frame, and the steps of the Render phase, one concept per file:
//   draw_list.cpp        what is submitted: commands, texts, hooks, the world walk, sorting
//   change_detection.cpp what changed since the last drawn frame (hashes, dirty regions)
//   draw_items.cpp       drawing items with SDL's renderer
//   render_target.cpp    where pictures go: off-screen surface, window, letterbox, presenting
//   screenshot.cpp       PNGs of the last drawn frame
//   graphics.cpp         the Render phase that runs those steps
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace pondara::GraphicsFrame {

// Headless pictures, and windows without a GPU, are drawn by SDL's software renderer into a
// surface of our own, redrawing only the parts that changed; a GPU window redraws whole frames.
enum class TargetKind { None, Surface, Accelerated };

struct Queued {
    DrawCommand command;
    uint64_t sequence = 0;
    int text = -1;  // index into texts
};
struct QueuedText {
    std::string utf8;
    TextStyle style;
};
struct Hook {
    int id;
    std::function<void()> run;
    bool removed = false;  // removed while the hooks ran: erased after them
};
// An item of the frame, ready to draw: its texture chosen and the pixels it may touch known.
struct Item {
    Queued q;
    SDL_Rect bounds{0, 0, 0, 0};
    GraphicsInternal::TextureRef tex;
    bool sized = false;    // the texture is exactly the drawn size: drawn 1:1
    bool clipSafe = true;  // drawing it clipped gives exactly the pixels of drawing it whole
    uint64_t hash = 0;
    uint64_t key = 0;  // layer and order, as sorted
};

// What an item of the last drawn frame looked like: enough to tell what changed.
struct DrawnRecord {
    uint64_t hash;
    SDL_Rect bounds;
    uint64_t key;  // its place in the sort (layer, order)
};

// A software view keeps the picture of its lower items (those that have not moved for a while)
// in a surface of its own: an area that changes above them is restored by one plain copy
// instead of blending every layer under it again. The items below `below` (sort keys) are in
// it; the choice follows what changed over the last frames.
struct Backdrop {
    SDL_Surface* pixels = nullptr;
    const SDL_Surface* madeFor = nullptr;  // the view surface it matches
    uint64_t below = 0;                    // 0: nothing kept
    bool valid = false;                    // holds the lower items everywhere
    int frames = 0;                        // drawn frames in the current window
    // Per sort key that changed in the window, in how many of its frames (sorted by key).
    std::vector<std::pair<uint64_t, int>> changes;
};

struct GraphicsState {
    bool installed = false;
    TargetKind kind = TargetKind::None;
    int headlessW = 720, headlessH = 1280;
    SDL_Surface* surface = nullptr;      // the game view's pixels (Surface targets)
    bool viewIsWindow = false;           // `surface` is the window's own (SDL's, not freed here)
    SDL_Window* window = nullptr;        // not owned
    SDL_Texture* viewTexture = nullptr;  // the game view (Accelerated targets)
    SDL_Rect viewport{0, 0, 0, 0};       // where the view sits in the window
    SDL_Renderer* renderer = nullptr;
    bool presentAll = true;  // the whole window needs showing (new, resized, exposed)
    Graphics::WorldView view;
    std::vector<Queued> queue;
    std::vector<QueuedText> texts;
    uint64_t sequence = 0;
    // Each hook has a place of its own, so that one may add or remove hooks while it runs.
    std::vector<std::unique_ptr<Hook>> hooks;
    bool runningHooks = false;
    int nextHookId = 1;
    // Kept from frame to frame so that a drawn frame allocates nothing for them.
    std::vector<Item> items;
    std::vector<std::pair<uint64_t, uint32_t>> sortKeys;  // the last frame's order, patched each frame
    std::vector<uint64_t> submittedKeys;
    std::vector<uint8_t> sortSeen;
    bool forceRedraw = true;
    bool drawnOnce = false;
    uint64_t lastHeader = 0;
    uint64_t lastRaw = 0;
    bool sharpenPending = false;
    std::vector<DrawnRecord> lastRecords;
    Graphics::FrameStats stats;
    // The last frame's items, kept as they were (turned into DrawnItems only when asked).
    std::vector<Queued> lastQueued;
    std::vector<QueuedText> lastTexts;
    std::vector<Graphics::DrawnItem> lastList;
    bool lastListStale = true;
    Backdrop backdrop;
    std::vector<uint64_t> backdropScratch;  // the keys changed in a frame
};

// Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
GraphicsState& G();

// ---- colours and rectangles in whole pixels

inline Uint8 Byte(float v) {
    return static_cast<Uint8>(GraphicsInternal::RoundToLong(std::clamp(v, 0.f, 1.f) * 255.f));
}
inline uint64_t Bytes(const Color& c) {
    return uint64_t(Byte(c.r)) | uint64_t(Byte(c.g)) << 8 | uint64_t(Byte(c.b)) << 16 | uint64_t(Byte(c.a)) << 24;
}

inline bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

inline SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline int64_t Area(const SDL_Rect& r) { return Empty(r) ? 0 : int64_t(r.w) * r.h; }

// The pixels a float rect may touch, with a pixel to spare for rounding and filtering.
inline SDL_Rect Cover(float x0, float y0, float x1, float y1) {
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// A rect turned by `angle` degrees about `pivot`: its bounding box.
inline SDL_Rect TurnedCover(const Rect& r, float angle, Vec2 pivot) {
    if (angle == 0.f) return Cover(r.x, r.y, r.x + r.w, r.y + r.h);
    float rad = angle * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        float dx = p.x - pivot.x, dy = p.y - pivot.y;
        float x = pivot.x + dx * cs - dy * sn, y = pivot.y + dx * sn + dy * cs;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return Cover(x0, y0, x1, y1);
}

inline SDL_Rect RoundRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where a text lands inside its box, once its size is known.
inline SDL_FRect TextPlace(const Rect& box, const TextStyle& style, int w, int h) {
    float x = box.x + (box.w - w) * 0.5f;
    if (style.align == TextStyle::Align::Left) x = box.x;
    if (style.align == TextStyle::Align::Right) x = box.x + box.w - w;
    return {x, box.y + (box.h - h) * 0.5f, float(w), float(h)};
}

// A turned, mirrored or steadily faded picture drawn 1:1 into a software view comes from the
// kept copies: the same copy, at the same whole pixels, whatever fraction of a degree or pixel it
// moved.
inline bool DrawnFromTurnedCopy(const Item& it) {
    const DrawCommand& c = it.q.command;
    if (it.q.text >= 0 || !c.sprite || c.sprite->isSolid || c.fill != FillMethod::None || !it.sized ||
        G().kind != TargetKind::Surface)
        return false;
    if (c.angle != 0.f || c.flipX) return GraphicsInternal::KeepsTurnedCopies(it.tex.width, it.tex.height);
    // An unfaded picture has no fade to bake (the common case, asked first: it is cheap).
    return c.tint.a < 1.f && GraphicsInternal::BakedFade(c.tint) != 255 &&
           GraphicsInternal::KeepsFadedCopies(it.tex.width, it.tex.height);
}

// ---- draw_list.cpp
// Asks every world drawable (active scene, then the persistent one) and every render hook to
// submit.
void CollectFrame();
// The sort key of a command that draws nothing.
constexpr uint64_t kHiddenKey = UINT64_MAX;
// Brings `order` (sort key and submission index, as sorted for an earlier frame) to the sorted
// order of the commands whose keys `keyOf` holds by submission index, kHiddenKey for those left
// out: the same order a full sort gives, at the cost of what changed. `seen` is scratch.
void PatchSortedOrder(std::span<const uint64_t> keyOf, std::vector<std::pair<uint64_t, uint32_t>>& order,
                      std::vector<uint8_t>& seen);
// The visible commands, sorted back to front (layer, order, submission), with their textures
// chosen and the pixels they may touch known.
void SortedItems(const std::vector<Queued>& list, const std::vector<QueuedText>& texts, const SDL_Rect& screen,
                 std::vector<Item>& items);

// ---- change_detection.cpp
// Every command as submitted, in order: equal means the frame is the last one again.
uint64_t RawHash(const std::vector<Queued>& list, const std::vector<QueuedText>& texts, const Color& background,
                 const SDL_Rect& screen);
// Everything about an item that shows on screen, as SDL will draw it.
uint64_t HashItem(const Item& it, const std::vector<QueuedText>& texts);
// The look of the whole frame: its background and size (the header) and every item.
struct FrameHash {
    uint64_t header = 0;
    uint64_t frame = 0;
};
FrameHash HashFrame(const std::vector<Item>& items, const Color& background, const SDL_Rect& screen);
// The regions, within the screen, to draw again after the last frame's records: around items
// that are new, gone, or now drawn in a different order, and the `seed` regions. The sort keys
// of the items that changed go into `changedKeys` when given.
std::vector<SDL_Rect> ChangedRegions(std::span<const Item> items, std::span<const DrawnRecord> last,
                                     const SDL_Rect& screen, const std::vector<SDL_Rect>& seed = {},
                                     std::vector<uint64_t>* changedKeys = nullptr);

// ---- draw_items.cpp
// Draws every item touching each rect, clipped to it, back to front, over the background (or,
// without one, over what the rect holds).
void DrawRegions(SDL_Renderer* r, std::span<const Item> items, const std::vector<QueuedText>& texts,
                 const std::vector<SDL_Rect>& rects, const Color* background);

// ---- backdrop.cpp
// How many of the sorted items (or records) lie below the backdrop's key.
size_t BelowBackdrop(std::span<const Item> items);
size_t BelowBackdrop(std::span<const DrawnRecord> records);
// Makes sure the backdrop matches the view surface; false when there is none (not a software
// view, or no memory). A new one is not valid yet.
bool BackdropReady();
// Copies the view into the backdrop, or back, in each rect.
void SaveBackdrop(const std::vector<SDL_Rect>& rects);
void RestoreBackdrop(const std::vector<SDL_Rect>& rects);
// After a drawn frame: the sort keys that changed in it. Every so many frames the backdrop's
// key follows what changed often; true when it moved (the backdrop must be made again).
bool NoteBackdropChanges(std::vector<uint64_t>& changedKeys);
void ReleaseBackdrop();

// ---- render_target.cpp
Vec2 TargetSize();
// Shows what was drawn: the changed rects of a software view, or the whole GPU view.
void Present(const std::vector<SDL_Rect>& rects);

}  // namespace pondara::GraphicsFrame
