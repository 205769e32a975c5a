/*
 * Fits text into a box using only the measuring functions passed in. Fit tries falling sizes and,
 * when wrapping, calls Wrap afresh for each, since a smaller size lets more words share a line.
 * Wrap splits at the text's own line breaks and fills each paragraph greedily.
 */
#include "platform/widgets/text_layout.h"

#include <algorithm>

namespace pondara::TextLayout {

namespace {
std::string WrapParagraph(const std::string& paragraph, float width, float sizePx, const Measure& measure) {
    std::string lines, line;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(start, end - start);
        start = end + 1;
        if (word.empty() && end != paragraph.size()) continue;  // runs of spaces
        std::string candidate = line.empty() ? word : line + " " + word;
        // With room for seven equal letters, "one two three" becomes "one two" and "three". A word
        // on an empty line is accepted unmeasured, since it can't be broken.
        if (!line.empty() && measure(candidate, sizePx) > width) {
            lines += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
    }
    return lines + line;
}

int LineCount(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
}  // namespace

std::string Wrap(const std::string& text, float width, float sizePx, const Measure& measure) {
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += WrapParagraph(paragraph, width, sizePx, measure);
        if (end == std::string::npos) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

Fitted Fit(const std::string& text, float width, float height, float sizePx, float minSizePx, bool wrap, bool shrink,
           const Measure& measure, const LineHeight& lineHeight) {
    Fitted f;
    // Keeps the minimum from exceeding the start size, so shrinking never enlarges the text.
    minSizePx = std::min(minSizePx, sizePx);
    // From 40 the sizes run 36.8, 33.9 and so on; the last step is cut to the minimum exactly,
    // which ends the loop.
    for (float size = sizePx;; size = std::max(minSizePx, size * 0.92f)) {
        f.sizePx = size;
        f.text = wrap ? Wrap(text, width, size, measure) : text;
        // Half a pixel of slack absorbs rounding in the measurements.
        f.fits = measure(f.text, size) <= width + 0.5f &&
                 static_cast<float>(LineCount(f.text)) * lineHeight(size) <= height + 0.5f;
        if (f.fits || !shrink || size <= minSizePx) return f;
    }
}

}  // namespace pondara::TextLayout
