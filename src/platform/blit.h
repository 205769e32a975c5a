#pragma once
// Our own drawing of pictures onto a software view: SDL's software renderer blends through
// generic per-pixel loops (a tint, a fade or a scale each take its slowest path); these do the
// few cases the game draws, premultiplied, a few pixels at a time where the CPU allows.
#include <cstdint>

namespace pondara::Blit {

// Premultiplied ARGB8888 pixels, row after row `stride` pixels apart.
struct Source {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};
// The view: ARGB8888 or XRGB8888 (its top byte is then carried along, never shown).
struct Target {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};
// Whole pixels: x, y, width, height.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// A tint as the factors (0-255) that the four premultiplied channels of a picture are multiplied
// by: colour times alpha for red, green and blue, alpha for alpha. White is none at all.
struct Tint {
    uint8_t a = 255, r = 255, g = 255, b = 255;
    bool White() const { return (a & r & g & b) == 255; }
};
// The tint of a colour (each channel 0-1) applied to a picture, as SDL's colour and alpha
// modulation would apply it.
Tint TintOf(float r, float g, float b, float a);

// Where a picture lands, scaled to a float rect and turned by `degrees` clockwise about its
// centre, mirrored first when asked.
struct Placement {
    float x = 0, y = 0, w = 0, h = 0;
    float degrees = 0;
    bool flipX = false;
};

// The picture at whole pixel (x, y), 1:1, within `clip` and the target.
// Copy: its pixels as they are (opaque pictures). Blend: over what is there, tinted.
void Copy(const Source& src, const Target& dst, int x, int y, const Box& clip);
void Blend(const Source& src, const Target& dst, int x, int y, const Box& clip, Tint tint = {});
// The picture placed anywhere, filtered bilinearly from its premultiplied pixels: upright
// ones are stretched edge to edge over the pixels whose centres the rect covers; turned ones
// fade out over their last pixel.
void BlendPlaced(const Source& src, const Target& dst, const Placement& at, const Box& clip, Tint tint = {});
// One premultiplied colour over every pixel of `rect` within `clip` (opaque colours replace).
void Fill(const Target& dst, const Box& rect, const Box& clip, uint32_t premultiplied);

// Premultiplied from plain ARGB8888 colours, and back.
uint32_t Premultiply(uint32_t argb);
uint32_t Unpremultiply(uint32_t premultiplied);

}  // namespace pondara::Blit
