// The drawing backend: the frame's draw list, its sorting, and SDL's renderer on a window or an
// off-screen surface.
#include "platform/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics_internal.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/sprite_renderer.h"

namespace pondara {

// ---------------------------------------------------------------- fill geometry

std::vector<FillVertex> FillGeometry(const Rect& rect, FillMethod method, float amount) {
    std::vector<FillVertex> out;
    float a = method == FillMethod::None ? 1.f : std::clamp(amount, 0.f, 1.f);
    if (a <= 0.f || rect.w <= 0 || rect.h <= 0) return out;
    auto vertex = [&](float u, float v) { return FillVertex{{rect.x + u * rect.w, rect.y + v * rect.h}, {u, v}}; };
    auto quad = [&](float u0, float v0, float u1, float v1) {
        FillVertex tl = vertex(u0, v0), tr = vertex(u1, v0), br = vertex(u1, v1), bl = vertex(u0, v1);
        out = {tl, tr, br, tl, br, bl};
    };
    switch (method) {
        case FillMethod::None: quad(0, 0, 1, 1); break;
        case FillMethod::Horizontal: quad(0, 0, a, 1); break;
        case FillMethod::Vertical: quad(0, 1 - a, 1, 1); break;
        case FillMethod::Radial360: {
            // A fan about the centre, clockwise from 12 o'clock, following the rect's edge.
            float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
            auto edge = [&](float theta) {
                float dx = std::sin(theta), dy = -std::cos(theta);
                float t = std::min(std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : 1e30f,
                                   std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : 1e30f);
                return vertex(0.5f + dx * t / rect.w, 0.5f + dy * t / rect.h);
            };
            float end = a * 2 * Mathf::PI;
            float corner = std::atan2(hw, hh);
            std::vector<float> angles{0.f};
            for (float c : {corner, Mathf::PI - corner, Mathf::PI + corner, 2 * Mathf::PI - corner})
                if (c < end) angles.push_back(c);
            angles.push_back(end);
            FillVertex centre = vertex(0.5f, 0.5f);
            for (size_t i = 0; i + 1 < angles.size(); ++i) {
                if (angles[i + 1] - angles[i] < 1e-6f) continue;
                out.push_back(centre);
                out.push_back(edge(angles[i]));
                out.push_back(edge(angles[i + 1]));
            }
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- state

namespace {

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
};
// What an item of the last drawn frame looked like: enough to tell what changed.
struct DrawnRecord {
    uint64_t hash;
    SDL_Rect bounds;
};

struct GraphicsState {
    bool installed = false;
    TargetKind kind = TargetKind::None;
    int headlessW = 720, headlessH = 1280;
    SDL_Surface* surface = nullptr;      // the game view's pixels (Surface targets)
    SDL_Window* window = nullptr;        // not owned
    SDL_Texture* viewTexture = nullptr;  // the game view (Accelerated targets)
    SDL_Rect viewport{0, 0, 0, 0};       // where the view sits in the window
    SDL_Renderer* renderer = nullptr;
    bool presentAll = true;              // the whole window needs showing (new, resized, exposed)
    Graphics::WorldView view;
    std::vector<Queued> queue;
    std::vector<QueuedText> texts;
    uint64_t sequence = 0;
    std::vector<Hook> hooks;
    int nextHookId = 1;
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
};

GraphicsState& G() {
    // Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
    static GraphicsState* g = new GraphicsState();
    return *g;
}

// ---- hashing

struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Word(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Word(bits);
    }
    void Bytes(const std::string& s) {
        Word(s.size());
        for (size_t i = 0; i < s.size(); i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
            Word(w);
        }
    }
    void Colour(const Color& c) { Float(c.r), Float(c.g), Float(c.b), Float(c.a); }
};

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
uint64_t Bytes(const Color& c) { return uint64_t(Byte(c.r)) | uint64_t(Byte(c.g)) << 8 | uint64_t(Byte(c.b)) << 16 | uint64_t(Byte(c.a)) << 24; }

// ---- rectangles

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

int64_t Area(const SDL_Rect& r) { return Empty(r) ? 0 : int64_t(r.w) * r.h; }

// The pixels a float rect may touch, with a pixel to spare for rounding and filtering.
SDL_Rect Cover(float x0, float y0, float x1, float y1) {
    int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    int ix1 = static_cast<int>(std::ceil(x1)) + 1, iy1 = static_cast<int>(std::ceil(y1)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// A rect turned by `angle` degrees about `pivot`: its bounding box.
SDL_Rect TurnedCover(const Rect& r, float angle, Vec2 pivot) {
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

SDL_Rect RoundRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where a text lands inside its box, once its size is known.
SDL_FRect TextPlace(const Rect& box, const TextStyle& style, int w, int h) {
    float x = box.x + (box.w - w) * 0.5f;
    if (style.align == TextStyle::Align::Left) x = box.x;
    if (style.align == TextStyle::Align::Right) x = box.x + box.w - w;
    return {x, box.y + (box.h - h) * 0.5f, float(w), float(h)};
}

// A few rects covering everything that changed; overlapping ones are merged so no pixel is
// drawn twice.
class DirtyRegion {
public:
    static constexpr size_t kMaxRects = 12;
    void Add(SDL_Rect r) {
        if (Empty(r)) return;
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects_.size(); ++i) {
                if (!Empty(Intersect(Grow(rects_[i]), r))) {
                    r = Union(r, rects_[i]);
                    rects_.erase(rects_.begin() + static_cast<long>(i));
                    merged = true;
                    break;
                }
            }
        }
        rects_.push_back(r);
        while (rects_.size() > kMaxRects) MergeCheapestPair();
    }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    int64_t area() const {
        int64_t a = 0;
        for (const auto& r : rects_) a += Area(r);
        return a;
    }
    void Set(SDL_Rect r) { rects_ = {r}; }

private:
    // Rects that nearly touch are cheaper drawn as one.
    static SDL_Rect Grow(const SDL_Rect& r) { return {r.x - 8, r.y - 8, r.w + 16, r.h + 16}; }
    void MergeCheapestPair() {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                int64_t growth = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
                if (growth < best) best = growth, bi = i, bj = j;
            }
        SDL_Rect u = Union(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<long>(bj));
        rects_.erase(rects_.begin() + static_cast<long>(bi));
        Add(u);
    }
    std::vector<SDL_Rect> rects_;
};

// ---- drawing

// Fill geometry turned about the rect's centre and handed to SDL as triangles.
void DrawGeometry(SDL_Renderer* r, SDL_Texture* texture, const DrawCommand& c, Color color) {
    auto vertices = FillGeometry(c.screen, c.fill, c.fillAmount);
    if (vertices.empty()) return;
    float cx = c.screen.x + c.screen.w * 0.5f, cy = c.screen.y + c.screen.h * 0.5f;
    float rad = c.angle * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    SDL_Color col{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const auto& v : vertices) {
        float dx = v.position.x - cx, dy = v.position.y - cy;
        SDL_Vertex sv;
        sv.position = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
        sv.color = col;
        sv.tex_coord = {c.flipX ? 1.f - v.uv.x : v.uv.x, v.uv.y};
        out.push_back(sv);
    }
    SDL_RenderGeometry(r, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

// An item of the frame, ready to draw: its texture chosen and the pixels it may touch known.
struct Item {
    Queued q;
    SDL_Rect bounds{0, 0, 0, 0};
    GraphicsInternal::TextureRef tex;
    bool sized = false;     // the texture is exactly the drawn size: drawn 1:1
    bool clipSafe = true;   // drawing it clipped gives exactly the pixels of drawing it whole
    uint64_t hash = 0;
};

void DrawText(SDL_Renderer* r, const Item& it, const QueuedText& t) {
    const DrawCommand& c = it.q.command;
    const Rect& box = c.screen;
    SDL_FRect dst = TextPlace(box, t.style, it.tex.width, it.tex.height);
    SDL_SetTextureColorMod(it.tex.texture, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
    SDL_SetTextureAlphaMod(it.tex.texture, Byte(t.style.color.a * c.tint.a));
    if (c.angle == 0.f) {
        SDL_RenderCopyF(r, it.tex.texture, nullptr, &dst);
    } else {
        SDL_FPoint centre{box.x + box.w * 0.5f - dst.x, box.y + box.h * 0.5f - dst.y};
        SDL_RenderCopyExF(r, it.tex.texture, nullptr, &dst, c.angle, &centre, SDL_FLIP_NONE);
    }
}

void DrawSprite(SDL_Renderer* r, const Item& it) {
    const DrawCommand& c = it.q.command;
    const Sprite& s = *c.sprite;
    if (s.isSolid) {
        Color col{s.solidColor.r * c.tint.r, s.solidColor.g * c.tint.g, s.solidColor.b * c.tint.b, s.solidColor.a * c.tint.a};
        if (col.a <= 0.f) return;
        if (c.fill == FillMethod::None && c.angle == 0.f) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a));
            SDL_FRect dst{c.screen.x, c.screen.y, c.screen.w, c.screen.h};
            SDL_RenderFillRectF(r, &dst);
        } else {
            DrawGeometry(r, nullptr, c, col);
        }
        return;
    }
    SDL_Texture* tex = it.tex.texture;
    if (c.fill != FillMethod::None) {
        // Geometry carries the tint in its vertex colours.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        DrawGeometry(r, tex, c, c.tint);
        return;
    }
    SDL_SetTextureColorMod(tex, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.tint.a));
    // An opaque picture drawn 1:1 and unfaded is a plain copy (several times cheaper).
    bool copy = it.tex.opaque && it.sized && c.tint.a >= 1.f && c.angle == 0.f && !c.flipX;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RendererFlip flip = c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (it.sized) {
        // On whole pixels, 1:1.
        SDL_Rect dst{static_cast<int>(std::lround(c.screen.x)), static_cast<int>(std::lround(c.screen.y)), it.tex.width, it.tex.height};
        if (c.angle == 0.f && !c.flipX)
            SDL_RenderCopy(r, tex, nullptr, &dst);
        else
            SDL_RenderCopyEx(r, tex, nullptr, &dst, c.angle, nullptr, flip);
        return;
    }
    SDL_FRect dst{c.screen.x, c.screen.y, c.screen.w, c.screen.h};
    if (c.angle == 0.f && !c.flipX)
        SDL_RenderCopyF(r, tex, nullptr, &dst);
    else
        SDL_RenderCopyExF(r, tex, nullptr, &dst, c.angle, nullptr, flip);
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
            if (!it.tex.texture) return false;
            // SDL recomputes the source of a clipped, scaled copy and may sample it differently;
            // turned and mirrored copies go through a whole intermediate picture first.
            it.clipSafe = it.sized || c.angle != 0.f || c.flipX || c.fill != FillMethod::None;
        }
        b = TurnedCover(r, c.angle, centre);
    }
    if (c.clip) b = Intersect(b, RoundRect(c.clipRect));
    it.bounds = Intersect(b, screen);
    return !Empty(it.bounds);
}

// Everything about an item that shows on screen (its place in the list aside), as SDL will
// draw it: colours in bytes, and upright copies at the whole pixels SDL puts them on, so that
// a slow fade or a drift of a fraction of a pixel does not draw the same picture again.
uint64_t HashItem(const Item& it, const std::vector<QueuedText>& texts) {
    Hasher h;
    const DrawCommand& c = it.q.command;
    h.Word(c.sprite ? c.sprite->id : 0);
    h.Word(it.tex.serial);
    if (c.sprite && c.sprite->isSolid) {
        const Color& s = c.sprite->solidColor;
        h.Word(Bytes({s.r * c.tint.r, s.g * c.tint.g, s.b * c.tint.b, s.a * c.tint.a}));  // as drawn
    } else {
        h.Word(Bytes(c.tint));
    }
    h.Word(uint64_t(c.layer.index) | uint64_t(uint32_t(c.order)) << 8 | uint64_t(c.flipX) << 40 | uint64_t(c.fill) << 41);
    bool upright = c.angle == 0.f && c.fill == FillMethod::None;
    if (upright && it.q.text >= 0) {
        const QueuedText& t = texts[static_cast<size_t>(it.q.text)];
        SDL_FRect place = TextPlace(c.screen, t.style, it.tex.width, it.tex.height);
        h.Word(uint64_t(uint32_t(static_cast<int>(place.x))) << 32 | uint32_t(static_cast<int>(place.y)));
    } else if (upright && it.sized) {
        h.Word(uint64_t(uint32_t(std::lround(c.screen.x))) << 32 | uint32_t(std::lround(c.screen.y)));
    } else if (upright) {
        h.Word(uint64_t(uint32_t(static_cast<int>(c.screen.x))) << 32 | uint32_t(static_cast<int>(c.screen.y)));
        h.Word(uint64_t(uint32_t(static_cast<int>(c.screen.w))) << 32 | uint32_t(static_cast<int>(c.screen.h)));
    } else {
        h.Float(c.screen.x), h.Float(c.screen.y), h.Float(c.screen.w), h.Float(c.screen.h), h.Float(c.angle);
        h.Float(c.fill == FillMethod::None ? 1.f : c.fillAmount);
    }
    if (c.clip) {
        SDL_Rect clip = RoundRect(c.clipRect);
        h.Word(uint64_t(uint32_t(clip.x)) << 32 | uint32_t(clip.y));
        h.Word(uint64_t(uint32_t(clip.w)) << 32 | uint32_t(clip.h));
    }
    if (it.q.text >= 0) {
        const QueuedText& t = texts[static_cast<size_t>(it.q.text)];
        h.Bytes(t.utf8);
        h.Word(uint64_t(Byte(t.style.color.a)));  // the rest of the style is in the texture
    }
    return h.h;
}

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

void CollectWorld(GameObject& go, const Graphics::WorldView& view) {
    if (!go.activeSelf()) return;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* d = AsDrawable(c.get())) d->SubmitDraw(view);
    }
    const auto& children = go.children();
    for (size_t i = 0; i < children.size(); ++i) CollectWorld(*children[i], view);
}

Vec2 TargetSize() {
    auto& g = G();
    if (g.window) return {float(g.viewport.w), float(g.viewport.h)};
    return {float(g.headlessW), float(g.headlessH)};
}

void ReleaseTextures() {
    GraphicsInternal::ReleaseSpriteTextures();
    GraphicsInternal::ReleaseTextTextures();
}

void ReleaseRenderer() {
    auto& g = G();
    ReleaseTextures();
    if (g.viewTexture) SDL_DestroyTexture(g.viewTexture);
    g.viewTexture = nullptr;
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    g.renderer = nullptr;
    if (g.surface) SDL_FreeSurface(g.surface);
    g.surface = nullptr;
    g.window = nullptr;
    g.kind = TargetKind::None;
    g.drawnOnce = false;
    g.forceRedraw = true;
    g.lastRecords.clear();
}

// A software renderer drawing into a fresh surface of the view's size.
bool MakeViewSurface(int w, int h, Uint32 format) {
    auto& g = G();
    if (g.renderer) {
        ReleaseTextures();
        SDL_DestroyRenderer(g.renderer);
        g.renderer = nullptr;
    }
    if (g.surface) SDL_FreeSurface(g.surface);
    g.surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, format);
    g.renderer = g.surface ? SDL_CreateSoftwareRenderer(g.surface) : nullptr;
    if (!g.renderer) return false;
    SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_NONE);
    g.forceRedraw = true;
    g.presentAll = true;
    g.lastRecords.clear();
    return true;
}

void WindowPixels(int& w, int& h) {
    auto& g = G();
    w = h = 1;
    if (g.kind == TargetKind::Accelerated && g.renderer)
        SDL_GetRendererOutputSize(g.renderer, &w, &h);
    else if (SDL_Surface* ws = SDL_GetWindowSurface(g.window))
        w = ws->w, h = ws->h;
    else
        SDL_GetWindowSize(g.window, &w, &h);
    w = std::max(w, 1), h = std::max(h, 1);
}

bool ComputeLetterbox() {
    auto& g = G();
    int w, h;
    WindowPixels(w, h);
    // The largest 9:16 rect that fits, centred.
    int vw = w, vh = static_cast<int>(std::lround(w * 16.0 / 9.0));
    if (vh > h) {
        vh = h;
        vw = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
    }
    bool sizeChanged = vw != g.viewport.w || vh != g.viewport.h;
    g.viewport = {(w - vw) / 2, (h - vh) / 2, vw, vh};
    g.presentAll = true;
    g.forceRedraw = true;
    if (g.kind == TargetKind::Accelerated) {
        if (!sizeChanged && g.viewTexture) return true;
        if (g.viewTexture) SDL_DestroyTexture(g.viewTexture);
        g.viewTexture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vw, vh);
        if (!g.viewTexture) {
            Debug::LogError(Format("Can not make the game view (%dx%d): %s", vw, vh, SDL_GetError()));
            return false;
        }
        SDL_SetTextureBlendMode(g.viewTexture, SDL_BLENDMODE_NONE);
        return true;
    }
    if (!sizeChanged && g.surface) return true;
    // The view in the window's own pixel format, so that showing it is a plain copy.
    SDL_Surface* ws = SDL_GetWindowSurface(g.window);
    Uint32 format = ws ? ws->format->format : SDL_PIXELFORMAT_RGB888;
    if (SDL_BITSPERPIXEL(format) != 32) format = SDL_PIXELFORMAT_RGB888;
    if (!MakeViewSurface(vw, vh, format)) {
        Debug::LogError(Format("Can not make the game view (%dx%d): %s", vw, vh, SDL_GetError()));
        return false;
    }
    return true;
}

void ClearRect(SDL_Renderer* r, const SDL_Rect& rect, const Color& bg) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(r, &rect);
}

void DrawItem(SDL_Renderer* r, const Item& it, const std::vector<QueuedText>& texts) {
    if (it.q.text >= 0)
        DrawText(r, it, texts[static_cast<size_t>(it.q.text)]);
    else
        DrawSprite(r, it);
}

// Draws every item touching each rect, clipped to it, back to front.
void DrawRegions(const std::vector<Item>& items, const std::vector<SDL_Rect>& rects) {
    auto& g = G();
    SDL_Renderer* r = g.renderer;
    for (const SDL_Rect& area : rects) {
        SDL_RenderSetClipRect(r, &area);
        ClearRect(r, area, g.view.background);
        for (const Item& it : items) {
            if (Empty(Intersect(it.bounds, area))) continue;
            const DrawCommand& c = it.q.command;
            SDL_Rect clip = c.clip ? Intersect(area, RoundRect(c.clipRect)) : area;
            if (Empty(clip)) continue;
            SDL_RenderSetClipRect(r, &clip);
            DrawItem(r, it, g.texts);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

void Present(const std::vector<SDL_Rect>& rects) {
    auto& g = G();
    SDL_Renderer* r = g.renderer;
    if (g.kind == TargetKind::Accelerated) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, g.viewTexture, nullptr, &g.viewport);
        SDL_RenderPresent(r);
        return;
    }
    SDL_RenderFlush(r);
    if (!g.window) return;
    SDL_Surface* ws = SDL_GetWindowSurface(g.window);
    if (!ws) return;
    if (g.presentAll) {
        SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
        SDL_Rect at = g.viewport;
        SDL_BlitSurface(g.surface, nullptr, ws, &at);
        SDL_UpdateWindowSurface(g.window);
        g.presentAll = false;
        return;
    }
    std::vector<SDL_Rect> shown;
    for (const SDL_Rect& area : rects) {
        SDL_Rect src = area;
        SDL_Rect dst{area.x + g.viewport.x, area.y + g.viewport.y, area.w, area.h};
        SDL_BlitSurface(g.surface, &src, ws, &dst);
        shown.push_back({area.x + g.viewport.x, area.y + g.viewport.y, area.w, area.h});
    }
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(g.window, shown.data(), static_cast<int>(shown.size()));
}

// Every command as submitted, in order: equal means the frame is the last one again.
uint64_t RawHash(const std::vector<Queued>& list, const std::vector<QueuedText>& texts, const Color& background,
                 const SDL_Rect& screen) {
    Hasher h;
    h.Colour(background);
    h.Word(uint64_t(uint32_t(screen.w)) << 32 | uint32_t(screen.h));
    for (const Queued& q : list) {
        const DrawCommand& c = q.command;
        h.Word(c.sprite ? c.sprite->id : 0);
        if (c.sprite && c.sprite->isSolid) h.Colour(c.sprite->solidColor);
        h.Float(c.screen.x), h.Float(c.screen.y), h.Float(c.screen.w), h.Float(c.screen.h), h.Float(c.angle);
        h.Colour(c.tint);
        h.Float(c.fillAmount);
        h.Word(uint64_t(c.layer.index) | uint64_t(uint32_t(c.order)) << 8 | uint64_t(c.flipX) << 40 | uint64_t(c.fill) << 41 |
               uint64_t(c.clip) << 44);
        if (c.clip) h.Float(c.clipRect.x), h.Float(c.clipRect.y), h.Float(c.clipRect.w), h.Float(c.clipRect.h);
        if (q.text >= 0) {
            const QueuedText& t = texts[static_cast<size_t>(q.text)];
            h.Bytes(t.utf8);
            const TextStyle& st = t.style;
            h.Float(st.sizePx), h.Colour(st.color), h.Colour(st.outline), h.Float(st.outlinePx);
            h.Word(uint64_t(st.bold) | uint64_t(st.align) << 1);
        }
    }
    return h.h;
}

void RenderPhase() {
    auto& g = G();
    g.view = Graphics::ComputeView();
    bool drawing = g.kind != TargetKind::None && g.renderer;
    if (drawing) {
        // Active scene first: objects that survive scene loads draw above at equal keys.
        for (Scene* scene : {SceneManager::activeScene(), SceneManager::persistentScene()}) {
            if (!scene) continue;
            for (size_t i = 0; i < scene->roots.size(); ++i) CollectWorld(*scene->roots[i], g.view);
        }
    }
    auto hooks = g.hooks;  // a hook may add or remove hooks
    for (auto& h : hooks) h.run();

    std::vector<Queued> list;
    list.swap(g.queue);
    if (!drawing) {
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
        list.clear();
        if (g.queue.empty()) g.queue.swap(list);
        return;
    }
    g.lastRaw = raw;
    // Sorted through small keys: layer, then order, then submission.
    std::vector<std::pair<uint64_t, uint32_t>> keys;
    keys.reserve(list.size());
    for (uint32_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list[i].command;
        if (!Visible(c)) continue;
        uint64_t key = uint64_t(uint32_t(c.layer.index)) << 56 | uint64_t(uint32_t(c.order) ^ 0x80000000u) << 24;
        keys.emplace_back(key, i);  // equal keys keep submission order through the index
    }
    std::sort(keys.begin(), keys.end());
    GraphicsInternal::BeginTextureFrame();
    std::vector<Item> items;
    items.reserve(keys.size());
    for (const auto& key : keys) {
        const Queued& q = list[key.second];
        Item it{q};
        if (!Prepare(it, g.texts, screen)) continue;  // off screen, clipped away, or no picture
        // The texture is part of the look: a picture that settles from a scaled size bucket to
        // its exact size counts as changed and is drawn again.
        it.hash = HashItem(it, g.texts);
        items.push_back(it);
    }
    Hasher header;
    header.Colour(g.view.background);
    header.Word(uint64_t(screen.w) << 32 | uint64_t(screen.h));
    Hasher frame = header;
    for (const auto& it : items) frame.Word(it.hash);

    g.stats.lastCommandCount = static_cast<int>(items.size());
    g.lastQueued.clear();
    for (const Item& it : items) g.lastQueued.push_back(it.q);
    g.lastListStale = true;

    DirtyRegion dirty;
    bool whole = g.forceRedraw || !g.drawnOnce || header.h != g.lastHeader || g.kind == TargetKind::Accelerated;
    if (!whole && frame.h == g.stats.lastHash) {
        // Nothing at all changed.
    } else if (whole) {
        if (g.kind != TargetKind::Accelerated || g.forceRedraw || !g.drawnOnce || frame.h != g.stats.lastHash) dirty.Set(screen);
    } else {
        // What changed: items that are new, gone, or now drawn in a different order. The last
        // frame's items go into a small open-addressing table by look.
        const auto& old = g.lastRecords;
        size_t capacity = 16;
        while (capacity < old.size() * 2) capacity <<= 1;
        constexpr uint32_t kEmpty = UINT32_MAX;
        std::vector<std::pair<uint64_t, uint32_t>> table(capacity, {0, kEmpty});
        for (uint32_t i = 0; i < old.size(); ++i) {
            size_t at = (old[i].hash * 0x9E3779B97F4A7C15ull) >> 20 & (capacity - 1);
            while (table[at].second != kEmpty) at = (at + 1) & (capacity - 1);
            table[at] = {old[i].hash, i};
        }
        std::vector<bool> used(old.size(), false);
        long lastMatched = -1;
        for (const Item& it : items) {
            size_t at = (it.hash * 0x9E3779B97F4A7C15ull) >> 20 & (capacity - 1);
            long match = -1;
            // Equal looks were stored in order, so the earliest unused one comes first.
            for (; table[at].second != kEmpty; at = (at + 1) & (capacity - 1)) {
                if (table[at].first == it.hash && !used[table[at].second]) {
                    match = table[at].second;
                    break;
                }
            }
            if (match < 0) {
                dirty.Add(it.bounds);
                continue;
            }
            used[static_cast<size_t>(match)] = true;
            if (match < lastMatched)
                dirty.Add(it.bounds);
            else
                lastMatched = match;
        }
        for (size_t k = 0; k < old.size(); ++k)
            if (!used[k]) dirty.Add(old[k].bounds);
        // A region must not cut through an item that would come out differently cut: take it whole.
        for (int round = 0; round < 8 && !dirty.rects().empty(); ++round) {
            bool grown = false;
            for (const Item& it : items) {
                if (it.clipSafe) continue;
                for (const SDL_Rect& d : dirty.rects()) {
                    if (Empty(Intersect(d, it.bounds)) || Area(Intersect(d, it.bounds)) == Area(it.bounds)) continue;
                    dirty.Add(it.bounds);
                    grown = true;
                    break;
                }
            }
            if (!grown) break;
        }
        // Mostly everything: one pass over the whole screen is cheaper than many pieces.
        if (dirty.area() > Area(screen) * 6 / 10) dirty.Set(screen);
    }
    std::vector<DrawnRecord> records;
    records.reserve(items.size());
    for (const Item& it : items) records.push_back({it.hash, it.bounds});

    if (dirty.rects().empty()) {
        g.stats.framesSkipped++;
    } else {
        std::vector<SDL_Rect> rects;
        for (const SDL_Rect& r : dirty.rects())
            if (SDL_Rect c = Intersect(r, screen); !Empty(c)) rects.push_back(c);
        if (g.kind == TargetKind::Accelerated) SDL_SetRenderTarget(g.renderer, g.viewTexture);
        DrawRegions(items, rects);
        Present(rects);
        g.stats.framesDrawn++;
        g.stats.lastDirtyArea = 0;
        for (const auto& r : rects) g.stats.lastDirtyArea += Area(r);
        g.stats.lastDirtyRects = static_cast<int>(rects.size());
        g.drawnOnce = true;
        g.forceRedraw = false;
    }
    g.stats.lastHash = frame.h;
    g.lastHeader = header.h;
    // A picture drawn from a draft or a size bucket may get its own texture on a later frame.
    g.sharpenPending = false;
    for (const Item& it : items) g.sharpenPending = g.sharpenPending || (it.tex.texture && !it.sized && it.q.text < 0);
    g.lastRecords = std::move(records);
    g.lastTexts.swap(g.texts);
    g.texts.clear();
    list.clear();
    if (g.queue.empty()) g.queue.swap(list);  // keep the buffer
}

}  // namespace

// ---------------------------------------------------------------- API

namespace Graphics {

Vec2 ScreenSize() { return TargetSize(); }

void Submit(const DrawCommand& command) {
    auto& g = G();
    g.queue.push_back({command, g.sequence++, -1});
}

void SubmitText(std::string_view utf8, const Rect& box, const TextStyle& style, SortingLayer layer, int order, float angle) {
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
    g.hooks.push_back({id, std::move(hook)});
    return id;
}

void RemoveRenderHook(int id) {
    std::erase_if(G().hooks, [id](const Hook& h) { return h.id == id; });
}

void Install() {
    auto& g = G();
    if (g.installed) return;
    g.installed = true;
    Engine::AddSystem(EnginePhase::Render, RenderPhase);
}

bool CreateHeadless(int width, int height) {
    DestroyTarget();
    auto& g = G();
    g.headlessW = std::max(1, width);
    g.headlessH = std::max(1, height);
    if (!MakeViewSurface(g.headlessW, g.headlessH, SDL_PIXELFORMAT_ARGB8888)) {
        Debug::LogError(Format("Can not make the off-screen picture (%dx%d): %s", g.headlessW, g.headlessH, SDL_GetError()));
        ReleaseRenderer();
        return false;
    }
    g.kind = TargetKind::Surface;
    Install();
    return true;
}

void SetHeadlessSize(int width, int height) {
    auto& g = G();
    width = std::max(1, width), height = std::max(1, height);
    if (g.kind == TargetKind::Surface && !g.window) {
        if (width != g.headlessW || height != g.headlessH) CreateHeadless(width, height);
        return;
    }
    g.headlessW = width;
    g.headlessH = height;
}

namespace {
// Whether an OpenGL renderer is really a CPU rasteriser (Mesa llvmpipe and friends): then SDL's
// own software renderer is cheaper, with no worker threads.
bool IsSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01 /* GL_RENDERER */);
    if (!name) return false;
    std::string s(reinterpret_cast<const char*>(name));
    return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
           s.find("swrast") != std::string::npos || s.find("SWR") != std::string::npos;
}
}  // namespace

bool AttachWindow(SDL_Window* window, std::string* error) {
    DestroyTarget();
    auto& g = G();
    g.window = window;
    // PONDARA_RENDERER: "software" (the default), "accelerated", or "auto" (the GPU unless it is
    // a CPU rasteriser such as llvmpipe).
    const char* choice = SDL_getenv("PONDARA_RENDERER");
    std::string want = choice ? choice : "software";
    if (want == "accelerated" || want == "auto") {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (r && want == "auto" && IsSoftwareGl(r)) {
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
        if (r) {
            g.renderer = r;
            g.kind = TargetKind::Accelerated;
        }
    }
    if (g.kind == TargetKind::None) {
        g.kind = TargetKind::Surface;
        // Otherwise SDL's first SDL_GetWindowSurface on Linux makes a throw-away OpenGL context
        // to see whether the GPU is worth using: with Mesa's llvmpipe that loads 70 MB of LLVM
        // and a dozen threads that stay for good, and costs a third of a second at start.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    if (!ComputeLetterbox()) {
        if (error) *error = Format("can not draw into the window: %s", SDL_GetError());
        ReleaseRenderer();
        return false;
    }
    Install();
    return true;
}

void WindowResized() {
    if (G().window) ComputeLetterbox();
}

Vec2 WindowToView(Vec2 p) {
    auto& g = G();
    if (!g.window) return p;
    // Window coordinates → window pixels (they differ on high-density screens) → the view.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(g.window, &ww, &wh);
    WindowPixels(pw, ph);
    float sx = ww > 0 ? float(pw) / float(ww) : 1.f, sy = wh > 0 ? float(ph) / float(wh) : 1.f;
    return {p.x * sx - float(g.viewport.x), p.y * sy - float(g.viewport.y)};
}

void DestroyTarget() { ReleaseRenderer(); }
bool HasTarget() { return G().kind != TargetKind::None; }
bool IsHeadless() { return G().kind == TargetKind::Surface && !G().window; }
SDL_Renderer* Renderer() { return G().renderer; }

bool SaveScreenshot(const std::string& path) {
    auto& g = G();
    if (g.kind == TargetKind::None || !g.renderer) {
        Debug::LogError(Format("Screenshot \"%s\": nothing is drawn (no window and no off-screen picture)", path.c_str()));
        return false;
    }
    SDL_Surface* shot = nullptr;
    bool owned = false;
    if (g.kind == TargetKind::Surface) {
        SDL_RenderFlush(g.renderer);
        shot = g.surface;
    } else {
        shot = SDL_CreateRGBSurfaceWithFormat(0, g.viewport.w, g.viewport.h, 32, SDL_PIXELFORMAT_ARGB8888);
        owned = true;
        bool read = false;
        if (shot && SDL_SetRenderTarget(g.renderer, g.viewTexture) == 0) {
            read = SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
            SDL_SetRenderTarget(g.renderer, nullptr);
        }
        if (!read) {
            Debug::LogError(Format("Screenshot \"%s\": can not read the picture: %s", path.c_str(), SDL_GetError()));
            if (shot) SDL_FreeSurface(shot);
            return false;
        }
    }
    // Written beside the target first, so a failed write never leaves half a PNG under its name.
    std::string temp = path + ".part";
    bool ok = IMG_SavePNG(shot, temp.c_str()) == 0;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        Debug::LogError(Format("Screenshot \"%s\" could not be written: %s", path.c_str(), SDL_GetError()));
        std::remove(temp.c_str());
    }
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace Graphics

SDL_Surface* GraphicsInternal::ViewSurface() {
    SDL_RenderFlush(G().renderer);
    return G().kind == TargetKind::Surface ? G().surface : nullptr;
}

namespace Graphics {

void ForceRedraw() {
    G().forceRedraw = true;
    G().presentAll = true;
}
const FrameStats& Stats() { return G().stats; }
const std::vector<DrawnItem>& LastDrawList() {
    auto& g = G();
    if (g.lastListStale) {
        g.lastList.clear();
        for (const Queued& q : g.lastQueued)
            g.lastList.push_back({q.command, q.text >= 0 ? g.lastTexts[static_cast<size_t>(q.text)].utf8 : std::string(), q.sequence});
        g.lastListStale = false;
    }
    return g.lastList;
}

}  // namespace Graphics

}  // namespace pondara
