#pragma once
// Fitting a text into a box: word wrapping at spaces and shrinking the size until it fits. Pure
// layout over a measuring function, so it is the same for any font (and testable without one).
#include <functional>
#include <string>
#include <string_view>

namespace pondara::TextLayout {

// Width in pixels of `text` (its widest line) at `sizePx`.
using Measure = std::function<float(std::string_view text, float sizePx)>;
// Pixels from one line to the next at `sizePx`.
using LineHeight = std::function<float(float sizePx)>;

// Breaks `text` at spaces so that each line fits `width`; its own line breaks stay. A single word
// wider than `width` keeps a line of its own.
std::string Wrap(const std::string& text, float width, float sizePx, const Measure& measure);

struct Fitted {
    std::string text;  // with the line breaks to draw
    float sizePx = 0;
    bool fits = false;  // false: even the smallest size overflows
};
// The text as drawn in a `width` × `height` box: wrapped when asked, and with `shrink` made
// smaller (down to `minSizePx`) until every line fits the width and all lines the height.
Fitted Fit(const std::string& text, float width, float height, float sizePx, float minSizePx, bool wrap, bool shrink,
           const Measure& measure, const LineHeight& lineHeight);

}  // namespace pondara::TextLayout
