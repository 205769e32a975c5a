// Fitting text into a box: wrapping at spaces and shrinking until it fits, over a font whose
// every character is half as wide as the size and whose lines are 1.2 sizes apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/widgets/text_layout.h"

namespace pondara {
namespace {

float Measure(std::string_view text, float size) {
    size_t widest = 0, run = 0;
    for (char ch : text) {
        run = ch == '\n' ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    return 0.5f * size * static_cast<float>(widest);
}
float Line(float size) { return 1.2f * size; }

TEST(TextLayout, WrapsAtSpacesAndKeepsItsOwnBreaks) {
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    // At size 10 a character is 5 px wide.
    const Case cases[] = {
        {"one two three", 100, "one two three"},
        {"one two three", 40, "one two\nthree"},
        {"one two three", 20, "one\ntwo\nthree"},
        {"unbreakable word", 20, "unbreakable\nword"},  // too long alone: its own line
        {"a b\nc d e", 15, "a b\nc d\ne"},
        {"double  space", 40, "double\nspace"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextLayout::Wrap(c.text, c.width, 10, Measure), c.wrapped) << c.text << " in " << c.width;
}

TEST(TextLayout, ShrinksUntilItFitsOrReachesTheSmallestSize) {
    struct Case {
        const char* text;
        float width, height, size, minSize;
        bool wrap, shrink;
        float most, least;  // the size it comes out at lies in [least, most]
        bool fits;
    };
    const Case cases[] = {
        {"LEVEL 20", 200, 50, 40, 10, false, true, 40, 40, true},               // fits as it is
        {"LEVEL 20", 100, 50, 40, 10, false, true, 25, 22, true},               // 8 chars: 100 / 4 = 25
        {"LEVEL 20", 100, 50, 40, 10, false, false, 40, 40, false},             // not asked to shrink
        {"LEVEL 20", 10, 50, 40, 10, false, true, 10, 10, false},               // stops at the smallest size
        {"Buy your first koi fish", 120, 60, 20, 8, true, true, 18, 14, true},  // wraps, then shrinks to fit the height
        {"Buy your first koi fish", 120, 200, 20, 8, true, true, 20, 20, true},  // tall box: wrapping alone fits
    };
    for (const Case& c : cases) {
        TextLayout::Fitted f =
            TextLayout::Fit(c.text, c.width, c.height, c.size, c.minSize, c.wrap, c.shrink, Measure, Line);
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_LE(f.sizePx, c.most);
        EXPECT_GE(f.sizePx, c.least);
        EXPECT_EQ(f.fits, c.fits);
        if (f.fits) {
            EXPECT_LE(Measure(f.text, f.sizePx), c.width + 0.5f);
            int lines = 1 + static_cast<int>(std::count(f.text.begin(), f.text.end(), '\n'));
            EXPECT_LE(lines * Line(f.sizePx), c.height + 0.5f);
        }
    }
}

}  // namespace
}  // namespace pondara
