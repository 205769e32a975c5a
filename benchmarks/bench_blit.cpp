// Drawing one picture onto a 540 × 960 software view, our own loops against SDL's software
// renderer doing the same: pixels drawn per second (items_per_second). Arg 0 is the case, arg 1
// 0 for ours, 1 for SDL's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/blit.h"

namespace pondara {
namespace {

struct BlitCase {
    const char* name;
    int w, h;     // the picture
    bool opaque;  // every pixel opaque (else a disc with a soft edge on a clear ground)
    float tint[4];
    float drawnW, drawnH;  // 0: 1:1
    float degrees;
};
// The position in this table is the benchmark's "case" argument, so a new row also needs its index
// in the ArgsProduct list below.
const BlitCase kCases[] = {
    {"opaque 1:1 copy", 256, 256, true, {1, 1, 1, 1}, 0, 0, 0},
    {"1:1 blend", 128, 128, false, {1, 1, 1, 1}, 0, 0, 0},
    {"1:1 blend, tinted and faded", 128, 128, false, {1, 0.8f, 0.6f, 0.7f}, 0, 0, 0},
    {"scaled blend (128 to 150.5 px)", 128, 128, false, {1, 1, 1, 1}, 150.5f, 150.5f, 0},
    {"scaled blend, faded (128 to 100 px)", 128, 128, false, {1, 1, 1, 0.6f}, 100, 100, 0},
    {"turned 30 degrees", 96, 58, false, {1, 1, 1, 1}, 96, 58, 30},
};

// Returns straight ARGB, not premultiplied. The disc is solid up to 7/8 of its radius and fades to
// clear at the rim: at 0.95 of the radius, (1 - 0.95) * 8 = 0.4 gives alpha 102.
uint32_t PlainPixel(const BlitCase& c, int x, int y) {
    if (c.opaque) return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x40u;
    double dx = (x + 0.5 - c.w / 2.0) / (c.w / 2.0), dy = (y + 0.5 - c.h / 2.0) / (c.h / 2.0);
    double edge = std::clamp((1.0 - std::sqrt(dx * dx + dy * dy)) * 8.0, 0.0, 1.0);
    uint32_t a = uint32_t(std::lround(edge * 255));
    return a << 24 | uint32_t(x * 2 & 255) << 16 | uint32_t(y * 2 & 255) << 8 | 0x80u;
}

void BM_BlitOntoSoftwareView(benchmark::State& state) {
    const BlitCase& c = kCases[state.range(0)];
    const bool sdl = state.range(1) == 1;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Both sides get the same picture, SDL in straight alpha and the loops premultiplied. These
    // rows are packed with a stride of c.w, whereas the surface's stride is its pitch in bytes
    // over 4.
    std::vector<uint32_t> premultiplied(size_t(c.w) * c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            uint32_t p = PlainPixel(c, x, y);
            static_cast<uint32_t*>(pic->pixels)[y * (pic->pitch / 4) + x] = p;
            premultiplied[size_t(y) * c.w + x] = Blit::Premultiply(p);
        }
    SDL_FillRect(view, nullptr, 0xFF336699u);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(view);
    SDL_Texture* t = r ? SDL_CreateTextureFromSurface(r, pic) : nullptr;
    if (!t) {
        state.SkipWithError("no software renderer");
        return;
    }
    auto byte = [](float v) { return Uint8(std::lround(v * 255)); };
    // Blending is off only for an opaque, unfaded picture, so SDL may copy just where our side
    // calls Blit::Copy.
    SDL_SetTextureBlendMode(t, c.opaque && c.tint[3] >= 1.f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, byte(c.tint[0]), byte(c.tint[1]), byte(c.tint[2]));
    SDL_SetTextureAlphaMod(t, byte(c.tint[3]));
    Blit::Source src{premultiplied.data(), c.w, c.h, c.w};
    // Points at the view's own pixels, so both sides write to the same memory.
    Blit::Target dst{static_cast<uint32_t*>(view->pixels), view->w, view->h, view->pitch / 4};
    Blit::Tint tint = Blit::TintOf(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
    const Blit::Box clip{0, 0, view->w, view->h};
    // At this position even the 256-pixel picture ends at 456 by 556, inside the view, so the clip
    // cuts nothing off.
    const float x = 200, y = 300, w = c.drawnW > 0 ? c.drawnW : float(c.w), h = c.drawnH > 0 ? c.drawnH : float(c.h);
    // A scaled or turned picture needs BlendPlaced; the 1:1 cases take whole-pixel positions.
    const bool placed = c.drawnW > 0 || c.degrees != 0.f;
    for (auto _ : state) {
        if (sdl) {
            SDL_FRect at{x, y, w, h};
            if (c.degrees != 0.f)
                SDL_RenderCopyExF(r, t, nullptr, &at, c.degrees, nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(r, t, nullptr, &at);
            // SDL may queue draw calls; without the flush the loop could time the queueing rather
            // than the drawing.
            SDL_RenderFlush(r);
        } else if (placed) {
            Blit::BlendPlaced(src, dst, {x, y, w, h, c.degrees, false}, clip, tint);
        } else if (c.opaque && tint.White()) {
            Blit::Copy(src, dst, int(x), int(y), clip);
        } else {
            Blit::Blend(src, dst, int(x), int(y), clip, tint);
        }
        // Makes the compiler treat the written pixels as read, so the drawing can't be dropped.
        benchmark::ClobberMemory();
    }
    // Counts the drawn rectangle before turning, clear pixels included: 96 * 58 = 5568 for the
    // turned case, and 150.5 rounds to 151 a side.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::lround(w)) * int64_t(std::lround(h)));
    state.SetLabel(std::string(c.name) + (sdl ? ", SDL's" : ", ours"));
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(pic);
    SDL_FreeSurface(view);
}
BENCHMARK(BM_BlitOntoSoftwareView)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"case", "sdl"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pondara
