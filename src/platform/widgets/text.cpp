/*
 * Draws a label by turning its canvas-unit settings into pixels and handing the text to Graphics.
 * SubmitDraw first drops labels that could not be seen, then either submits the text unchanged or
 * has TextLayout::Fit wrap and shrink it to the box. The fit measures text repeatedly, so its
 * result is kept in `fit_` between draws.
 */
#include "platform/widgets/text.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/templates.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/text_layout.h"

namespace pondara {

void Text::SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) {
    if (text.empty()) return;
    Placement p;
    if (!Place(view, p)) return;
    if (entry.clip) {
        const Rect& c = entry.clipRect;
        const Rect& b = p.screen;
        // Skips only labels wholly outside the clip rectangle; one that merely touches or overlaps
        // it goes on.
        if (b.x > c.x + c.w || b.x + b.w < c.x || b.y > c.y + c.h || b.y + b.h < c.y) return;
    }
    TextStyle style;
    style.sizePx = fontSize * p.pixelsPerUnit;
    if (style.sizePx < 1) return;
    style.color = EffectiveColor(entry);
    if (style.color.a <= 0) return;
    style.outline = outlineColor;
    // The outline fades along with the element and whatever alpha the entry carries.
    style.outline.a *= alphaMultiplier * entry.alpha;
    style.outlinePx = outlineWidth * p.pixelsPerUnit;
    style.bold = bold;
    style.align = alignment;
    float minPx = (minFontSize > 0 ? minFontSize : fontSize * 0.4f) * p.pixelsPerUnit;
    // A box too small to mean anything (a point label) is drawn as it is.
    bool fitting = (wrap || shrinkToFit) && p.screen.w > 1 && p.screen.h > 1;
    if (!fitting) {
        Graphics::SubmitText(text, p.screen, style, entry.layer, entry.order, p.angle);
        return;
    }
    FitCache& c = fit_;
    // The cache starts with sizes of -1, which no drawn label can match since sizePx is at least 1
    // here, so the first draw always computes a fit.
    if (c.text != text || c.width != p.screen.w || c.height != p.screen.h || c.sizePx != style.sizePx ||
        c.minPx != minPx || c.wrap != wrap || c.shrink != shrinkToFit || c.bold != bold) {
        bool heavy = bold;
        TextLayout::Fitted f = TextLayout::Fit(
            // the outline widens every line by its width on both sides
            text, p.screen.w - 2 * style.outlinePx, p.screen.h, style.sizePx, minPx, wrap, shrinkToFit,
            [heavy](std::string_view t, float size) { return Graphics::MeasureText(t, size, heavy); },
            [heavy](float size) { return Graphics::TextLineHeight(size, heavy); });
        c = {text, f.text, p.screen.w, p.screen.h, style.sizePx, minPx, f.sizePx, wrap, shrinkToFit, bold};
    }
    style.sizePx = c.drawnPx;
    // The outline shrinks in proportion: a text asked for at 40 px but drawn at 30 turns a 4 px
    // outline into 3.
    style.outlinePx *= c.drawnPx / std::max(1.f, c.sizePx);
    Graphics::SubmitText(c.drawn, p.screen, style, entry.layer, entry.order, p.angle);
}

void Text::Load(const nlohmann::json& params) {
    Graphic::Load(params);
    // Unlike the fields below, a missing key here means false, whatever value was set before.
    raycastTarget = params.value("raycastTarget", false);
    text = params.value("text", text);
    fontSize = params.value("size", fontSize);
    std::string align = params.value("align", std::string());
    if (align == "left")
        alignment = TextStyle::Align::Left;
    else if (align == "right")
        alignment = TextStyle::Align::Right;
    else if (align == "center")
        alignment = TextStyle::Align::Center;
    bold = params.value("bold", bold);
    outlineColor = JsonColor(params.value("outline", nlohmann::json()), outlineColor);
    outlineWidth = params.value("outlineWidth", outlineWidth);
    wrap = params.value("wrap", wrap);
    shrinkToFit = params.value("shrink", shrinkToFit);
    minFontSize = params.value("minSize", minFontSize);
}

}  // namespace pondara
