// Drawing the frame's items: pictures (whole, tinted, turned, mirrored or partly filled), solid
// colours and texts. A software view draws pictures and solid colours with our own loops
// (platform/blit.h); texts and filled shapes, and every item of a GPU view, go through SDL's
// renderer.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/blit.h"
#include "platform/graphics_frame.h"

namespace pondara {

bool GraphicsInternal::OwnPictures() {
    const GraphicsFrame::GraphicsState& g = GraphicsFrame::G();
    if (g.kind != GraphicsFrame::TargetKind::Surface || !g.surface || SDL_MUSTLOCK(g.surface)) return false;
    // <prefix>BLIT=sdl draws through SDL's software blitters instead, to compare; read once per
    // view made.
    static const SDL_Surface* readFor = nullptr;
    static bool sdl = false;
    if (readFor != g.surface) {
        const char* v = Application::Environment("BLIT");
        sdl = v && std::string_view(v) == "sdl";
        readFor = g.surface;
    }
    if (sdl) return false;
    Uint32 f = g.surface->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
}

namespace GraphicsFrame {

namespace {

SDL_Texture* TextureOf(SDL_Renderer* r, const GraphicsInternal::TextureRef& ref) {
    return ref.texture ? ref.texture : ref.picture ? ref.picture->Texture(r) : nullptr;
}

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

// The turned copy of each item, looked up once per frame however many regions it is drawn in.
struct TurnedLookups {
    std::vector<GraphicsInternal::TurnedTexture> copies;
    std::vector<bool> looked;
    int64_t dropped = -1;  // the cache's count when these were looked up
};
TurnedLookups& Lookups() {
    static TurnedLookups* l = new TurnedLookups();
    return *l;
}

const GraphicsInternal::TurnedTexture& TurnedCopyOf(SDL_Renderer* r, const Item& it, size_t index, int fade) {
    TurnedLookups& l = Lookups();
    if (!l.looked[index]) {
        const DrawCommand& c = it.q.command;
        l.copies[index] =
            GraphicsInternal::TurnedPicture(r, it.tex, it.tex.width, it.tex.height, c.angle, c.flipX, fade);
        // A copy made for this item may have pushed out one looked up for another.
        if (int64_t dropped = GraphicsInternal::TurnedTextureStats().dropped; dropped != l.dropped) {
            std::fill(l.looked.begin(), l.looked.end(), false);
            l.dropped = dropped;
        }
        l.looked[index] = true;
    }
    return l.copies[index];
}

// A turned or mirrored picture drawn 1:1 on the software renderer, from the kept turned copies:
// placed so that its centre is where the turned picture's centre would be. False when it can
// not be.
bool DrawTurned(SDL_Renderer* r, const Item& it, size_t index) {
    const DrawCommand& c = it.q.command;
    int w = it.tex.width, h = it.tex.height;
    int fade = GraphicsInternal::BakedFade(c.tint);
    GraphicsInternal::TurnedTexture t = TurnedCopyOf(r, it, index, fade);
    if (!t.texture) return false;
    SDL_SetTextureColorMod(t.texture, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
    SDL_SetTextureAlphaMod(t.texture, fade == 255 ? Byte(c.tint.a) : 255);
    SDL_Rect dst{static_cast<int>(GraphicsInternal::RoundToLong(c.screen.x)) - (t.width - w) / 2,
                 static_cast<int>(GraphicsInternal::RoundToLong(c.screen.y)) - (t.height - h) / 2, t.width, t.height};
    SDL_RenderCopy(r, t.texture, nullptr, &dst);
    return true;
}

void DrawSprite(SDL_Renderer* r, const Item& it, size_t index) {
    const DrawCommand& c = it.q.command;
    const Sprite& s = *c.sprite;
    if (s.isSolid) {
        Color col{s.solidColor.r * c.tint.r, s.solidColor.g * c.tint.g, s.solidColor.b * c.tint.b,
                  s.solidColor.a * c.tint.a};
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
    SDL_Texture* tex = TextureOf(r, it.tex);
    if (!tex) return;
    if (c.fill != FillMethod::None) {
        // Geometry carries the tint in its vertex colours.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        DrawGeometry(r, tex, c, c.tint);
        return;
    }
    // Kept copies only pay off for a picture drawn 1:1 (a steady size); one changing size every
    // frame would make a new copy every frame.
    if (DrawnFromTurnedCopy(it) && DrawTurned(r, it, index)) return;
    SDL_SetTextureColorMod(tex, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.tint.a));
    // An opaque picture drawn 1:1 and unfaded is a plain copy (several times cheaper).
    bool copy = it.tex.opaque && it.sized && c.tint.a >= 1.f && c.angle == 0.f && !c.flipX;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RendererFlip flip = c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    if (it.sized) {
        // On whole pixels, 1:1.
        SDL_Rect dst{static_cast<int>(GraphicsInternal::RoundToLong(c.screen.x)),
                     static_cast<int>(GraphicsInternal::RoundToLong(c.screen.y)), it.tex.width, it.tex.height};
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

Blit::Box BoxOf(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }
Blit::Source SourceOf(const GraphicsInternal::Picture& p) { return {p.pixels.data(), p.width, p.height, p.width}; }
Blit::Tint TintOf(const Color& c) { return Blit::TintOf(c.r, c.g, c.b, c.a); }

// An item drawn by our own loops onto the software view; false for what SDL draws (texts,
// filled shapes).
bool DrawOwn(SDL_Renderer* r, const Blit::Target& view, const Item& it, size_t index, const SDL_Rect& clip) {
    const DrawCommand& c = it.q.command;
    if (it.q.text >= 0 || c.fill != FillMethod::None) return false;
    const Blit::Box box = BoxOf(clip);
    const Sprite& s = *c.sprite;
    if (s.isSolid) {
        if (c.angle != 0.f) return false;
        Blit::Tint t = Blit::TintOf(s.solidColor.r * c.tint.r, s.solidColor.g * c.tint.g, s.solidColor.b * c.tint.b,
                                    s.solidColor.a * c.tint.a);
        // The pixels whose centres the rect covers.
        Rect q = c.screen;
        int x0 = static_cast<int>(std::ceil(q.x - 0.5f)), y0 = static_cast<int>(std::ceil(q.y - 0.5f));
        int x1 = static_cast<int>(std::ceil(q.x + q.w - 0.5f)), y1 = static_cast<int>(std::ceil(q.y + q.h - 0.5f));
        Blit::Fill(view, {x0, y0, x1 - x0, y1 - y0}, box,
                   uint32_t(t.a) << 24 | uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b);
        return true;
    }
    const GraphicsInternal::Picture* picture = it.tex.picture;
    if (!picture) return false;
    int w = it.tex.width, h = it.tex.height;
    if (DrawnFromTurnedCopy(it)) {
        int fade = GraphicsInternal::BakedFade(c.tint);
        const GraphicsInternal::TurnedTexture& t = TurnedCopyOf(r, it, index, fade);
        if (t.picture) {
            // A baked fade is in the copy's pixels (and only white tints are baked).
            Blit::Tint tint = fade == 255 ? TintOf(c.tint) : Blit::Tint{};
            int x = static_cast<int>(GraphicsInternal::RoundToLong(c.screen.x)) - (t.width - w) / 2;
            int y = static_cast<int>(GraphicsInternal::RoundToLong(c.screen.y)) - (t.height - h) / 2;
            Blit::Blend(SourceOf(*t.picture), view, x, y, box, tint);
            return true;
        }
    }
    Blit::Tint tint = TintOf(c.tint);
    if (it.sized) {
        // On whole pixels, 1:1.
        int x = static_cast<int>(GraphicsInternal::RoundToLong(c.screen.x));
        int y = static_cast<int>(GraphicsInternal::RoundToLong(c.screen.y));
        if (c.angle == 0.f && !c.flipX) {
            if (it.tex.opaque && tint.White())
                Blit::Copy(SourceOf(*picture), view, x, y, box);
            else
                Blit::Blend(SourceOf(*picture), view, x, y, box, tint);
        } else {
            Blit::BlendPlaced(SourceOf(*picture), view, {float(x), float(y), float(w), float(h), c.angle, c.flipX}, box,
                              tint);
        }
        return true;
    }
    Blit::BlendPlaced(SourceOf(*picture), view, {c.screen.x, c.screen.y, c.screen.w, c.screen.h, c.angle, c.flipX}, box,
                      tint);
    return true;
}

void ClearRect(SDL_Renderer* r, const SDL_Rect& rect, const Color& bg) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRect(r, &rect);
}

void DrawItem(SDL_Renderer* r, const Item& it, size_t index, const std::vector<QueuedText>& texts) {
    if (it.q.text >= 0)
        DrawText(r, it, texts[static_cast<size_t>(it.q.text)]);
    else
        DrawSprite(r, it, index);
}

}  // namespace

void DrawRegions(SDL_Renderer* r, std::span<const Item> items, const std::vector<QueuedText>& texts,
                 const std::vector<SDL_Rect>& rects, const Color* background) {
    TurnedLookups& lookups = Lookups();
    lookups.copies.assign(items.size(), {});
    lookups.looked.assign(items.size(), false);
    lookups.dropped = GraphicsInternal::TurnedTextureStats().dropped;
    const bool own = GraphicsInternal::OwnPictures();
    Blit::Target view;
    if (own) {
        SDL_Surface* s = G().surface;
        view = {static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4};
        // What SDL was asked to draw lands first.
        SDL_RenderFlush(r);
    }
    for (const SDL_Rect& area : rects) {
        if (background && own) {
            Blit::Fill(view, BoxOf(area), BoxOf(area),
                       0xFF000000u | uint32_t(Byte(background->r)) << 16 | uint32_t(Byte(background->g)) << 8 |
                           Byte(background->b));
        } else if (background) {
            SDL_RenderSetClipRect(r, &area);
            ClearRect(r, area, *background);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (Empty(Intersect(it.bounds, area))) continue;
            const DrawCommand& c = it.q.command;
            SDL_Rect clip = c.clip ? Intersect(area, RoundRect(c.clipRect)) : area;
            if (Empty(clip)) continue;
            if (own && DrawOwn(r, view, it, i, clip)) continue;
            SDL_RenderSetClipRect(r, &clip);
            DrawItem(r, it, i, texts);
            // Our own loops draw next: SDL's drawing must be in the pixels by then.
            if (own) SDL_RenderFlush(r);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace GraphicsFrame

}  // namespace pondara
