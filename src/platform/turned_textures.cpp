// Turned and mirrored pictures, kept: SDL's software renderer turns a picture pixel by pixel on
// every draw, which made a tank of swimming koi cost a few percent of a core at rest. A turned
// picture is drawn once per angle step into a texture of its own and then copied like any other.
// A fade held for a while (the aquarium's breathing light) is kept the same way, baked in: SDL
// blends a picture with a fade of its own through a generic per-pixel path about five times
// slower than one whose alpha is all in its pixels.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>

#include "platform/graphics_internal.h"

namespace pondara::GraphicsInternal {

namespace {

constexpr int kStepsPerDegree = 1;  // a degree: under a pixel at the edge of a koi
constexpr int kSteps = 360 * kStepsPerDegree;
constexpr int64_t kMostPixels = 192 * 192;
constexpr int kTinySide = 16;

// Tiny pictures (sparkles, flakes) turn in coarser steps: at their size a few degrees move no
// corner by half a pixel, and one that spins then needs a few dozen copies instead of 360.
int DegreesPerStep(int w, int h) {
    if (std::max(w, h) > kTinySide) return 1;
    double corner = 0.5 * std::hypot(double(w), double(h));
    // Rounded to the nearest step, a turn is off by half a step at most.
    double most = 180.0 / 3.14159265358979323846 / std::max(corner, 0.5);
    for (int d : {90, 45, 30, 20, 15, 10, 9, 8, 6, 5, 4, 3, 2})
        if (d <= most) return d;
    return 1;
}
// Upright faded copies: a sixteenth-step fade visits only a few levels, so big pictures pay.
constexpr int64_t kMostFadedPixels = 512 * 1024;

struct Key {
    uint64_t serial;
    int w, h, step;
    bool flip;
    int fade;
    bool operator==(const Key& o) const {
        return serial == o.serial && w == o.w && h == o.h && step == o.step && flip == o.flip && fade == o.fade;
    }
};
struct KeyHash {
    size_t operator()(const Key& k) const {
        uint64_t v = k.serial * 0x9E3779B97F4A7C15ull;
        v ^= (uint64_t(uint32_t(k.w)) << 40) ^ (uint64_t(uint32_t(k.h)) << 20) ^ uint64_t(k.step) << 1 ^ k.flip ^
             uint64_t(uint32_t(k.fade)) << 10;
        return std::hash<uint64_t>()(v);
    }
};
struct Entry {
    Key key;
    TurnedTexture turned;
    size_t bytes = 0;
};
struct TurnedCache {
    std::list<Entry> lru;  // front: most recently used
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    size_t bytes = 0;
    size_t budget = 24u << 20;
    int64_t hits = 0, misses = 0;
};
TurnedCache& Cache() {
    // Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
    static TurnedCache* c = new TurnedCache();
    return *c;
}

void Drop(std::list<Entry>::iterator it) {
    auto& c = Cache();
    SDL_DestroyTexture(it->turned.texture);
    c.bytes -= it->bytes;
    c.index.erase(it->key);
    c.lru.erase(it);
}

// Least recently drawn first; the newest one stays even when it alone is over the budget.
void Evict() {
    auto& c = Cache();
    while (c.bytes > c.budget && c.lru.size() > 1) Drop(std::prev(c.lru.end()));
}

// The box, centred on the picture's own centre, that holds it turned; it differs from the
// picture by an even number of pixels so that both centres fall on the same point.
int TurnedSide(int side, double need) {
    int extra = std::max(0, static_cast<int>(std::ceil(need - 1e-6)) - side);
    return side + extra + (extra & 1);
}

TurnedTexture Make(SDL_Renderer* r, const TextureRef& source, const Key& key) {
    double rad = double(key.step) / kStepsPerDegree * 3.14159265358979323846 / 180.0;
    double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    int bw = TurnedSide(key.w, key.w * cs + key.h * sn), bh = TurnedSide(key.h, key.w * sn + key.h * cs);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
    if (!t) return {};
    SDL_Texture* before = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, t) != 0) {
        SDL_DestroyTexture(t);
        return {};
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // Copied as it is (alpha and all, untinted, faded when asked): the tint and blending come
    // when it is drawn.
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, static_cast<Uint8>(key.fade));
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_Rect dst{(bw - key.w) / 2, (bh - key.h) / 2, key.w, key.h};
    double angle = double(key.step) / kStepsPerDegree;
    SDL_RenderCopyEx(r, source.texture, nullptr, &dst, angle, nullptr, key.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_SetTextureAlphaMod(source.texture, 255);
    SDL_SetRenderTarget(r, before);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return {t, bw, bh};
}

}  // namespace

bool KeepsTurnedCopies(int w, int h) { return w > 0 && h > 0 && int64_t(w) * h <= kMostPixels; }
bool KeepsFadedCopies(int w, int h) { return w > 0 && h > 0 && int64_t(w) * h <= kMostFadedPixels; }

int BakedFade(const Color& tint) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    if (byte(tint.r) != 255 || byte(tint.g) != 255 || byte(tint.b) != 255) return 255;
    int a = byte(tint.a);
    for (int k = 1; k < 16; ++k)
        if (a == byte(k / 16.f)) return a;
    return 255;
}

int TurnedStep(float angle, int w, int h) {
    int every = DegreesPerStep(w, h) * kStepsPerDegree;
    int step = static_cast<int>(std::lround(double(angle) * kStepsPerDegree / every)) * every % kSteps;
    return step < 0 ? step + kSteps : step;
}

TurnedTexture TurnedPicture(SDL_Renderer* r, const TextureRef& source, int w, int h, float angle, bool flipX,
                            int fade) {
    auto& c = Cache();
    Key key{source.serial, w, h, TurnedStep(angle, w, h), flipX, std::clamp(fade, 0, 255)};
    // A picture too big to keep many angles of is turned as it is drawn; an upright faded one
    // visits few fades, so bigger ones are kept.
    bool upright = angle == 0.f && !flipX;
    bool keeps = upright && key.fade < 255 ? KeepsFadedCopies(w, h) : KeepsTurnedCopies(w, h);
    if (!r || !source.texture || !keeps) return {};
    if (auto found = c.index.find(key); found != c.index.end()) {
        c.hits++;
        c.lru.splice(c.lru.begin(), c.lru, found->second);
        return found->second->turned;
    }
    c.misses++;
    TurnedTexture made = Make(r, source, key);
    if (!made.texture) return {};
    size_t bytes = size_t(made.width) * size_t(made.height) * 4;
    c.lru.push_front({key, made, bytes});
    c.index[key] = c.lru.begin();
    c.bytes += bytes;
    Evict();
    return made;
}

void ForgetTurnedPictures(uint64_t serial) {
    auto& c = Cache();
    for (auto it = c.lru.begin(); it != c.lru.end();) {
        auto next = std::next(it);
        if (it->key.serial == serial) Drop(it);
        it = next;
    }
}

void ReleaseTurnedTextures() {
    auto& c = Cache();
    while (!c.lru.empty()) Drop(c.lru.begin());
}

void SetTurnedTextureBudget(size_t bytes) {
    Cache().budget = bytes;
    Evict();
}

TurnedStats TurnedTextureStats() {
    auto& c = Cache();
    return {c.hits, c.misses, static_cast<int>(c.lru.size()), c.bytes};
}

}  // namespace pondara::GraphicsInternal
