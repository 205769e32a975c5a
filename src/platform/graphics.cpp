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

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/graphics_internal.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace pondara {

namespace {
constexpr const char* kLayerNames[] = {"Background", "Default", "Tile", "Border", "Waffle",
                                       "Item",       "Cage",    "Effect", "UI",   "UILayer"};
}

SortingLayer SortingLayerFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kLayerNames); ++i)
        if (name == kLayerNames[i]) return static_cast<SortingLayer>(i);
    return SortingLayer::Default;
}

const char* SortingLayerName(SortingLayer layer) {
    auto i = static_cast<size_t>(layer);
    return i < std::size(kLayerNames) ? kLayerNames[i] : "Default";
}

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

enum class TargetKind { None, Headless, Window };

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

struct GraphicsState {
    bool installed = false;
    TargetKind kind = TargetKind::None;
    int headlessW = 720, headlessH = 1280;
    SDL_Surface* surface = nullptr;     // headless pixels
    SDL_Window* window = nullptr;       // not owned
    SDL_Texture* viewTexture = nullptr; // the game view inside the window
    SDL_Rect viewport{0, 0, 0, 0};      // where the view sits in the window
    SDL_Renderer* renderer = nullptr;
    Graphics::WorldView view;
    std::vector<Queued> queue;
    std::vector<QueuedText> texts;
    uint64_t sequence = 0;
    std::vector<Hook> hooks;
    int nextHookId = 1;
    bool forceRedraw = true;
    bool drawnOnce = false;
    Graphics::FrameStats stats;
    std::vector<Graphics::DrawnItem> lastList;
};

GraphicsState& G() {
    static GraphicsState g;
    return g;
}

uint64_t Mix(uint64_t h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <class T>
uint64_t MixValue(uint64_t h, const T& v) {
    return Mix(h, &v, sizeof v);
}

uint64_t HashItem(uint64_t h, const Queued& q, const std::vector<QueuedText>& texts) {
    const DrawCommand& c = q.command;
    if (c.sprite) {
        h = MixValue(h, c.sprite->id);
        if (c.sprite->isSolid) h = MixValue(h, c.sprite->solidColor);
    } else {
        h = MixValue(h, uint64_t(0));
    }
    float numbers[] = {c.screen.x, c.screen.y, c.screen.w, c.screen.h, c.angle, c.tint.r, c.tint.g, c.tint.b, c.tint.a, c.fillAmount};
    h = Mix(h, numbers, sizeof numbers);
    int flags[] = {static_cast<int>(c.layer), c.order, c.flipX ? 1 : 0, static_cast<int>(c.fill), c.clip ? 1 : 0};
    h = Mix(h, flags, sizeof flags);
    if (c.clip) h = MixValue(h, c.clipRect);
    if (q.text >= 0) {
        const QueuedText& t = texts[static_cast<size_t>(q.text)];
        h = Mix(h, t.utf8.data(), t.utf8.size());
        const TextStyle& s = t.style;
        float style[] = {s.sizePx, s.color.r, s.color.g, s.color.b, s.color.a, s.outline.r, s.outline.g, s.outline.b, s.outline.a, s.outlinePx};
        h = Mix(h, style, sizeof style);
        int sf[] = {s.bold ? 1 : 0, static_cast<int>(s.align)};
        h = Mix(h, sf, sizeof sf);
    }
    return h;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_Rect RoundRect(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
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

void DrawText(SDL_Renderer* r, const DrawCommand& c, const QueuedText& t) {
    auto tex = GraphicsInternal::TextTexture(t.utf8, t.style);
    if (!tex.texture) return;
    const Rect& box = c.screen;
    float x = box.x + (box.w - tex.width) * 0.5f;
    if (t.style.align == TextStyle::Align::Left) x = box.x;
    if (t.style.align == TextStyle::Align::Right) x = box.x + box.w - tex.width;
    float y = box.y + (box.h - tex.height) * 0.5f;
    SDL_FRect dst{x, y, float(tex.width), float(tex.height)};
    SDL_SetTextureColorMod(tex.texture, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
    SDL_SetTextureAlphaMod(tex.texture, Byte(t.style.color.a * c.tint.a));
    if (c.angle == 0.f) {
        SDL_RenderCopyF(r, tex.texture, nullptr, &dst);
    } else {
        SDL_FPoint centre{box.x + box.w * 0.5f - x, box.y + box.h * 0.5f - y};
        SDL_RenderCopyExF(r, tex.texture, nullptr, &dst, c.angle, &centre, SDL_FLIP_NONE);
    }
}

void DrawSprite(SDL_Renderer* r, const DrawCommand& c) {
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
    float a = s.aspect();
    float need = a >= 1 ? std::max(c.screen.w, c.screen.h * a) : std::max(c.screen.h, c.screen.w / a);
    auto tex = GraphicsInternal::SpriteTexture(s, need);
    if (!tex.texture) return;
    if (c.fill == FillMethod::None) {
        SDL_SetTextureColorMod(tex.texture, Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b));
        SDL_SetTextureAlphaMod(tex.texture, Byte(c.tint.a));
        SDL_FRect dst{c.screen.x, c.screen.y, c.screen.w, c.screen.h};
        if (c.angle == 0.f && !c.flipX)
            SDL_RenderCopyF(r, tex.texture, nullptr, &dst);
        else
            SDL_RenderCopyExF(r, tex.texture, nullptr, &dst, c.angle, nullptr, c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    } else {
        // Geometry carries the tint in its vertex colours.
        SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex.texture, 255);
        DrawGeometry(r, tex.texture, c, c.tint);
    }
}

bool Visible(const DrawCommand& c, Vec2 screen) {
    if (c.tint.a <= 0.f || c.screen.w == 0.f || c.screen.h == 0.f) return false;
    if (c.fill != FillMethod::None && c.fillAmount <= 0.f) return false;
    // A rotated rect stays inside the circle around it.
    float cx = c.screen.x + c.screen.w * 0.5f, cy = c.screen.y + c.screen.h * 0.5f;
    float radius = 0.5f * std::sqrt(c.screen.w * c.screen.w + c.screen.h * c.screen.h);
    if (cx + radius < 0 || cy + radius < 0 || cx - radius > screen.x || cy - radius > screen.y) return false;
    if (c.clip && (c.clipRect.w <= 0 || c.clipRect.h <= 0)) return false;
    return true;
}

void CollectWorld(GameObject& go, const Graphics::WorldView& view) {
    if (!go.activeSelf()) return;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (auto* d = dynamic_cast<WorldDrawable*>(c.get())) d->SubmitDraw(view);
    }
    const auto& children = go.children();
    for (size_t i = 0; i < children.size(); ++i) CollectWorld(*children[i], view);
}

Vec2 TargetSize() {
    auto& g = G();
    if (g.kind == TargetKind::Window) return {float(g.viewport.w), float(g.viewport.h)};
    return {float(g.headlessW), float(g.headlessH)};
}

void ComputeLetterbox() {
    auto& g = G();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g.renderer, &w, &h);
    w = std::max(w, 1), h = std::max(h, 1);
    // The largest 9:16 rect that fits, centred.
    int vw = w, vh = static_cast<int>(std::lround(w * 16.0 / 9.0));
    if (vh > h) {
        vh = h;
        vw = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
    }
    g.viewport = {(w - vw) / 2, (h - vh) / 2, vw, vh};
    if (g.viewTexture) SDL_DestroyTexture(g.viewTexture);
    g.viewTexture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vw, vh);
    if (!g.viewTexture) Debug::LogError(Format("Can not make the game view (%dx%d): %s", vw, vh, SDL_GetError()));
    SDL_SetTextureBlendMode(g.viewTexture, SDL_BLENDMODE_NONE);
    g.forceRedraw = true;
}

void ReleaseRenderer() {
    auto& g = G();
    GraphicsInternal::ReleaseSpriteTextures();
    GraphicsInternal::ReleaseTextTextures();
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
}

void DrawList(std::vector<Queued>& list) {
    auto& g = G();
    SDL_Renderer* r = g.renderer;
    if (g.kind == TargetKind::Window) SDL_SetRenderTarget(r, g.viewTexture);
    SDL_RenderSetClipRect(r, nullptr);
    const Color& bg = g.view.background;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(r);
    bool clipped = false;
    for (const Queued& q : list) {
        const DrawCommand& c = q.command;
        if (c.clip) {
            SDL_Rect clip = RoundRect(c.clipRect);
            SDL_RenderSetClipRect(r, &clip);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(r, nullptr);
            clipped = false;
        }
        if (q.text >= 0)
            DrawText(r, c, g.texts[static_cast<size_t>(q.text)]);
        else if (c.sprite)
            DrawSprite(r, c);
    }
    SDL_RenderSetClipRect(r, nullptr);
    if (g.kind == TargetKind::Window) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, g.viewTexture, nullptr, &g.viewport);
        SDL_RenderPresent(r);
    } else {
        SDL_RenderFlush(r);
    }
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
    Vec2 screen = TargetSize();
    std::erase_if(list, [&](const Queued& q) { return !Visible(q.command, screen); });
    std::sort(list.begin(), list.end(), [](const Queued& a, const Queued& b) {
        if (a.command.layer != b.command.layer) return a.command.layer < b.command.layer;
        if (a.command.order != b.command.order) return a.command.order < b.command.order;
        return a.sequence < b.sequence;
    });
    uint64_t h = 1469598103934665603ull;
    h = MixValue(h, g.view.background);
    h = MixValue(h, screen);
    for (const Queued& q : list) h = HashItem(h, q, g.texts);

    g.stats.lastCommandCount = static_cast<int>(list.size());
    g.lastList.clear();
    for (const Queued& q : list)
        g.lastList.push_back({q.command, q.text >= 0 ? g.texts[static_cast<size_t>(q.text)].utf8 : std::string(), q.sequence});

    if (!g.forceRedraw && g.drawnOnce && h == g.stats.lastHash) {
        g.stats.framesSkipped++;
    } else {
        DrawList(list);
        g.stats.framesDrawn++;
        g.stats.lastHash = h;
        g.drawnOnce = true;
        g.forceRedraw = false;
    }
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
    g.surface = SDL_CreateRGBSurfaceWithFormat(0, g.headlessW, g.headlessH, 32, SDL_PIXELFORMAT_ARGB8888);
    g.renderer = g.surface ? SDL_CreateSoftwareRenderer(g.surface) : nullptr;
    if (!g.renderer) {
        Debug::LogError(Format("Can not make the off-screen picture (%dx%d): %s", g.headlessW, g.headlessH, SDL_GetError()));
        ReleaseRenderer();
        return false;
    }
    g.kind = TargetKind::Headless;
    g.forceRedraw = true;
    Install();
    return true;
}

void SetHeadlessSize(int width, int height) {
    auto& g = G();
    width = std::max(1, width), height = std::max(1, height);
    if (g.kind == TargetKind::Headless) {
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
    const char* choice = SDL_getenv("PONDARA_RENDERER");
    std::string want = choice ? choice : "software";
    SDL_Renderer* r = nullptr;
    if (want == "accelerated" || want == "auto") {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (r && want == "auto" && IsSoftwareGl(r)) {
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        if (error) *error = Format("can not draw into the window: %s", SDL_GetError());
        return false;
    }
    g.renderer = r;
    g.window = window;
    g.kind = TargetKind::Window;
    ComputeLetterbox();
    if (!g.viewTexture) {
        if (error) *error = Format("can not draw into the window: %s", SDL_GetError());
        ReleaseRenderer();
        return false;
    }
    Install();
    return true;
}

void WindowResized() {
    if (G().kind == TargetKind::Window) ComputeLetterbox();
}

Vec2 WindowToView(Vec2 p) {
    auto& g = G();
    if (g.kind != TargetKind::Window) return p;
    return {p.x - float(g.viewport.x), p.y - float(g.viewport.y)};
}

void DestroyTarget() { ReleaseRenderer(); }
bool HasTarget() { return G().kind != TargetKind::None; }
bool IsHeadless() { return G().kind == TargetKind::Headless; }
SDL_Renderer* Renderer() { return G().renderer; }

bool SaveScreenshot(const std::string& path) {
    auto& g = G();
    if (g.kind == TargetKind::None || !g.renderer) {
        Debug::LogError(Format("Screenshot \"%s\": nothing is drawn (no window and no off-screen picture)", path.c_str()));
        return false;
    }
    SDL_Surface* shot = nullptr;
    bool owned = false;
    if (g.kind == TargetKind::Headless) {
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

void ForceRedraw() { G().forceRedraw = true; }
const FrameStats& Stats() { return G().stats; }
const std::vector<DrawnItem>& LastDrawList() { return G().lastList; }

}  // namespace Graphics

}  // namespace pondara
