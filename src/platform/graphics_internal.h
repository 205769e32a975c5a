#pragma once
// Shared by the drawing code's own files: texture caches for pictures and text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics.h"

struct SDL_Texture;

namespace pondara::GraphicsInternal {

struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// The texture of a picture drawn `drawnPx` pixels along its longer side. SVGs are rasterised
// at a size bucket; PNGs are uploaded once. Null texture when the picture can not be made.
TextureRef SpriteTexture(const Sprite& sprite, float drawnPx);
// Rendered text (colour baked in, alpha left to the caller).
TextureRef TextTexture(std::string_view utf8, const TextStyle& style);
// Drops every texture (the renderer is going away, or pictures were reloaded).
void ReleaseSpriteTextures();
void ReleaseTextTextures();

// Size bucket for an SVG drawn at `px` pixels along its longer side.
int SvgBucket(float px);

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
// The font file used for text ("" when none was found).
std::string FontPath();

}  // namespace pondara::GraphicsInternal
