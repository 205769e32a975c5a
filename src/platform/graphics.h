#pragma once
// Drawing. Everything visible submits draw commands during the frame's Render phase; the
// graphics backend sorts them (sorting layer, order in layer, submission order) and draws them
// with SDL's renderer — in a window, or into an offscreen surface when headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/sorting_layers.h"

struct SDL_Window;
struct SDL_Renderer;

namespace pondara {

// A picture by resource path ("Art/Fish/blue": .svg, then .png). SVGs are rasterised lazily at
// the pixel size they are drawn at (a size bucket while that size keeps changing) and cached.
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

    // Filled in by Sprites::Load: the file's bytes (SVG text or PNG), shared by copies.
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    bool isSvg = false;
    // Identity for the texture cache; copies of a sprite show the same picture.
    uint64_t id = NewId();
    static uint64_t NewId();
};

namespace Sprites {
// Null (and one log line) when the picture does not exist.
std::shared_ptr<Sprite> Load(std::string_view path);
bool Exists(std::string_view path);
void ClearCache();
}  // namespace Sprites

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// The sprite must stay alive until the frame's Render phase has drawn it (components hold theirs).
struct DrawCommand {
    const Sprite* sprite = nullptr;
    Rect screen;      // pixels, top-left origin, before rotation
    float angle = 0;  // degrees, clockwise on screen, about the rect's centre
    Color tint = Color::White();
    SortingLayer layer = SortingLayers::Default();
    int order = 0;
    bool flipX = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;  // 0..1 of the picture shown (left→right, bottom→top, clockwise from top)
    bool clip = false;
    Rect clipRect;  // pixels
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
// Distance in pixels from one line of text to the next at a size.
float TextLineHeight(float sizePx, bool bold = false);

// ---- The frame's world view (the main camera, or a default one when there is none) ----
struct WorldView {
    Vec2 center;                // world point at the middle of the screen
    float pixelsPerUnit = 100;  // screen pixels per world unit
    Vec2 screen{720, 1280};     // pixels
    Color background = Color::Rgb(20, 60, 110);
    Vec2 WorldToScreen(Vec3 world) const {
        return {(world.x - center.x) * pixelsPerUnit + screen.x * 0.5f,
                screen.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
};
// Recomputed at the start of every Render phase; valid while world objects submit.
const WorldView& CurrentView();
WorldView ComputeView();

// Submissions from screen-space code (UI canvases) run here, in registration order, after the
// world's drawables have submitted. Returns an id for RemoveRenderHook.
int AddRenderHook(std::function<void()> hook);
void RemoveRenderHook(int id);

// ---- Targets ----
// Installs the Render-phase system (idempotent; Engine::Init calls it).
void Install();
// Draws into an off-screen software surface of this size; needs no video driver.
[[nodiscard]] bool CreateHeadless(int width = 720, int height = 1280);
// The headless surface size, and the screen size while there is no target at all (bots).
void SetHeadlessSize(int width, int height);
// Draws into a window (made by GameWindow): the game view is letterboxed to 9:16 inside it.
[[nodiscard]] bool AttachWindow(SDL_Window* window, std::string* error);
// Recomputes the letterboxed view after the window changed size.
void WindowResized();
// Window pixels → game-view pixels (top-left origin of the letterboxed view).
Vec2 WindowToView(Vec2 windowPx);
// Game-view pixels → window coordinates (the other way round).
Vec2 ViewToWindow(Vec2 viewPx);
void DestroyTarget();
bool HasTarget();
bool IsHeadless();
SDL_Renderer* Renderer();
// PNG of the last drawn frame. False (and a log line) when there is nothing to save.
[[nodiscard]] bool SaveScreenshot(const std::string& path);
// The next Render phase draws even when the draw list did not change.
void ForceRedraw();

struct FrameStats {
    int64_t framesDrawn = 0;
    int64_t framesSkipped = 0;  // identical draw lists, nothing drawn or presented
    int lastCommandCount = 0;
    uint64_t lastHash = 0;
    int lastDirtyRects = 0;     // regions redrawn in the last drawn frame
    int64_t lastDirtyArea = 0;  // pixels redrawn in the last drawn frame
    int poseNodes = 0;          // world poses kept for the drawables and the objects above them
    int posesComputed = 0;      // of them, computed again in the last frame (the rest had not moved)
};
const FrameStats& Stats();

// The draw list of the last Render phase, sorted back to front (tests, debugging).
struct DrawnItem {
    DrawCommand command;
    std::string text;  // non-empty for text
    uint64_t sequence = 0;
};
const std::vector<DrawnItem>& LastDrawList();
}  // namespace Graphics

// Components that draw in the world (sprites, particles). Every active, enabled one is asked to
// submit during the Render phase, in hierarchy order.
class WorldDrawable {
public:
    virtual void SubmitDraw(const Graphics::WorldView& view) = 0;

protected:
    ~WorldDrawable() = default;
};

// Fill-amount geometry, in the picture's own rect (pixels, top-left origin) and texture space.
struct FillVertex {
    Vec2 position;
    Vec2 uv;  // 0..1
};
// Horizontal and Vertical give one quad (two triangles); Radial360 a fan clockwise from 12
// o'clock. Empty when nothing is visible.
std::vector<FillVertex> FillGeometry(const Rect& rect, FillMethod method, float amount);

}  // namespace pondara
