#pragma once
// Shared by the drawing code's own files: texture caches for pictures and text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Renderer;

namespace pondara::GraphicsInternal {

// std::lround, inline: the drawing code rounds a few numbers per picture per frame, and the
// library call costs more than the rest of the work on them. Exact: a float minus its whole part
// loses nothing; out of range and NaN give what the conversion gives, as lround's does here.
inline long RoundToLong(float v) {
    long t = static_cast<long>(v);
    float frac = v - static_cast<float>(t);
    if (frac >= 0.5f) return t + 1;
    if (frac <= -0.5f) return t - 1;
    return t;
}

// A picture's pixels as a software view draws them: ARGB8888, premultiplied, row after row. The
// view's own loops draw it (platform/blit.h); SDL gets a texture of it only for what those do
// not draw (filled shapes), made when first asked for.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();
    SDL_Texture* Texture(SDL_Renderer* r) const;

private:
    mutable SDL_Texture* texture_ = nullptr;
};

// Whether pictures are kept as our own pixels and drawn by our loops (a software view of ARGB
// or XRGB pixels); otherwise they are SDL textures.
bool OwnPictures();

// A picture ready to draw: an SDL texture, or our own pixels (see OwnPictures).
struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t serial = 0;  // tells textures apart, also when SDL reuses an address
    bool opaque = false;  // no transparent pixel: can be copied without blending
    const Picture* picture = nullptr;
    bool derived = false;  // scaled down from a bigger picture; rasterised once it is held
    explicit operator bool() const { return texture || picture; }
    // Tells pictures apart while they live (tests).
    const void* Handle() const { return texture ? static_cast<const void*>(texture) : picture; }
};
uint64_t NextTextureSerial();

// The texture of a picture drawn at `drawnW` × `drawnH` pixels. SVGs are rasterised at exactly
// that size (then drawn 1:1, crisp and cheap; stretched once when drawn out of their aspect)
// unless the picture was already rasterised at several sizes lately; then a size bucket is used
// and scaled. PNGs are uploaded once at their own size. `exact` tells
// whether the texture is the drawn size. Null texture when the picture can not be made.
TextureRef SpriteTexture(const Sprite& sprite, float drawnW, float drawnH, bool* exact = nullptr);
// An SVG rasterised with its longer side at the size bucket for `drawnPx` (next multiple of
// 32 px, at most 2048).
TextureRef BucketTexture(const Sprite& sprite, float drawnPx);
// Marks a new frame: textures used in it are not evicted before it is drawn.
void BeginTextureFrame();
// How many new exact sizes of one picture may be rasterised per 30 frames (tests pin it).
void SetExactSizeBudget(int perWindow);
// A new exact size is made once it is asked for in a second drawn frame; in its first, the
// picture's last made texture stands in, scaled, when it is within 3/4 to 2 times that size (on
// by default; tests that need every size exact at once turn it off).
void SetStandInsForNewSizes(bool on);
// A picture drawn smaller than one already rasterised in its own shape is made from that one,
// averaged down, and rasterised only once it has been held on screen for a while (on by
// default; tests that count rasterisations may turn it off). How many were made so.
void SetDerivedPictures(bool on);
int64_t Derivations();
// `from` averaged down to w × h (no bigger than it): each pixel the mean of the area it covers.
// Null when it can not be.
std::shared_ptr<Picture> ShrinkPicture(const Picture& from, int w, int h);
// What rasterising is taken to cost per pixel until it has been measured (tests pin it).
void SetRasterCost(double nsPerPixel);
int64_t TextureFrame();
// Rendered text (colour baked in, alpha left to the caller).
TextureRef TextTexture(std::string_view utf8, const TextStyle& style);
// Drops every texture (the renderer is going away, or pictures were reloaded).
void ReleaseSpriteTextures();
void ReleaseTextTextures();

// A picture turned by `angle` degrees (to the nearest degree) about its centre, mirrored
// when asked, drawn at `w` × `h` into a texture of its own that is kept (least recently drawn
// go first, under a memory budget). The software renderer turns pictures slowly; this turns each
// once per angle step. The texture is bigger than w × h by an even number of pixels each way,
// centred on the picture's centre, and blends; the caller sets its tint. A `fade` below 255 is
// baked into the copy's alpha (then drawn unfaded): SDL blends a faded picture several times
// slower than one whose fade is in its own pixels. Upright copies are kept only faded.
// The copy is of the same kind as its source: a texture, or our own pixels.
struct TurnedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    const Picture* picture = nullptr;
    explicit operator bool() const { return texture || picture; }
};
TurnedTexture TurnedPicture(SDL_Renderer* r, const TextureRef& source, int w, int h, float angle, bool flipX,
                            int fade = 255);
// Turns a w × h picture (ARGB8888, its colours premultiplied by alpha) by `degrees` clockwise
// about its centre, mirrored first when asked, with `fade` (0-255) applied to its alpha, into a
// bw × bh box centred on the same point: ARGB8888, not premultiplied, bilinear.
void TurnPixels(const uint32_t* premultiplied, int w, int h, double degrees, bool flipX, int fade, uint32_t* out,
                int bw, int bh);
// The same, its output premultiplied (as our own pictures are).
void TurnPixelsPremultiplied(const uint32_t* premultiplied, int w, int h, double degrees, bool flipX, int fade,
                             uint32_t* out, int bw, int bh);
// Whether a picture of w × h gets turned copies (bigger ones are turned as they are drawn), and
// the angle step a turn of a w × h picture is drawn at: turns of the same step give the same
// copy. A degree, or a few for pictures so small that no corner moves by half a pixel.
bool KeepsTurnedCopies(int w, int h);
int TurnedStep(float angle, int w, int h);
// The fade to bake into a kept copy for a picture drawn with `tint`: its alpha byte when the
// tint is white with its alpha held at a sixteenth (a light that breathes in steps), else 255
// (fades that change every frame, or tinted pictures, are applied as they are drawn). And
// whether an upright picture of w × h drawn so faded gets kept copies.
int BakedFade(const Color& tint);
bool KeepsFadedCopies(int w, int h);
// Forgets the turned copies of a texture that is going away or changing.
void ForgetTurnedPictures(uint64_t serial);
void ReleaseTurnedTextures();
// Bytes the turned pictures may take (tests pin it).
void SetTurnedTextureBudget(size_t bytes);
struct TurnedStats {
    int64_t hits = 0, misses = 0;
    int count = 0;
    size_t bytes = 0;
    int64_t dropped = 0;  // copies destroyed so far: a copy held since is still alive while it stays
};
TurnedStats TurnedTextureStats();

// Drawn frames over which a software view's backdrop (its lower items, kept) follows what
// changed (tests pin it).
void SetBackdropWindow(int frames);

// Size bucket for an SVG drawn at `px` pixels along its longer side.
int SvgBucket(float px);

// The off-screen picture (headless and software windows); null otherwise. For tests.
SDL_Surface* ViewSurface();

// Counters for tests and benchmarks.
struct CacheStats {
    int spriteTextures = 0;
    int64_t svgRasterisations = 0;
    int textTextures = 0;
    int64_t textRenders = 0;
};
CacheStats Stats();
int64_t SvgRasterisations();
int SpriteTextureCount();
int64_t TextRenders();
int TextTextureCount();
float MeasureTextWidth(std::string_view utf8, float sizePx, bool bold);
float TextLineHeight(float sizePx, bool bold);
// The font file used for text ("" when none was found).
std::string FontPath();

}  // namespace pondara::GraphicsInternal
