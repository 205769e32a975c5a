#pragma once
// Drawing. Everything visible submits draw commands during the frame's Render phase; the
// graphics backend sorts them (sorting layer, order in layer, submission order) and draws them
// with SDL's renderer — in a window, or into an offscreen surface when headless.
#include <memory>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace pondara {

// Sorting layers, back to front.
enum class SortingLayer { Background, Default, Tile, Border, Waffle, Item, Cage, Effect, UI, UILayer };
SortingLayer SortingLayerFromName(std::string_view name);  // unknown → Default
const char* SortingLayerName(SortingLayer layer);

// A picture by resource path ("Art/Fish/blue": .svg, then .png). SVGs are rasterised lazily at
// the pixel size they are drawn at (rounded up to a size bucket) and cached.
class Sprite {
public:
    std::string path;
    int sourceWidth = 0, sourceHeight = 0;  // the picture's own size (SVG viewBox / PNG pixels)
    // Size in world units when a template gives none: the longer side is 1 unit.
    Vec2 naturalSize() const;
    float aspect() const { return sourceHeight > 0 ? float(sourceWidth) / float(sourceHeight) : 1.f; }
    // A 1 × 1 picture of one colour (popup backgrounds).
    static std::shared_ptr<Sprite> Solid(Color color);
    Color solidColor{};
    bool isSolid = false;
};

namespace Sprites {
// Null (and one log line) when the picture does not exist.
std::shared_ptr<Sprite> Load(std::string_view path);
bool Exists(std::string_view path);
void ClearCache();
}  // namespace Sprites

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct DrawCommand {
    const Sprite* sprite = nullptr;
    Rect screen;               // pixels, top-left origin, before rotation
    float angle = 0;           // degrees, clockwise on screen, about the rect's centre
    Color tint = Color::White();
    SortingLayer layer = SortingLayer::Default;
    int order = 0;
    bool flipX = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;      // 0..1 of the picture shown (left→right, bottom→top, clockwise from top)
    bool clip = false;
    Rect clipRect;             // pixels
};

struct TextStyle {
    float sizePx = 32;
    Color color = Color::White();
    Color outline = Color::Clear();  // alpha 0: no outline
    float outlinePx = 0;
    bool bold = false;
    enum class Align { Left, Center, Right } align = Align::Center;
};

namespace Graphics {
// The drawable area in pixels (the letterboxed game view inside a window).
Vec2 ScreenSize();
void Submit(const DrawCommand& command);
// Text: UTF-8, drawn inside `box` (pixels), vertically centred, aligned by the style.
void SubmitText(std::string_view utf8, const Rect& box, const TextStyle& style, SortingLayer layer, int order,
                float angle = 0);
// Width in pixels of a text at a size (for layout).
float MeasureText(std::string_view utf8, float sizePx, bool bold = false);
}  // namespace Graphics

}  // namespace pondara
