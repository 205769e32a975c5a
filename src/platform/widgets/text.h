#pragma once
// A text label: UTF-8, drawn inside its rectangle, vertically centred.
#include <string>

#include "platform/widgets/graphic.h"

namespace pondara {

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels do not stop presses unless asked to

    std::string text;
    float fontSize = 40;  // canvas units
    TextStyle::Align alignment = TextStyle::Align::Center;
    bool bold = false;
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;  // canvas units
    // Breaks the text at spaces so that every line fits the rectangle's width.
    bool wrap = false;
    // Draws the text smaller, down to `minFontSize`, when it would overflow its rectangle.
    bool shrinkToFit = true;
    float minFontSize = 0;  // canvas units; 0: 40 % of fontSize

    void SetText(std::string t) { text = std::move(t); }

    void SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) override;
    // {"text", "size", "color", "align": "left"|"center"|"right", "bold", "outline", "outlineWidth",
    //  "wrap", "shrink", "minSize"}
    void Load(const nlohmann::json& params) override;

private:
    // The last fit, kept while the text, its box and its size stay.
    struct FitCache {
        std::string text, drawn;
        float width = -1, height = -1, sizePx = -1, minPx = -1, drawnPx = 0;
        bool wrap = false, shrink = false, bold = false;
    } fit_;
};

}  // namespace pondara
