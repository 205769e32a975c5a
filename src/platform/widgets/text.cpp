#include "platform/widgets/text.h"

#include <nlohmann/json.hpp>

#include "platform/templates.h"
#include "platform/widgets/canvas.h"

namespace pondara {

void Text::SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) {
    if (text.empty()) return;
    Placement p;
    if (!Place(view, p)) return;
    if (entry.clip) {
        const Rect& c = entry.clipRect;
        const Rect& b = p.screen;
        if (b.x > c.x + c.w || b.x + b.w < c.x || b.y > c.y + c.h || b.y + b.h < c.y) return;
    }
    TextStyle style;
    style.sizePx = fontSize * p.pixelsPerUnit;
    if (style.sizePx < 1) return;
    style.color = EffectiveColor(entry);
    if (style.color.a <= 0) return;
    style.outline = outlineColor;
    style.outline.a *= alphaMultiplier * entry.alpha;
    style.outlinePx = outlineWidth * p.pixelsPerUnit;
    style.bold = bold;
    style.align = alignment;
    if (!wrap) {
        Graphics::SubmitText(text, p.screen, style, entry.layer, entry.order, p.angle);
        return;
    }
    // Greedy: each word goes on the current line while the line still fits.
    std::string lines, line;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && Graphics::MeasureText(candidate, style.sizePx, bold) > p.screen.w) {
            lines += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        start = end + 1;
    }
    lines += line;
    Graphics::SubmitText(lines, p.screen, style, entry.layer, entry.order, p.angle);
}

void Text::Load(const nlohmann::json& params) {
    Graphic::Load(params);
    raycastTarget = params.value("raycastTarget", false);
    text = params.value("text", text);
    fontSize = params.value("size", fontSize);
    std::string align = params.value("align", std::string());
    if (align == "left") alignment = TextStyle::Align::Left;
    else if (align == "right") alignment = TextStyle::Align::Right;
    else if (align == "center") alignment = TextStyle::Align::Center;
    bold = params.value("bold", bold);
    outlineColor = JsonColor(params.value("outline", nlohmann::json()), outlineColor);
    outlineWidth = params.value("outlineWidth", outlineWidth);
    wrap = params.value("wrap", wrap);
}

}  // namespace pondara
