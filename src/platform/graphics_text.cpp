// Text: SDL_ttf fonts by size, and rendered strings kept in a bounded cache.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace pondara {

namespace GraphicsInternal {
namespace {

// Either bound triggers eviction. At 4 bytes a pixel, 8 MiB is reached by four textures of
// 1024x512, long before 256 entries.
constexpr size_t kMaxTexts = 256;
constexpr size_t kMaxTextBytes = 8u << 20;

struct FontKey {
    int size;
    bool bold;
    int outline;
    // Gives std::map its order: size first, then bold, then outline.
    auto operator<=>(const FontKey&) const = default;
};

struct TextKey {
    std::string text;
    int size;
    bool bold;
    // Because alpha stays out of the key, a text that fades in or out keeps using one texture.
    uint32_t color;    // rgb, alpha applied when drawn
    uint32_t outline;  // rgba
    int outlinePx;
    int align;
    bool operator==(const TextKey&) const = default;
};
// Mixes the same fields that operator== compares. Collisions are harmless because equality
// decides, but a field hashed and not compared would break lookups.
struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        for (uint64_t v : {uint64_t(k.size), uint64_t(k.bold), uint64_t(k.color), uint64_t(k.outline),
                           uint64_t(k.outlinePx), uint64_t(k.align)})
            h = h * 1099511628211ull ^ v;
        return h;
    }
};
struct TextEntry {
    TextKey key;
    TextureRef ref;
    // The TextureFrame() value of the last request; eviction spares entries whose value is the
    // current frame.
    int64_t usedFrame = 0;
    size_t bytes = 0;
};

struct TextState {
    bool triedInit = false;
    bool ok = false;
    std::string fontPath;
    // Fonts opened from memory keep reading from this buffer, so it must not be changed or freed
    // while any of them is open.
    std::vector<uint8_t> fontBytes;  // a shipped font read through the resources, when there is one
    std::map<FontKey, TTF_Font*> fonts;
    // Most recently requested first, so eviction takes from the back.
    std::list<TextEntry> lru;
    size_t bytes = 0;
    // Holds iterators into lru, which std::list keeps valid when entries move; an entry must leave
    // both containers together.
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> index;
    int64_t renders = 0;
};
TextState& T() {
    // Lives for the whole process (never destroyed, so what it holds stays reachable at exit).
    static TextState* t = new TextState();
    return *t;
}

// Clamps each channel to 0..1 and rounds it to a byte, red in the highest. For example (1, 0.5, 0)
// without alpha gives 255, 128, 0, 255, or 0xFF8000FF.
uint32_t Pack(Color c, bool withAlpha) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return (b(c.r) << 24) | (b(c.g) << 16) | (b(c.b) << 8) | (withAlpha ? b(c.a) : 255u);
}
SDL_Color ToSdl(uint32_t packed) {
    return {Uint8(packed >> 24), Uint8(packed >> 16), Uint8(packed >> 8), Uint8(packed)};
}

bool InitText() {
    auto& t = T();
    if (t.triedInit) return t.ok;
    // Set before any work, so a failed start is logged once and later calls return false at once.
    t.triedInit = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(Format("Text is not available: %s", SDL_GetError()));
        return false;
    }
    if (auto bytes = Resources::LoadBytes("Fonts/Game.ttf")) {
        t.fontBytes = std::move(*bytes);
        t.fontPath = Resources::FullPath("Fonts/Game.ttf");
    } else {
        for (const char* path : {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
            // Opened only to see whether the file can be read; Font() opens it again for each key.
            if (SDL_RWops* rw = SDL_RWFromFile(path, "rb")) {
                SDL_RWclose(rw);
                t.fontPath = path;
                break;
            }
        }
    }
    if (t.fontPath.empty()) {
        Debug::LogError("No font found (install fonts-quicksand or fonts-dejavu-core); text is not drawn");
        return false;
    }
    t.ok = true;
    return true;
}

// Opens a font once per size, weight and outline, and returns the shared handle. Callers must not
// close it, and must handle null.
TTF_Font* Font(int size, bool bold, int outline) {
    if (!InitText()) return nullptr;
    auto& t = T();
    FontKey key{size, bold, outline};
    if (auto it = t.fonts.find(key); it != t.fonts.end()) return it->second;
    SDL_RWops* rw = t.fontBytes.empty() ? SDL_RWFromFile(t.fontPath.c_str(), "rb")
                                        : SDL_RWFromConstMem(t.fontBytes.data(), static_cast<int>(t.fontBytes.size()));
    // The 1 hands rw to SDL_ttf, which closes it with the font or when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
        Debug::LogError(Format("Can not open the font %s: %s", t.fontPath.c_str(), SDL_GetError()));
        // The failure is cached too, so the same key is neither retried nor logged again.
        t.fonts[key] = nullptr;
        return nullptr;
    }
    // The font is bold already; the flag makes headings heavier still.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // The outline is a state of the font object, which is why it is part of FontKey and outlined
    // text needs a second font.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    t.fonts[key] = font;
    return font;
}

// Glyphs are rendered at whole sizes from 4 to 512: 20.4 becomes 20, and 2 becomes 4.
int PixelSize(float sizePx) { return std::clamp(static_cast<int>(std::lround(sizePx)), 4, 512); }

SDL_Surface* RenderLine(TTF_Font* font, const std::string& text, SDL_Color color, int align) {
    if (text.find('\n') != std::string::npos) {
        // Set on every call, since the cached font may still hold the alignment of an earlier
        // text. Wrap width 0 below breaks lines at newlines only.
        TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_CENTER);
        return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, 0);
    }
    return TTF_RenderUTF8_Blended(font, text.c_str(), color);
}

}  // namespace

std::string FontPath() {
    InitText();
    return T().fontPath;
}

TextureRef TextTexture(std::string_view utf8, const TextStyle& style) {
    SDL_Renderer* renderer = Graphics::Renderer();
    if (!renderer || utf8.empty()) return {};
    auto& t = T();
    // Without a visible outline both outline fields become 0, so styles that differ only in unused
    // outline values share one entry.
    bool outlined = style.outline.a > 0 && style.outlinePx > 0;
    TextKey key{std::string(utf8),
                PixelSize(style.sizePx),
                style.bold,
                Pack(style.color, false),
                outlined ? Pack(style.outline, true) : 0u,
                outlined ? std::max(1, static_cast<int>(std::lround(style.outlinePx))) : 0,
                static_cast<int>(style.align)};
    if (auto it = t.index.find(key); it != t.index.end()) {
        // Moves the node to the front without copying it, so the iterator in the index stays
        // valid.
        t.lru.splice(t.lru.begin(), t.lru, it->second);
        it->second->usedFrame = TextureFrame();
        return it->second->ref;
    }
    TTF_Font* font = Font(key.size, key.bold, 0);
    if (!font) return {};
    SDL_Surface* surface = RenderLine(font, key.text, ToSdl(key.color), key.align);
    if (surface && outlined) {
        TTF_Font* outer = Font(key.size, key.bold, key.outlinePx);
        SDL_Surface* back = outer ? RenderLine(outer, key.text, ToSdl(key.outline), key.align) : nullptr;
        if (back) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            // The outlined surface has a margin of outlinePx on each side, so the fill is shifted
            // by that much to sit centred on it. If the outline can't be rendered, the plain fill
            // is used.
            SDL_Rect at{key.outlinePx, key.outlinePx, surface->w, surface->h};
            SDL_BlitSurface(surface, nullptr, back, &at);
            SDL_FreeSurface(surface);
            surface = back;
        }
    }
    if (!surface) {
        Debug::LogError(Format("Text could not be drawn: %s", SDL_GetError()));
        return {};
    }
    t.renders++;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    TextureRef ref{texture, surface->w, surface->h, NextTextureSerial()};
    SDL_FreeSurface(surface);
    if (!texture) return {};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    size_t bytes = static_cast<size_t>(ref.width) * static_cast<size_t>(ref.height) * 4;
    // The key is moved away here; from now on read it from the list entry.
    t.lru.push_front({std::move(key), ref, TextureFrame(), bytes});
    t.index[t.lru.front().key] = t.lru.begin();
    t.bytes += bytes;
    // Texts of this frame stay until it is drawn, even beyond the bounds.
    while ((t.lru.size() > kMaxTexts || t.bytes > kMaxTextBytes) && t.lru.back().usedFrame != TextureFrame()) {
        SDL_DestroyTexture(t.lru.back().ref.texture);
        t.bytes -= t.lru.back().bytes;
        // Erased before pop_back, because the key lives in the list entry.
        t.index.erase(t.lru.back().key);
        t.lru.pop_back();
    }
    return ref;
}

// Invalidates every TextureRef handed out by TextTexture. Fonts and the render count are kept, so
// texts are simply rendered again on request.
void ReleaseTextTextures() {
    auto& t = T();
    for (auto& e : t.lru) SDL_DestroyTexture(e.ref.texture);
    t.lru.clear();
    t.index.clear();
    t.bytes = 0;
}

int64_t TextRenders() { return T().renders; }
int TextTextureCount() { return static_cast<int>(T().lru.size()); }

CacheStats Stats() { return {SpriteTextureCount(), SvgRasterisations(), TextTextureCount(), TextRenders()}; }

float MeasureTextWidth(std::string_view utf8, float sizePx, bool bold) {
    if (utf8.empty()) return 0;
    std::string text(utf8);
    TTF_Font* font = Font(PixelSize(sizePx), bold, 0);
    // A rough guess without a font, counted in bytes: 10 bytes at size 20 give 110.
    if (!font) return 0.55f * sizePx * static_cast<float>(utf8.size());
    // The widest line of a multi-line text.
    int widest = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Scales from the rounded size back to the requested one: 200 pixels measured at 20 become 204
    // for 20.4. Outlines are not included.
    return static_cast<float>(widest) * sizePx / static_cast<float>(PixelSize(sizePx));
}

// The distance between baselines, scaled like the width above; 1.2 times the size stands in when
// there is no font.
float TextLineHeight(float sizePx, bool bold) {
    TTF_Font* font = Font(PixelSize(sizePx), bold, 0);
    if (!font) return 1.2f * sizePx;
    return static_cast<float>(TTF_FontLineSkip(font)) * sizePx / static_cast<float>(PixelSize(sizePx));
}

}  // namespace GraphicsInternal

}  // namespace pondara
