// PNGs of the last drawn frame, from the off-screen surface or read back from the GPU view.
#include <SDL_image.h>

#include <cstdio>

#include "platform/graphics_frame.h"
#include "platform/log.h"

namespace pondara {

using namespace GraphicsFrame;

namespace Graphics {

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

}  // namespace pondara
