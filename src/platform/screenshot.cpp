// PNGs of the last drawn frame, from the off-screen surface or read back from the GPU view.
#include <SDL_image.h>

#include <string>

#include "platform/file_io.h"
#include "platform/graphics_frame.h"
#include "platform/log.h"

namespace pondara {

using namespace GraphicsFrame;

namespace Graphics {

namespace {
// A PNG of the surface into `out`, through a write-only stream that appends to the string.
bool EncodePng(SDL_Surface* surface, std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return IMG_SavePNG_RW(surface, rw, 1) == 0;
}
}  // namespace

bool SaveScreenshot(const std::string& path) {
    auto& g = G();
    if (g.kind == TargetKind::None || !g.renderer) {
        Debug::LogError(
            Format("Screenshot \"%s\": nothing is drawn (no window and no off-screen picture)", path.c_str()));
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
    // Encoded in memory, then written whole or not at all: the PNG writer does not notice a full
    // disk, and a half picture under the name would pass for a good one.
    std::string png;
    bool ok = EncodePng(shot, png);
    std::string error = ok ? "" : SDL_GetError();
    if (ok) ok = WriteWholeFileAtomically(path, png, error);
    if (!ok) Debug::LogError(Format("Screenshot \"%s\" could not be written: %s", path.c_str(), error.c_str()));
    if (owned) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace Graphics

}  // namespace pondara
