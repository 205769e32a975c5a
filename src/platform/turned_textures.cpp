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
#include <vector>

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
    int64_t hits = 0, misses = 0, dropped = 0;
};
TurnedCache& Cache() {
    // Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
    static TurnedCache* c = new TurnedCache();
    return *c;
}

void Drop(std::list<Entry>::iterator it) {
    auto& c = Cache();
    SDL_DestroyTexture(it->turned.texture);
    c.dropped++;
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

// The picture's own pixels at w × h, premultiplied, read back once through a target of that
// size. The last one read is kept: a miss usually wants the same picture at the next angle.
struct SourcePixels {
    uint64_t serial = 0;
    int w = 0, h = 0;
    std::vector<float> premultiplied;  // a, r·a, g·a, b·a per pixel, 0..1
};
SourcePixels& LastSource() {
    static SourcePixels* s = new SourcePixels();
    return *s;
}

const SourcePixels* ReadSource(SDL_Renderer* r, const TextureRef& source, int w, int h) {
    SourcePixels& s = LastSource();
    if (s.serial == source.serial && s.w == w && s.h == h && !s.premultiplied.empty()) return &s;
    s.serial = 0;
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    std::vector<Uint32> px(size_t(w) * size_t(h));
    SDL_Texture* before = SDL_GetRenderTarget(r);
    bool read = SDL_SetRenderTarget(r, target) == 0;
    if (read) {
        SDL_SetTextureColorMod(source.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(source.texture, 255);
        SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
        read = SDL_RenderCopy(r, source.texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) == 0;
        SDL_SetRenderTarget(r, before);
    }
    SDL_DestroyTexture(target);
    if (!read) return nullptr;
    s.premultiplied.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        float a = float(px[i] >> 24) / 255.f;
        s.premultiplied[i * 4] = a;
        s.premultiplied[i * 4 + 1] = float((px[i] >> 16) & 255) / 255.f * a;
        s.premultiplied[i * 4 + 2] = float((px[i] >> 8) & 255) / 255.f * a;
        s.premultiplied[i * 4 + 3] = float(px[i] & 255) / 255.f * a;
    }
    s.serial = source.serial, s.w = w, s.h = h;
    return &s;
}

}  // namespace

void TurnPixels(const float* premultiplied, int w, int h, double degrees, bool flipX, int fade, Uint32* out, int bw,
                int bh) {
    // Each pixel of the box takes its colour from where it was before the turn (clockwise on
    // screen, about the common centre), between the four pixels around that point; colours are
    // mixed premultiplied so that a transparent neighbour darkens nothing. The picture is read
    // through a frame of transparent pixels, so the four are always there.
    const int pw = w + 2, ph = h + 2;
    std::vector<float> framed(size_t(pw) * size_t(ph) * 4, 0.f);
    for (int y = 0; y < h; ++y)
        std::copy_n(premultiplied + size_t(y) * size_t(w) * 4, size_t(w) * 4,
                    framed.begin() + std::ptrdiff_t((size_t(y + 1) * size_t(pw) + 1) * 4));
    double rad = degrees * 3.14159265358979323846 / 180.0;
    float cs = float(std::cos(rad)), sn = float(std::sin(rad));
    float cx = bw * 0.5f, cy = bh * 0.5f, hw = w * 0.5f, hh = h * 0.5f;
    float faded = float(std::clamp(fade, 0, 255)) / 255.f;
    // Along a row, u and v move by fixed steps; mirrored, u runs the other way.
    float du = flipX ? -cs : cs, dv = -sn;
    for (int y = 0; y < bh; ++y) {
        float dy = y + 0.5f - cy, dx = 0.5f - cx;
        // Sample coordinates in the framed picture: pixel centres at whole numbers + 1.
        float u = cs * dx + sn * dy + hw, v = -sn * dx + cs * dy + hh;
        if (flipX) u = float(w) - u;
        u += 0.5f, v += 0.5f;
        Uint32* row = out + size_t(y) * size_t(bw);
        for (int x = 0; x < bw; ++x, u += du, v += dv) {
            row[x] = 0;
            if (!(u > 0.f && v > 0.f && u < float(w + 1) && v < float(h + 1))) continue;
            int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
            float tx = u - float(x0), ty = v - float(y0);
            const float* p00 = &framed[(size_t(y0) * size_t(pw) + size_t(x0)) * 4];
            const float* p01 = p00 + size_t(pw) * 4;
            float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
            float a = p00[0] * w00 + p00[4] * w10 + p01[0] * w01 + p01[4] * w11;
            if (a <= 0.5f / 255.f) continue;
            float rgb[3];
            for (int k = 1; k < 4; ++k) rgb[k - 1] = p00[k] * w00 + p00[k + 4] * w10 + p01[k] * w01 + p01[k + 4] * w11;
            float inv = 255.f / a;
            auto byte = [](float v) { return Uint32(std::min(v, 255.f) + 0.5f); };
            row[x] =
                byte(a * faded * 255.f) << 24 | byte(rgb[0] * inv) << 16 | byte(rgb[1] * inv) << 8 | byte(rgb[2] * inv);
        }
    }
}

namespace {

// Turned by our own hand rather than through SDL's renderer: SDL makes a whole rotated
// intermediate picture and blits it, several times slower for a koi-sized picture.
TurnedTexture Make(SDL_Renderer* r, const TextureRef& source, const Key& key) {
    double rad = double(key.step) / kStepsPerDegree * 3.14159265358979323846 / 180.0;
    double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    int bw = TurnedSide(key.w, key.w * cs + key.h * sn), bh = TurnedSide(key.h, key.w * sn + key.h * cs);
    const SourcePixels* pixels = ReadSource(r, source, key.w, key.h);
    if (!pixels) return {};
    std::vector<Uint32> out(size_t(bw) * size_t(bh));
    TurnPixels(pixels->premultiplied.data(), key.w, key.h, double(key.step) / kStepsPerDegree, key.flip, key.fade,
               out.data(), bw, bh);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
    if (!t) return {};
    if (SDL_UpdateTexture(t, nullptr, out.data(), bw * 4) != 0) {
        SDL_DestroyTexture(t);
        return {};
    }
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
    if (LastSource().serial == serial) LastSource() = SourcePixels{};
    for (auto it = c.lru.begin(); it != c.lru.end();) {
        auto next = std::next(it);
        if (it->key.serial == serial) Drop(it);
        it = next;
    }
}

void ReleaseTurnedTextures() {
    auto& c = Cache();
    LastSource() = SourcePixels{};
    while (!c.lru.empty()) Drop(c.lru.begin());
}

void SetTurnedTextureBudget(size_t bytes) {
    Cache().budget = bytes;
    Evict();
}

TurnedStats TurnedTextureStats() {
    auto& c = Cache();
    return {c.hits, c.misses, static_cast<int>(c.lru.size()), c.bytes, c.dropped};
}

}  // namespace pondara::GraphicsInternal
