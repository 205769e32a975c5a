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

    void SetText(std::string t) { text = std::move(t); }

    void SubmitDraw(const Graphics::WorldView& view, const UiDrawEntry& entry) override;
    // {"text", "size", "color", "align": "left"|"center"|"right", "bold", "outline", "outlineWidth",
    //  "wrap"}
    void Load(const nlohmann::json& params) override;
};

}  // namespace pondara
