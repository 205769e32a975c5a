// Where the pictures go: an off-screen surface (headless, and software windows), or a window
// through SDL's GPU renderer; the letterboxed game view inside a window, and showing a frame.
#include <cstring>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/graphics_frame.h"
#include "platform/log.h"
#include "platform/main_loop.h"

namespace pondara {

namespace GraphicsFrame {

Vec2 TargetSize() {
    auto& g = G();
    if (g.window) return {float(g.viewport.w), float(g.viewport.h)};
    return {float(g.headlessW), float(g.headlessH)};
}

namespace {

void ReleaseTextures() {
    GraphicsInternal::ReleaseSpriteTextures();
    GraphicsInternal::ReleaseTextTextures();
}

void ReleaseRenderer() {
    auto& g = G();
    ReleaseTextures();
    ReleaseBackdrop();
    if (g.viewTexture) SDL_DestroyTexture(g.viewTexture);
    g.viewTexture = nullptr;
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    g.renderer = nullptr;
    if (g.surface && !g.viewIsWindow) SDL_FreeSurface(g.surface);
    g.surface = nullptr;
    g.viewIsWindow = false;
    g.window = nullptr;
    g.kind = TargetKind::None;
    g.drawnOnce = false;
    g.forceRedraw = true;
    g.lastRecords.clear();
}

// A software renderer drawing into `into` (the window's own surface), or else into a fresh
// surface of the view's size.
bool MakeViewSurface(int w, int h, Uint32 format, SDL_Surface* into = nullptr) {
    auto& g = G();
    if (g.renderer) {
        ReleaseTextures();
        SDL_DestroyRenderer(g.renderer);
        g.renderer = nullptr;
    }
    if (g.surface && !g.viewIsWindow) SDL_FreeSurface(g.surface);
    g.viewIsWindow = into != nullptr;
    g.surface = into ? into : SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, format);
    g.renderer = g.surface ? SDL_CreateSoftwareRenderer(g.surface) : nullptr;
    if (!g.renderer) return false;
    SDL_SetSurfaceBlendMode(g.surface, SDL_BLENDMODE_NONE);
    g.forceRedraw = true;
    g.presentAll = true;
    g.lastRecords.clear();
    return true;
}

bool ComputeLetterbox();

// The window's surface. SDL makes it again after a resize, freeing the old one the moment it is
// asked for: a view drawn straight into the old one is made again at once, before anything is
// drawn into freed pixels.
SDL_Surface* WindowSurface() {
    auto& g = G();
    SDL_Surface* ws = SDL_GetWindowSurface(g.window);
    static bool remaking = false;
    if (g.viewIsWindow && ws != g.surface && !remaking) {
        if (g.renderer) {
            ReleaseTextures();
            SDL_DestroyRenderer(g.renderer);
            g.renderer = nullptr;
        }
        g.surface = nullptr;
        g.viewIsWindow = false;
        remaking = true;
        ComputeLetterbox();
        remaking = false;
    }
    return ws;
}

void WindowPixels(int& w, int& h) {
    auto& g = G();
    w = h = 1;
    if (g.kind == TargetKind::Accelerated && g.renderer)
        SDL_GetRendererOutputSize(g.renderer, &w, &h);
    else if (SDL_Surface* ws = WindowSurface())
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
    SDL_Surface* ws = WindowSurface();
    // A view as big as the window is drawn straight into the window's surface: showing it is
    // then only telling the display what changed, with no copy. Otherwise the view is a surface
    // of its own in the window's pixel format, so that showing it is a plain copy.
    Uint32 format = ws ? ws->format->format : Uint32(SDL_PIXELFORMAT_RGB888);
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_RGB888;
    bool direct = ws && ws->w == vw && ws->h == vh && ws->format->format == format;
    if (g.surface && (direct ? g.surface == ws : !sizeChanged && !g.viewIsWindow)) return true;
    if (!MakeViewSurface(vw, vh, format, direct ? ws : nullptr)) {
        Debug::LogError(Format("Can not make the game view (%dx%d): %s", vw, vh, SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace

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
    if (g.viewIsWindow) {
        // Drawn in place. After a resize SDL refuses until the surface is asked for again,
        // which the resize's event does.
        if (g.presentAll)
            SDL_UpdateWindowSurface(g.window);
        else if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(g.window, rects.data(), static_cast<int>(rects.size()));
        g.presentAll = false;
        return;
    }
    SDL_Surface* ws = WindowSurface();
    if (!ws || g.viewIsWindow) return;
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

}  // namespace GraphicsFrame

using namespace GraphicsFrame;

namespace Graphics {

Vec2 ScreenSize() { return TargetSize(); }

bool CreateHeadless(int width, int height) {
    DestroyTarget();
    auto& g = G();
    g.headlessW = std::max(1, width);
    g.headlessH = std::max(1, height);
    if (!MakeViewSurface(g.headlessW, g.headlessH, SDL_PIXELFORMAT_ARGB8888)) {
        Debug::LogError(
            Format("Can not make the off-screen picture (%dx%d): %s", g.headlessW, g.headlessH, SDL_GetError()));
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
        if (width != g.headlessW || height != g.headlessH) {
            // A failure is logged and leaves no target: nothing is drawn until one is made.
            [[maybe_unused]] bool made = CreateHeadless(width, height);
        }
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
    // <prefix>RENDERER: "software" (the default), "accelerated", or "auto" (the GPU unless it is
    // a CPU rasteriser such as llvmpipe).
    const char* choice = Application::Environment("RENDERER");
    // In a web page the GPU renderer is WebGL and draws at the screen's own pixel density.
    std::string want = choice ? choice : FramesComeFromBrowser() ? "accelerated" : "software";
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

Vec2 ViewToWindow(Vec2 p) {
    auto& g = G();
    if (!g.window) return p;
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(g.window, &ww, &wh);
    WindowPixels(pw, ph);
    float sx = ww > 0 ? float(pw) / float(ww) : 1.f, sy = wh > 0 ? float(ph) / float(wh) : 1.f;
    return {(p.x + float(g.viewport.x)) / sx, (p.y + float(g.viewport.y)) / sy};
}

void DestroyTarget() { ReleaseRenderer(); }
bool HasTarget() { return G().kind != TargetKind::None; }
bool IsHeadless() { return G().kind == TargetKind::Surface && !G().window; }
SDL_Renderer* Renderer() { return G().renderer; }

void ForceRedraw() {
    G().forceRedraw = true;
    G().presentAll = true;
}

}  // namespace Graphics

SDL_Surface* GraphicsInternal::ViewSurface() {
    SDL_RenderFlush(G().renderer);
    return G().kind == TargetKind::Surface ? G().surface : nullptr;
}

}  // namespace pondara
