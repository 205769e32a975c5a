// Pictures: loading by resource path, and their textures (SVGs rasterised at the drawn size).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/blit.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace pondara {

uint64_t Sprite::NewId() {
    static uint64_t next = 1;
    return next++;
}

Vec2 Sprite::naturalSize() const {
    float a = aspect();
    if (a >= 1.f) return {1.f, 1.f / a};
    return {a, 1.f};
}

std::shared_ptr<Sprite> Sprite::Solid(Color color) {
    auto s = std::make_shared<Sprite>();
    s->path = "(solid)";
    s->sourceWidth = s->sourceHeight = 1;
    s->isSolid = true;
    s->solidColor = color;
    return s;
}

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A plain decimal number ("100", "12.5", "-3e2"), independent of the C locale.
const char* ParseNumber(const char* p, float& out) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    const char* start = p;
    double sign = 1;
    if (*p == '-' || *p == '+') sign = (*p++ == '-') ? -1 : 1;
    double value = 0;
    bool digits = false;
    while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0'), digits = true;
    if (*p == '.') {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9') value += (*p++ - '0') * scale, scale *= 0.1, digits = true;
    }
    if (!digits) return start;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        int esign = 1;
        if (*q == '-' || *q == '+') esign = (*q++ == '-') ? -1 : 1;
        int e = 0;
        bool edigits = false;
        while (*q >= '0' && *q <= '9') e = e * 10 + (*q++ - '0'), edigits = true;
        if (edigits) {
            value *= std::pow(10.0, esign * e);
            p = q;
        }
    }
    out = static_cast<float>(sign * value);
    return p;
}

// The value of attribute `name` inside the root <svg ...> tag.
bool SvgAttribute(const std::string& tag, const char* name, std::string& value) {
    std::string key = std::string(" ") + name + "=";
    size_t at = 0;
    while ((at = tag.find(key, at)) != std::string::npos) {
        size_t q = at + key.size();
        if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
            size_t end = tag.find(tag[q], q + 1);
            if (end == std::string::npos) return false;
            value = tag.substr(q + 1, end - q - 1);
            return true;
        }
        at = q;
    }
    return false;
}

// The picture's own size from its viewBox (or width/height); false when neither is readable.
bool SvgSize(const std::vector<uint8_t>& bytes, int& w, int& h) {
    std::string text(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(bytes.size(), 4096));
    size_t open = text.find("<svg");
    if (open == std::string::npos) return false;
    size_t close = text.find('>', open);
    std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    for (char& c : tag)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    std::string value;
    if (SvgAttribute(tag, "viewBox", value)) {
        float v[4] = {0, 0, 0, 0};
        const char* p = value.c_str();
        int n = 0;
        for (; n < 4; ++n) {
            const char* next = ParseNumber(p, v[n]);
            if (next == p) break;
            p = next;
        }
        if (n == 4 && v[2] > 0 && v[3] > 0) {
            w = static_cast<int>(std::lround(v[2]));
            h = static_cast<int>(std::lround(v[3]));
            return w > 0 && h > 0;
        }
    }
    std::string ws, hs;
    float fw = 0, fh = 0;
    if (SvgAttribute(tag, "width", ws) && SvgAttribute(tag, "height", hs) &&
        ParseNumber(ws.c_str(), fw) != ws.c_str() && ParseNumber(hs.c_str(), fh) != hs.c_str() && fw > 0 && fh > 0) {
        w = static_cast<int>(std::lround(fw));
        h = static_cast<int>(std::lround(fh));
        return w > 0 && h > 0;
    }
    return false;
}

bool PngSize(const std::vector<uint8_t>& bytes, int& w, int& h) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 24 || !std::equal(sig, sig + 8, bytes.begin())) return false;
    auto be32 = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
               bytes[at + 3];
    };
    w = static_cast<int>(be32(16));
    h = static_cast<int>(be32(20));
    return w > 0 && h > 0 && w < 100000 && h < 100000;
}

struct SpriteStore {
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byPath;
    std::set<std::string, std::less<>> missing;  // logged once each
};
SpriteStore& Store() {
    // Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
    static SpriteStore* s = new SpriteStore();
    return *s;
}

std::shared_ptr<Sprite> ReadSprite(std::string_view path) {
    std::vector<std::string> candidates;
    if (EndsWith(path, ".svg") || EndsWith(path, ".png")) {
        candidates.emplace_back(path);
    } else {
        candidates.push_back(std::string(path) + ".svg");
        candidates.push_back(std::string(path) + ".png");
    }
    for (const auto& file : candidates) {
        auto bytes = Resources::LoadBytes(file);
        if (!bytes || bytes->empty()) continue;
        auto sprite = std::make_shared<Sprite>();
        sprite->path = std::string(path);
        sprite->isSvg = EndsWith(file, ".svg");
        int w = 0, h = 0;
        bool sized = sprite->isSvg ? SvgSize(*bytes, w, h) : PngSize(*bytes, w, h);
        if (!sized && sprite->isSvg) {
            // No usable viewBox: let nanosvg tell the size it would draw at.
            if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
                if (SDL_Surface* s = IMG_LoadSVG_RW(rw)) {
                    w = s->w, h = s->h, sized = w > 0 && h > 0;
                    SDL_FreeSurface(s);
                }
                SDL_RWclose(rw);
            }
        }
        if (!sized) {
            Debug::LogError(Format("Picture \"%s\" is not a readable %s", file.c_str(), sprite->isSvg ? "SVG" : "PNG"));
            return nullptr;
        }
        sprite->sourceWidth = w;
        sprite->sourceHeight = h;
        sprite->bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
        return sprite;
    }
    return nullptr;
}

}  // namespace

namespace Sprites {

std::shared_ptr<Sprite> Load(std::string_view path) {
    auto& store = Store();
    if (auto it = store.byPath.find(path); it != store.byPath.end()) return it->second;
    if (store.missing.count(path)) return nullptr;
    auto sprite = path.empty() ? nullptr : ReadSprite(path);
    if (!sprite) {
        store.missing.emplace(path);
        Debug::LogError(Format("Picture not found: \"%.*s\"", static_cast<int>(path.size()), path.data()));
        return nullptr;
    }
    store.byPath.emplace(std::string(path), sprite);
    return sprite;
}

bool Exists(std::string_view path) {
    if (Store().byPath.count(path)) return true;
    if (path.empty()) return false;
    std::string p(path);
    if (EndsWith(path, ".svg") || EndsWith(path, ".png")) return Resources::Exists(p);
    return Resources::Exists(p + ".svg") || Resources::Exists(p + ".png");
}

void ClearCache() {
    Store().byPath.clear();
    Store().missing.clear();
    GraphicsInternal::ReleaseSpriteTextures();
    Graphics::ForceRedraw();
}

}  // namespace Sprites

namespace GraphicsInternal {

Picture::~Picture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* Picture::Texture(SDL_Renderer* r) const {
    if (texture_ || !r) return texture_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) row[x] = Blit::Unpremultiply(pixels[size_t(y) * size_t(width) + size_t(x)]);
    }
    texture_ = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    return texture_;
}

namespace {
constexpr int kBucketStep = 32;
constexpr int kMaxBucket = 2048;
// Textures of pictures kept at most (bytes; in RAM with the software renderer): about two
// scenes' worth. The least recently drawn go first.
constexpr size_t kTextureBudget = 24u << 20;
// A picture drawn at many sizes in a short time (a growing glow, particles) is drawn from size
// buckets, scaled, rather than rasterised again for every size.
int exactSizesPerWindow = 4;
bool standIns = true;
bool derivedPictures = true;
constexpr int64_t kWindowFrames = 30;

struct Key {
    uint64_t id;
    uint32_t size;  // exact: w << 16 | h; bucket: the bucket | 1 << 31; PNG: 0
    bool operator==(const Key& o) const { return id == o.id && size == o.size; }
};
struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.id * 0x9E3779B97F4A7C15ull + k.size); }
};
struct Entry {
    Key key;
    TextureRef ref;
    std::shared_ptr<Picture> picture;  // what ref.picture points at
    size_t bytes = 0;
    int64_t usedFrame = 0;
    int64_t madeFrame = 0;
    // Made by scaling down a bigger picture of the same sprite, not rasterised; since when it has
    // been drawn in every frame (held that long, it is rasterised after all).
    bool derived = false;
    int64_t heldSince = 0;
};
struct Budget {
    int64_t windowStart = 0;
    int count = 0;
    Key recent{0, 0};  // the picture's texture made last (exact or a bucket)
    // Its last few rasterised pictures in its own aspect (our own pixels), to make smaller
    // sizes from.
    std::vector<Key> sources;
};
struct TextureCache {
    std::list<Entry> lru;  // front: most recently used
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
    std::unordered_map<uint64_t, Budget> budgets;
    size_t bytes = 0;
    std::set<uint64_t> failed;  // sprites whose picture could not be made (logged once)
    int64_t rasterisations = 0;
    int64_t derivations = 0;
    int64_t frame = 1;
    double frameRasterMs = 0;  // spent rasterising in this frame
    double nsPerPixel = 60;    // what rasterising has cost lately (the art's own average)
    int64_t lastUpgradeFrame = 0;
    // Exact sizes not in the cache asked for in this drawn frame, and in the one before.
    std::vector<Key> missedNow, missedLast;
    // Pictures dropped in this frame: an item of it may still draw one (a picture standing in for
    // another size, then replaced by its rasterised self), so they go when the next frame starts.
    std::vector<std::shared_ptr<Picture>> dropped;
};
TextureCache& Cache() {
    // Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
    static TextureCache* c = new TextureCache();
    return *c;
}

void Evict() {
    auto& c = Cache();
    // Never what this frame draws: its textures are still to be used.
    auto it = c.lru.end();
    while (c.bytes > kTextureBudget && it != c.lru.begin()) {
        --it;
        if (it->usedFrame == c.frame) continue;
        ForgetTurnedPictures(it->ref.serial);
        if (it->ref.texture) SDL_DestroyTexture(it->ref.texture);
        c.bytes -= it->bytes;
        c.index.erase(it->key);
        it = c.lru.erase(it);
    }
}

SDL_Surface* Decode(const Sprite& sprite, int w, int h) {
    if (!sprite.bytes) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.bytes->data(), static_cast<int>(sprite.bytes->size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = nullptr;
    if (sprite.isSvg) {
        Uint64 start = SDL_GetPerformanceCounter();
        surface = IMG_LoadSizedSVG_RW(rw, std::max(1, w), std::max(1, h));
        auto& c = Cache();
        c.rasterisations++;
        double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
        c.frameRasterMs += ms;
        if (surface && surface->w * surface->h >= 4096)
            c.nsPerPixel = 0.8 * c.nsPerPixel + 0.2 * (ms * 1e6 / (double(surface->w) * surface->h));
    } else {
        surface = IMG_LoadPNG_RW(rw);
    }
    SDL_RWclose(rw);
    return surface;
}

void Drop(const Key& key) {
    auto& c = Cache();
    auto it = c.index.find(key);
    if (it == c.index.end()) return;
    ForgetTurnedPictures(it->second->ref.serial);
    if (it->second->ref.texture) SDL_DestroyTexture(it->second->ref.texture);
    if (it->second->picture) c.dropped.push_back(std::move(it->second->picture));
    c.bytes -= it->second->bytes;
    c.lru.erase(it->second);
    c.index.erase(it);
}

TextureRef Find(const Key& key) {
    auto& c = Cache();
    auto it = c.index.find(key);
    if (it == c.index.end()) return {};
    c.lru.splice(c.lru.begin(), c.lru, it->second);
    it->second->usedFrame = c.frame;
    return it->second->ref;
}

SDL_Surface* ToArgb(SDL_Surface* surface) {
    // nanosvg gives RGBA bytes; the view is ARGB (or the window's XRGB). Same channel order lets
    // SDL take its fast blending path instead of swizzling every pixel of every copy.
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// The picture at exactly w × h pixels, so that it can be drawn 1:1.
SDL_Surface* ExactPicture(const Sprite& sprite, int w, int h) {
    SDL_Surface* surface = nullptr;
    {
        // nanosvg keeps the picture's shape: rasterise it covering w × h, then fit.
        float iw = static_cast<float>(std::max(1, sprite.sourceWidth)),
              ih = static_cast<float>(std::max(1, sprite.sourceHeight));
        float scale = std::max(float(w) / iw, float(h) / ih);
        int cw = std::max(w, static_cast<int>(std::lround(iw * scale))),
            ch = std::max(h, static_cast<int>(std::lround(ih * scale)));
        surface = ToArgb(Decode(sprite, cw, ch));
    }
    if (!surface || (surface->w == w && surface->h == h)) return surface;
    SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!exact) return surface;
    if (surface->w - w <= 1 && surface->h - h <= 1 && surface->w >= w && surface->h >= h) {
        // nanosvg rounds its size up (30 px asked of a 100 px picture gives 31 when 0.3 is not
        // exact in floats): trim that last sliver.
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_Rect part{0, 0, w, h};
        SDL_BlitSurface(surface, &part, exact, nullptr);
    } else if (SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) != 0) {
        SDL_FreeSurface(exact);
        return surface;
    }
    SDL_FreeSurface(surface);
    return exact;
}

// Whether every pixel is fully opaque (backgrounds): such pictures are copied, not blended.
bool Opaque(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Our own premultiplied copy of an ARGB8888 surface; null when it can not be read.
std::shared_ptr<Picture> OwnCopy(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return nullptr;
    auto p = std::make_shared<Picture>();
    p->width = s->w, p->height = s->h;
    p->pixels.resize(size_t(s->w) * size_t(s->h));
    uint32_t all = 0xFF000000u;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        uint32_t* out = p->pixels.data() + size_t(y) * size_t(s->w);
        for (int x = 0; x < s->w; ++x) {
            all &= row[x];
            out[x] = Blit::Premultiply(row[x]);
        }
    }
    p->opaque = (all >> 24) == 0xFF;
    return p;
}

constexpr uint32_t kDraftBit = 1u << 30;

// Whether a w × h picture is the sprite's own shape (to the pixel its rounding may cost).
bool OwnAspect(const Sprite& sprite, int w, int h) {
    float a = sprite.aspect();
    return std::fabs(float(w) - float(h) * a) <= 1.f || std::fabs(float(h) - float(w) / a) <= 1.f;
}

constexpr size_t kSourcesKept = 4;

void NoteSource(const Sprite& sprite, const Key& key, const Picture& made) {
    auto& c = Cache();
    if (!OwnAspect(sprite, made.width, made.height)) return;
    Budget& b = c.budgets.try_emplace(sprite.id, Budget{c.frame, 0}).first->second;
    std::erase_if(b.sources, [&](const Key& k) { return k == key || !c.index.count(k); });
    if (b.sources.size() >= kSourcesKept) b.sources.erase(b.sources.begin());
    b.sources.push_back(key);
}

// `exact`: the texture is made w × h; otherwise the picture at the size w × h fits (SVG size
// buckets) or its own size (PNG).
TextureRef Make(const Sprite& sprite, const Key& key, int w, int h, bool exact) {
    auto& c = Cache();
    SDL_Renderer* renderer = Graphics::Renderer();
    if (!renderer || c.failed.count(sprite.id)) return {};
    SDL_Surface* surface = exact ? ExactPicture(sprite, w, h) : ToArgb(Decode(sprite, w, h));
    // A software view draws our own copy; the surface goes as soon as it is read.
    std::shared_ptr<Picture> own = surface && OwnPictures() ? OwnCopy(surface) : nullptr;
    SDL_Texture* texture = surface && !own ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (!texture && !own) {
        c.failed.insert(sprite.id);
        Debug::LogError(Format("Picture \"%s\" could not be drawn: %s", sprite.path.c_str(), SDL_GetError()));
        if (surface) SDL_FreeSurface(surface);
        return {};
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    Entry e{
        key,     {texture, surface->w, surface->h, NextTextureSerial(), own ? own->opaque : Opaque(surface), own.get()},
        own,     static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4,
        c.frame, c.frame};
    SDL_FreeSurface(surface);
    c.lru.push_front(e);
    c.index[key] = c.lru.begin();
    c.bytes += e.bytes;
    if (own && sprite.isSvg && !(key.size & kDraftBit)) NoteSource(sprite, key, *own);
    Evict();
    return e.ref;
}

// Rasterising a big picture can take tens of milliseconds. So that a new scene shows at once,
// a frame that would spend more than this on pictures draws the big ones from a half-size draft
// first; the real picture replaces the draft a frame later (one per frame).
constexpr double kFrameRasterBudgetMs = 16;
constexpr int64_t kDraftArea = 128 * 1024;

TextureRef ExactOrDraft(const Sprite& sprite, const Key& key, int w, int h, Budget& budget) {
    auto& c = Cache();
    Key draftKey{key.id, key.size | kDraftBit};
    int64_t area = int64_t(w) * h;
    if (!sprite.isSvg || area < kDraftArea) {
        budget.count++;
        return Make(sprite, key, w, h, true);
    }
    auto draft = c.index.find(draftKey);
    if (draft != c.index.end()) {
        if (c.lastUpgradeFrame == c.frame || draft->second->madeFrame == c.frame) return Find(draftKey);
        c.lastUpgradeFrame = c.frame;
        budget.count++;
        TextureRef full = Make(sprite, key, w, h, true);
        if (full) Drop(draftKey);
        return full ? full : Find(draftKey);
    }
    double estimate = static_cast<double>(area) * c.nsPerPixel / 1e6;
    if (c.frameRasterMs + estimate <= kFrameRasterBudgetMs) {
        budget.count++;
        return Make(sprite, key, w, h, true);
    }
    return Make(sprite, draftKey, std::max(1, w / 2), std::max(1, h / 2), true);
}

// For a size asked for one frame only (a squash as pieces swap, a pop), the picture's last made
// texture drawn scaled, when it is near that size: rasterising a size seen for one frame is
// wasted. Null when there is none near enough.
TextureRef StandIn(const Budget& b, int w, int h) {
    if (b.recent.id == 0) return {};
    auto& c = Cache();
    auto it = c.index.find(b.recent);
    if (it == c.index.end()) return {};
    const TextureRef& r = it->second->ref;
    auto near = [](int have, int want) { return have * 4 >= want * 3 && have <= want * 2; };
    if (!near(r.width, w) || !near(r.height, h)) return {};
    return Find(b.recent);
}

// A picture that shrinks (a piece popping, a banner settling) or is squashed smaller is made from
// its biggest rasterised picture, averaged down, instead of being rasterised again: rasterising
// costs half a millisecond even for a tiny picture. Held on screen for a while, such a picture is
// rasterised after all, so that what stays on screen is what rasterising gives. Null when there
// is no bigger picture to make it from.
constexpr int64_t kDerivedHoldFrames = 12;

// For each pixel of a row (or column) of `out` pixels made from `in` (in >= out): the source
// pixels it covers and how much of each, as a share of the whole.
struct Taps {
    std::vector<int> first, count;
    std::vector<float> weight;
};
Taps AreaTaps(int in, int out) {
    Taps t;
    double scale = double(in) / double(out);
    for (int x = 0; x < out; ++x) {
        double a = x * scale, b = (x + 1) * scale;
        int i0 = static_cast<int>(a), i1 = std::min(in, static_cast<int>(std::ceil(b)));
        t.first.push_back(i0);
        t.count.push_back(i1 - i0);
        for (int i = i0; i < i1; ++i)
            t.weight.push_back(static_cast<float>((std::min(b, double(i + 1)) - std::max(a, double(i))) / scale));
    }
    return t;
}

}  // namespace

std::shared_ptr<Picture> ShrinkPicture(const Picture& from, int w, int h) {
    if (w <= 0 || h <= 0 || w > from.width || h > from.height ||
        from.pixels.size() != size_t(from.width) * size_t(from.height))
        return nullptr;
    // Premultiplied channels average as they are: each pixel is the mean of the area it covers.
    Taps across = AreaTaps(from.width, w), down = AreaTaps(from.height, h);
    std::vector<float> rows(size_t(w) * size_t(from.height) * 4);
    for (int y = 0; y < from.height; ++y) {
        const uint32_t* in = from.pixels.data() + size_t(y) * size_t(from.width);
        float* out = rows.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0, k = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int n = 0; n < across.count[size_t(x)]; ++n, ++k) {
                uint32_t p = in[across.first[size_t(x)] + n];
                if (!p) continue;  // clear: adds nothing (pictures are mostly clear around their shape)
                float wt = across.weight[size_t(k)];
                for (int ch = 0; ch < 4; ++ch) acc[ch] += wt * float((p >> (ch * 8)) & 255u);
            }
            for (int ch = 0; ch < 4; ++ch) out[x * 4 + ch] = acc[ch];
        }
    }
    auto pic = std::make_shared<Picture>();
    pic->width = w, pic->height = h;
    pic->pixels.resize(size_t(w) * size_t(h));
    uint32_t all = 0xFF000000u;
    std::vector<float> acc(size_t(w) * 4);
    for (int y = 0, k = 0; y < h; ++y) {
        uint32_t* out = pic->pixels.data() + size_t(y) * size_t(w);
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int n = 0; n < down.count[size_t(y)]; ++n, ++k) {
            const float* row = rows.data() + size_t(down.first[size_t(y)] + n) * size_t(w) * 4;
            float wt = down.weight[size_t(k)];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += wt * row[i];
        }
        for (int x = 0; x < w; ++x) {
            uint32_t p = 0;
            for (int ch = 0; ch < 4; ++ch) {
                long v = RoundToLong(acc[size_t(x) * 4 + size_t(ch)]);
                p |= uint32_t(std::clamp(v, 0L, 255L)) << (ch * 8);
            }
            out[x] = p;
            all &= p;
        }
    }
    pic->opaque = (all >> 24) == 0xFF;
    return pic;
}

namespace {

TextureRef Derived(const Sprite& sprite, const Key& key, int w, int h, const Budget& b) {
    if (!derivedPictures) return {};
    auto& c = Cache();
    // The smallest that covers it: averaging down costs what the source holds.
    const Picture* from = nullptr;
    for (const Key& k : b.sources) {
        auto it = c.index.find(k);
        if (it == c.index.end() || !it->second->picture) continue;
        const Picture& p = *it->second->picture;
        if (p.width < w || p.height < h || (p.width == w && p.height == h)) continue;
        if (!from || int64_t(p.width) * p.height < int64_t(from->width) * from->height) from = &p;
    }
    if (!from) return {};
    std::shared_ptr<Picture> own = ShrinkPicture(*from, w, h);
    if (!own) return {};
    Entry e{key,     {nullptr, w, h, NextTextureSerial(), own->opaque, own.get(), true},
            own,     size_t(w) * size_t(h) * 4,
            c.frame, c.frame};
    e.derived = true;
    e.heldSince = c.frame;
    c.lru.push_front(e);
    c.index[key] = c.lru.begin();
    c.bytes += e.bytes;
    c.derivations++;
    Evict();
    return e.ref;
}

// The long side `bucket`, the short one following the picture's aspect.
void BucketSize(const Sprite& sprite, int bucket, int& w, int& h) {
    float a = sprite.aspect();
    w = a >= 1 ? bucket : std::max(1, static_cast<int>(std::lround(bucket * a)));
    h = a >= 1 ? std::max(1, static_cast<int>(std::lround(bucket / a))) : bucket;
}
}  // namespace

int SvgBucket(float px) {
    int need = static_cast<int>(std::ceil(std::max(1.f, px)));
    int bucket = (need + kBucketStep - 1) / kBucketStep * kBucketStep;
    return std::clamp(bucket, kBucketStep, kMaxBucket);
}

void BeginTextureFrame() {
    auto& c = Cache();
    c.frame++;
    c.frameRasterMs = 0;
    c.dropped.clear();
    c.missedLast.swap(c.missedNow);
    c.missedNow.clear();
}
void SetRasterCost(double nsPerPixel) { Cache().nsPerPixel = nsPerPixel; }
void SetExactSizeBudget(int perWindow) { exactSizesPerWindow = std::max(0, perWindow); }
void SetStandInsForNewSizes(bool on) { standIns = on; }
void SetDerivedPictures(bool on) { derivedPictures = on; }
int64_t Derivations() { return Cache().derivations; }
uint64_t NextTextureSerial() {
    static uint64_t next = 1;
    return next++;
}
int64_t TextureFrame() { return Cache().frame; }

TextureRef BucketTexture(const Sprite& sprite, float drawnPx) {
    if (sprite.isSolid || !Graphics::Renderer()) return {};
    if (!sprite.isSvg) {
        TextureRef ref = Find({sprite.id, 0});
        return ref ? ref : Make(sprite, {sprite.id, 0}, 0, 0, false);
    }
    int bucket = SvgBucket(drawnPx);
    Key key{sprite.id, static_cast<uint32_t>(bucket) | (1u << 31)};
    if (auto found = Find(key); found) return found;
    int w, h;
    BucketSize(sprite, bucket, w, h);
    return Make(sprite, key, w, h, false);
}

TextureRef SpriteTexture(const Sprite& sprite, float drawnW, float drawnH, bool* exact) {
    if (exact) *exact = false;
    if (sprite.isSolid || !Graphics::Renderer()) return {};
    int ew = std::max(1, static_cast<int>(RoundToLong(std::fabs(drawnW))));
    int eh = std::max(1, static_cast<int>(RoundToLong(std::fabs(drawnH))));
    TextureRef ref;
    if (!sprite.isSvg) {
        // A PNG is decoded and uploaded once, at its own size, and scaled when drawn.
        ref = Find({sprite.id, 0});
        if (!ref) ref = Make(sprite, {sprite.id, 0}, 0, 0, false);
    } else if (ew > kMaxBucket || eh > kMaxBucket) {
        ref = BucketTexture(sprite, std::max(drawnW, drawnH));
    } else {
        Key key{sprite.id, static_cast<uint32_t>(ew) << 16 | static_cast<uint32_t>(eh)};
        auto& c = Cache();
        if (auto found = c.index.find(key); found != c.index.end() && found->second->derived) {
            // Held in every frame for a while: a picture that stays, rasterised (one a frame).
            Entry& e = *found->second;
            if (e.usedFrame < c.frame - 1) e.heldSince = c.frame;
            if (c.frame - e.heldSince >= kDerivedHoldFrames && c.lastUpgradeFrame != c.frame) {
                c.lastUpgradeFrame = c.frame;
                Drop(key);
                ref = Make(sprite, key, ew, eh, true);
            }
        }
        if (!ref) ref = Find(key);
        if (!ref) {
            // A picture's first window starts when it is first drawn, not at frame 0.
            Budget& b = c.budgets.try_emplace(sprite.id, Budget{c.frame, 0}).first->second;
            if (c.frame - b.windowStart >= kWindowFrames) b = {c.frame, 0, b.recent, std::move(b.sources)};
            // A size held for a second frame is made; until then a near texture stands in.
            if (standIns && std::find(c.missedLast.begin(), c.missedLast.end(), key) == c.missedLast.end()) {
                c.missedNow.push_back(key);
                ref = StandIn(b, ew, eh);
            }
            // Where a picture would be rasterised, one smaller than a picture at hand is made from it.
            if (!ref && b.count < exactSizesPerWindow) {
                ref = Derived(sprite, key, ew, eh, b);
                if (!ref) ref = ExactOrDraft(sprite, key, ew, eh, b);
                if (ref.width == ew && ref.height == eh) b.recent = key;
            } else if (!ref) {
                // Several sizes already: the size bucket that covers this one, drawn scaled.
                float a = sprite.aspect();
                float need = a >= 1 ? std::max(std::fabs(drawnW), std::fabs(drawnH) * a)
                                    : std::max(std::fabs(drawnH), std::fabs(drawnW) / a);
                Key bucket{sprite.id, static_cast<uint32_t>(SvgBucket(need)) | (1u << 31)};
                ref = Find(bucket);
                if (!ref) ref = Derived(sprite, key, ew, eh, b);
                if (ref && ref.derived) {
                    b.recent = key;
                } else {
                    if (!ref) ref = BucketTexture(sprite, need);
                    if (ref) b.recent = bucket;
                }
            }
        }
    }
    if (exact) *exact = ref && ref.width == ew && ref.height == eh;
    return ref;
}

void ReleaseSpriteTextures() {
    auto& c = Cache();
    ReleaseTurnedTextures();
    for (auto& e : c.lru)
        if (e.ref.texture) SDL_DestroyTexture(e.ref.texture);
    c.lru.clear();
    c.index.clear();
    c.dropped.clear();
    c.bytes = 0;
    c.failed.clear();
    c.budgets.clear();
}

int64_t SvgRasterisations() { return Cache().rasterisations; }
int SpriteTextureCount() { return static_cast<int>(Cache().lru.size()); }

}  // namespace GraphicsInternal

}  // namespace pondara
