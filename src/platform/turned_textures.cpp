// Turned and mirrored pictures, kept: SDL's software renderer turns a picture pixel by pixel on
// every draw, which made a tank of swimming koi cost a few percent of a core at rest. A turned
// picture is drawn once per angle step into a texture of its own and then copied like any other.
// A fade held for a while (the aquarium's breathing light) is kept the same way, baked in: SDL
// blends a picture with a fade of its own through a generic per-pixel path about five times
// slower than one whose alpha is all in its pixels.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <memory>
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
    std::shared_ptr<Picture> picture;  // what turned.picture points at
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
    if (it->turned.texture) SDL_DestroyTexture(it->turned.texture);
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
    std::vector<Uint32> premultiplied;  // ARGB, each colour times its alpha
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
    s.premultiplied.resize(px.size());
    for (size_t i = 0; i < px.size(); ++i) {
        Uint32 a = px[i] >> 24;
        auto times = [a](Uint32 c) { return (c * a + 127) / 255; };
        s.premultiplied[i] =
            a << 24 | times((px[i] >> 16) & 255) << 16 | times((px[i] >> 8) & 255) << 8 | times(px[i] & 255);
    }
    s.serial = source.serial, s.w = w, s.h = h;
    return &s;
}

}  // namespace

namespace {
// 255 / a in 16.16 fixed point: a premultiplied colour times it is the plain colour.
const std::array<uint32_t, 256> kUnpremultiply = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
}();
}  // namespace

namespace {
template <bool PremultipliedOut>
void Turn(const Uint32* premultiplied, int w, int h, double degrees, bool flipX, int fade, Uint32* out, int bw,
          int bh) {
    // Each pixel of the box takes its colour from where it was before the turn (clockwise on
    // screen, about the common centre), between the four pixels around that point; colours are
    // mixed premultiplied so that a transparent neighbour darkens nothing. The picture is read
    // through a frame of transparent pixels, so the four are always there, each spread to 16
    // bits a channel so that one multiplication weighs all four channels.
    const int pw = w + 2, ph = h + 2;
    std::vector<uint64_t> framed(size_t(pw) * size_t(ph), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint64_t p = premultiplied[size_t(y) * size_t(w) + size_t(x)];
            framed[size_t(y + 1) * size_t(pw) + size_t(x + 1)] =
                (p & 0xFF) | (p & 0xFF00) << 8 | (p & 0xFF0000) << 16 | (p & 0xFF000000) << 24;
        }
    double rad = degrees * 3.14159265358979323846 / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    const uint32_t faded = uint32_t(std::clamp(fade, 0, 255));
    // Sample coordinates in the framed picture (pixel centres at whole numbers + 1) in 16.16
    // fixed point; along a row they move by fixed steps, mirrored u the other way.
    constexpr double kOne = 65536.0;
    const int64_t du = std::llround((flipX ? -cs : cs) * kOne), dv = std::llround(-sn * kOne);
    const int64_t maxU = int64_t(w + 1) << 16, maxV = int64_t(h + 1) << 16;
    for (int y = 0; y < bh; ++y) {
        double dy = y + 0.5 - bh * 0.5, dx = 0.5 - bw * 0.5;
        double u0 = cs * dx + sn * dy + w * 0.5, v0 = -sn * dx + cs * dy + h * 0.5;
        if (flipX) u0 = double(w) - u0;
        int64_t u = std::llround((u0 + 0.5) * kOne), v = std::llround((v0 + 0.5) * kOne);
        Uint32* row = out + size_t(y) * size_t(bw);
        for (int x = 0; x < bw; ++x, u += du, v += dv) {
            row[x] = 0;
            if (u <= 0 || v <= 0 || u >= maxU || v >= maxV) continue;
            size_t x0 = size_t(u >> 16), y0 = size_t(v >> 16);
            uint64_t fx = uint64_t(u >> 8) & 255, fy = uint64_t(v >> 8) & 255;
            uint64_t w11 = fx * fy >> 8, w10 = fx * (256 - fy) >> 8, w01 = (256 - fx) * fy >> 8;
            uint64_t w00 = 256 - w10 - w01 - w11;
            const uint64_t* p0 = &framed[y0 * size_t(pw) + x0];
            const uint64_t* p1 = p0 + pw;
            uint64_t sum = p0[0] * w00 + p0[1] * w10 + p1[0] * w01 + p1[1] * w11 + 0x0080008000800080ull;
            uint32_t a = uint32_t(sum >> 56);
            if (a == 0) continue;
            if constexpr (PremultipliedOut) {
                auto faded8 = [faded](uint64_t c) { return (uint32_t(c & 0xFF) * faded + 127) / 255; };
                row[x] = faded8(sum >> 56) << 24 | faded8(sum >> 40) << 16 | faded8(sum >> 24) << 8 | faded8(sum >> 8);
                continue;
            }
            uint32_t inv = kUnpremultiply[a];
            auto plain = [inv](uint64_t c) {
                return std::min<uint32_t>(255, (uint32_t(c & 0xFF) * inv + 32768) >> 16);
            };
            row[x] = ((a * faded + 127) / 255) << 24 | plain(sum >> 40) << 16 | plain(sum >> 24) << 8 | plain(sum >> 8);
        }
    }
}
}  // namespace

void TurnPixels(const Uint32* premultiplied, int w, int h, double degrees, bool flipX, int fade, Uint32* out, int bw,
                int bh) {
    Turn<false>(premultiplied, w, h, degrees, flipX, fade, out, bw, bh);
}

void TurnPixelsPremultiplied(const Uint32* premultiplied, int w, int h, double degrees, bool flipX, int fade,
                             Uint32* out, int bw, int bh) {
    Turn<true>(premultiplied, w, h, degrees, flipX, fade, out, bw, bh);
}

namespace {

// Turned by our own hand rather than through SDL's renderer: SDL makes a whole rotated
// intermediate picture and blits it, several times slower for a koi-sized picture.
void BoxFor(const Key& key, int& bw, int& bh) {
    double rad = double(key.step) / kStepsPerDegree * 3.14159265358979323846 / 180.0;
    double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    bw = TurnedSide(key.w, key.w * cs + key.h * sn), bh = TurnedSide(key.h, key.w * sn + key.h * cs);
}

TurnedTexture Make(SDL_Renderer* r, const TextureRef& source, const Key& key) {
    int bw, bh;
    BoxFor(key, bw, bh);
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

// A picture of our own is turned straight from its pixels, into one of our own.
std::shared_ptr<Picture> MakeOwn(const Picture& source, const Key& key) {
    if (source.width != key.w || source.height != key.h) return nullptr;
    int bw, bh;
    BoxFor(key, bw, bh);
    auto p = std::make_shared<Picture>();
    p->width = bw, p->height = bh;
    p->pixels.resize(size_t(bw) * size_t(bh));
    TurnPixelsPremultiplied(source.pixels.data(), key.w, key.h, double(key.step) / kStepsPerDegree, key.flip, key.fade,
                            p->pixels.data(), bw, bh);
    return p;
}

}  // namespace

bool KeepsTurnedCopies(int w, int h) { return w > 0 && h > 0 && int64_t(w) * h <= kMostPixels; }
bool KeepsFadedCopies(int w, int h) { return w > 0 && h > 0 && int64_t(w) * h <= kMostFadedPixels; }

namespace {
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
// The alpha bytes of the sixteenths 1/16 … 15/16; asked of every faded item in every frame.
const std::array<bool, 256> kSixteenths = [] {
    std::array<bool, 256> t{};
    for (int k = 1; k < 16; ++k) t[size_t(Byte(k / 16.f))] = true;
    return t;
}();
}  // namespace

int BakedFade(const Color& tint) {
    if (tint.r < 1.f || tint.g < 1.f || tint.b < 1.f) {
        if (Byte(tint.r) != 255 || Byte(tint.g) != 255 || Byte(tint.b) != 255) return 255;
    }
    int a = Byte(tint.a);
    return kSixteenths[size_t(a)] ? a : 255;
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
    if (!r || !source || !keeps) return {};
    if (auto found = c.index.find(key); found != c.index.end()) {
        c.hits++;
        c.lru.splice(c.lru.begin(), c.lru, found->second);
        return found->second->turned;
    }
    c.misses++;
    std::shared_ptr<Picture> own = source.picture ? MakeOwn(*source.picture, key) : nullptr;
    TurnedTexture made = own              ? TurnedTexture{nullptr, own->width, own->height, own.get()}
                         : source.texture ? Make(r, source, key)
                                          : TurnedTexture{};
    if (!made) return {};
    size_t bytes = size_t(made.width) * size_t(made.height) * 4;
    c.lru.push_front({key, made, bytes, own});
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
