// Our own drawing of premultiplied pictures onto a software view, against "source over
// destination" worked out in floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/blit.h"

namespace pondara {
namespace {

constexpr int kW = 23, kH = 17;  // odd sizes: rows end off the four-pixel steps

// A premultiplied picture whose pixels cover every alpha from clear to opaque, and every colour
// a pixel of that alpha can have.
std::vector<uint32_t> Picture(int w, int h, bool opaque) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha varies with position and wraps at 256, starting at 200 for pixel (0,0). The
            // next two lines force clear and opaque pixels among the others; where both conditions
            // hold, as at (2,8), the later one wins and the pixel is opaque.
            uint32_t a = opaque ? 255 : uint32_t((x * 37 + y * 71 + 200) % 256);
            if (!opaque && (x + y) % 7 == 3) a = 0;
            if (!opaque && (x * y) % 5 == 1) a = 255;
            // Taking the remainder by alpha + 1 keeps a channel between 0 and alpha, as
            // premultiplied colour requires. At (0,0), with alpha 200, blue is 5 % 201 = 5 and the
            // whole pixel is 0xC8000005.
            auto channel = [a](int seed) { return a == 0 ? 0u : uint32_t(seed % (int(a) + 1)); };
            px[size_t(y) * w + x] =
                a << 24 | channel(x * 53 + y * 11) << 16 | channel(x * 7 + y * 97) << 8 | channel(x * 29 + y * 13 + 5);
        }
    return px;
}

// A busy view to draw onto.
std::vector<uint32_t> View() {
    std::vector<uint32_t> px(size_t(kW) * kH);
    // The product wraps in 32 bits and its top 24 bits become the colour, so neighbours differ
    // strongly while alpha stays 255. Pixel 0 is 0xFF000000 and pixel 1 is 0xFF9E3779.
    for (int i = 0; i < kW * kH; ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
    return px;
}

struct Pixel {
    double c[4];  // b, g, r, a
};
// Index k holds the byte at bit 8 * k, an order that the packing and comparing loops below rely
// on. 0xFF9E3779 becomes 121, 55, 158, 255.
Pixel Unpack(uint32_t p) { return {{double(p & 255), double(p >> 8 & 255), double(p >> 16 & 255), double(p >> 24)}}; }

// What the picture gives at a point of its own pixel space (centres at whole numbers),
// bilinearly: clamped to its edge pixels, or read through a frame of clear ones.
Pixel Sample(const std::vector<uint32_t>& px, int w, int h, double u, double v, bool clamped) {
    Pixel out{{0, 0, 0, 0}};
    // floor is needed because a plain cast would round -0.25 up to 0 and pick the wrong pair of
    // pixels.
    double fu = std::floor(u), fv = std::floor(v);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            int x = int(fu) + dx, y = int(fv) + dy;
            double weight = (dx ? u - fu : 1 - (u - fu)) * (dy ? v - fv : 1 - (v - fv));
            // The two modes differ only past the edge. At u = -0.25 pixel -1 weighs 0.25 and pixel
            // 0 weighs 0.75: clamped, both read pixel 0 and it comes out whole; otherwise the
            // missing share counts as clear and the edge fades to three quarters.
            if (clamped) {
                x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
            } else if (x < 0 || y < 0 || x >= w || y >= h) {
                continue;
            }
            Pixel p = Unpack(px[size_t(y) * w + x]);
            for (int k = 0; k < 4; ++k) out.c[k] += weight * p.c[k];
        }
    return out;
}

// For Copy and Blend only the x and y of the placement count, as whole pixels, and Copy takes no
// tint. Placed uses all of it, in the order x, y, width, height, degrees, mirrored.
struct Case {
    std::string name;
    enum Kind { Copy, Blend, Placed } kind;
    int pw, ph;  // the picture
    bool opaque;
    float tint[4];  // r, g, b, a
    Blit::Placement at;
    Blit::Box clip;
};

// The reference: each view pixel is the tinted picture's sample there over what was there.
std::vector<uint32_t> Expected(const Case& c, const std::vector<uint32_t>& pic, const std::vector<uint32_t>& before) {
    std::vector<uint32_t> out = before;
    // The picture is premultiplied, so fading must scale its colours along with its alpha: a tint
    // of 0.9, 0.4, 0.2 at alpha 0.7 multiplies by 0.63, 0.28, 0.14 and 0.7.
    double tr = c.tint[0] * c.tint[3], tg = c.tint[1] * c.tint[3], tb = c.tint[2] * c.tint[3], ta = c.tint[3];
    double rad = double(c.at.degrees) * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (x < c.clip.x || y < c.clip.y || x >= c.clip.x + c.clip.w || y >= c.clip.y + c.clip.h) continue;
            Pixel s;
            if (c.kind != Case::Placed) {
                int u = x - int(c.at.x), v = y - int(c.at.y);
                if (u < 0 || v < 0 || u >= c.pw || v >= c.ph) continue;
                s = Unpack(pic[size_t(v) * c.pw + u]);
            } else {
                double px = x + 0.5, py = y + 0.5;
                bool upright = c.at.degrees == 0.f;
                // An upright picture covers a pixel when the pixel's centre lies inside the
                // rectangle, with the far edges left out. From 2.3 with width 15.5 it ends at
                // 17.8, so columns 2 to 17 are drawn. A turned picture skips this test and gets
                // its soft edge from the clear frame in Sample.
                if (upright && (px < c.at.x || py < c.at.y || px >= c.at.x + c.at.w || py >= c.at.y + c.at.h)) continue;
                double cx = c.at.x + c.at.w * 0.5, cy = c.at.y + c.at.h * 0.5, dx = px - cx, dy = py - cy;
                // The view point is turned back by the angle around the rectangle's centre to find
                // where it lies in the unturned picture. As y runs downward, positive degrees turn
                // the picture clockwise on screen.
                double lx = cs * dx + sn * dy + c.at.w * 0.5, ly = -sn * dx + cs * dy + c.at.h * 0.5;
                // Subtracting 0.5 moves from edges at whole numbers to centres at whole numbers,
                // as Sample expects. In the "scaled up" case column 2 has its centre 0.2 inside
                // the rectangle, giving 0.2 * 5 / 15.5 - 0.5, about -0.44.
                double u = lx * c.pw / c.at.w - 0.5, v = ly * c.ph / c.at.h - 0.5;
                // Mirroring comes after the turn is undone, so it flips the picture along its own
                // width: with 9 columns, 0 and 8 change places.
                if (c.at.flipX) u = c.pw - 1 - u;
                s = Sample(pic, c.pw, c.ph, u, v, upright);
            }
            s.c[0] *= tb, s.c[1] *= tg, s.c[2] *= tr, s.c[3] *= ta;
            Pixel d = Unpack(before[size_t(y) * kW + x]);
            uint32_t result = 0;
            for (int k = 0; k < 4; ++k) {
                // Source over destination for premultiplied colour: an opaque 200 faded by half is
                // 100 with alpha 127.5, and over 80 it gives 100 + 80 * 0.5 = 140. Rounding
                // happens once, after this sum.
                double v = s.c[k] + d.c[k] * (1.0 - s.c[3] / 255.0);
                result |= uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << (8 * k);
            }
            out[size_t(y) * kW + x] = result;
        }
    return out;
}

TEST(Blit, PicturesDrawnOverAViewMatchSourceOverDestinationWithinALevel) {
    const Blit::Box whole{0, 0, kW, kH};
    // Boxes are x, y, width, height, so the clip {5, 4, 6, 5} keeps columns 5 to 10 and rows 4 to
    // 8. Negative positions and sizes beyond 23 by 17 make the drawing code cut the picture at the
    // view's edges.
    const std::vector<Case> cases = {
        {"opaque copied 1:1", Case::Copy, 9, 7, true, {1, 1, 1, 1}, {3, 4}, whole},
        {"blended 1:1", Case::Blend, 13, 11, false, {1, 1, 1, 1}, {2, 3}, whole},
        {"opaque blended at half alpha", Case::Blend, 9, 7, true, {1, 1, 1, 0.5f}, {3, 4}, whole},
        {"tinted and faded", Case::Blend, 13, 11, false, {0.9f, 0.4f, 0.2f, 0.7f}, {2, 3}, whole},
        {"faded only", Case::Blend, 13, 11, false, {1, 1, 1, 0.3f}, {2, 3}, whole},
        {"cut by the left and top edges", Case::Blend, 13, 11, false, {1, 1, 1, 1}, {-4, -5}, whole},
        {"cut by the right and bottom edges", Case::Blend, 13, 11, false, {0.5f, 1, 1, 1}, {16, 12}, whole},
        {"copy cut by every edge", Case::Copy, 30, 25, true, {1, 1, 1, 1}, {-3, -4}, whole},
        {"cut by a clip rect", Case::Blend, 13, 11, false, {1, 1, 1, 0.8f}, {2, 3}, {5, 4, 6, 5}},
        {"copy cut by a clip rect", Case::Copy, 13, 11, true, {1, 1, 1, 1}, {2, 3}, {5, 4, 6, 5}},
        {"a 1-pixel picture", Case::Blend, 1, 1, false, {1, 1, 1, 1}, {7, 8}, whole},
        {"a 1-pixel picture copied", Case::Copy, 1, 1, true, {1, 1, 1, 1}, {0, 0}, whole},
        {"scaled up", Case::Placed, 5, 4, false, {1, 1, 1, 1}, {2.3f, 1.6f, 15.5f, 12.2f}, whole},
        {"scaled down", Case::Placed, 40, 30, false, {1, 1, 1, 1}, {3, 2, 14.4f, 11.7f}, whole},
        {"scaled, tinted and faded", Case::Placed, 9, 9, false, {0.3f, 0.8f, 1, 0.6f}, {1.5f, 2, 17, 13}, whole},
        {"scaled and mirrored", Case::Placed, 9, 7, false, {1, 1, 1, 1}, {2, 2, 17, 12, 0, true}, whole},
        {"scaled over every edge", Case::Placed, 9, 7, false, {1, 1, 1, 1}, {-6.2f, -4.4f, 36, 26}, whole},
        {"scaled, cut by a clip rect", Case::Placed, 9, 7, false, {1, 1, 1, 1}, {1, 1, 20, 14}, {4, 3, 9, 8}},
        {"a 1-pixel picture scaled up", Case::Placed, 1, 1, false, {1, 1, 1, 1}, {3.5f, 2.5f, 6, 5}, whole},
        {"turned", Case::Placed, 12, 8, false, {1, 1, 1, 1}, {5, 4, 12, 8, 30}, whole},
        {"turned, scaled and mirrored", Case::Placed, 12, 8, false, {1, 1, 1, 0.9f}, {4, 3, 14, 10, -75, true}, whole},
        {"turned and clipped", Case::Placed, 12, 8, false, {1, 1, 1, 1}, {5, 4, 12, 8, 200}, {0, 0, 12, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pic = Picture(c.pw, c.ph, c.opaque), view = View();
        const std::vector<uint32_t> before = view;
        Blit::Source src{pic.data(), c.pw, c.ph, c.pw};
        Blit::Target dst{view.data(), kW, kH, kW};
        Blit::Tint tint = Blit::TintOf(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
        if (c.kind == Case::Copy)
            Blit::Copy(src, dst, int(c.at.x), int(c.at.y), c.clip);
        else if (c.kind == Case::Blend)
            Blit::Blend(src, dst, int(c.at.x), int(c.at.y), c.clip, tint);
        else
            Blit::BlendPlaced(src, dst, c.at, c.clip, tint);
        std::vector<uint32_t> want = Expected(c, pic, before);
        int worst = 0, changed = 0;
        for (size_t i = 0; i < view.size(); ++i) {
            changed += view[i] != before[i];
            for (int k = 0; k < 4; ++k)
                worst = std::max(worst, std::abs(int(view[i] >> (8 * k) & 255) - int(want[i] >> (8 * k) & 255)));
            // One level of difference per channel is allowed for integer rounding. The loop stops
            // at the first pixel beyond that, so a broken case reports one position instead of
            // hundreds.
            if (worst > 1) {
                ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << ": got " << std::hex << view[i] << ", want "
                              << want[i];
                break;
            }
        }
        // Without this, a case placed entirely outside its clip would match the reference while
        // testing nothing.
        EXPECT_GT(changed, 0) << "something is drawn";
    }
}

// A changed region redraws what lies under it cut to the region: the pixels must be those of
// drawing the picture whole, however it is cut.
TEST(Blit, APlacedPictureDrawnInPiecesIsThePictureDrawnWhole) {
    const struct {
        std::string name;
        int pw, ph;
        float tint[4];
        Blit::Placement at;
    } cases[] = {
        {"scaled up", 5, 4, {1, 1, 1, 1}, {2.3f, 1.6f, 15.5f, 12.2f}},
        {"scaled down, tinted", 40, 30, {0.5f, 1, 0.7f, 0.8f}, {3.1f, 2.2f, 14.4f, 11.7f}},
        {"mirrored", 9, 7, {1, 1, 1, 1}, {2.5f, 2, 17, 12, 0, true}},
        {"turned", 12, 8, {1, 1, 1, 1}, {5, 4, 12, 8, 30}},
        {"turned, scaled and faded", 12, 8, {1, 1, 1, 0.6f}, {4.4f, 3.3f, 14, 10, -75, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pic = Picture(c.pw, c.ph, false);
        Blit::Source src{pic.data(), c.pw, c.ph, c.pw};
        Blit::Tint tint = Blit::TintOf(c.tint[0], c.tint[1], c.tint[2], c.tint[3]);
        // The pieces must cover each pixel exactly once, since blending twice would show. Strips
        // start at columns 0, 1, 3, 6, 10, 15 and 21 with widths 1 to 7, and pieces within a strip
        // are 3, 4, 5, 1, 2 and 3 rows high; the last ones reach past the view.
        std::vector<uint32_t> whole = View(), pieces = View();
        Blit::BlendPlaced(src, {whole.data(), kW, kH, kW}, c.at, {0, 0, kW, kH}, tint);
        // Cut at odd places, in strips of every width from one pixel up.
        for (int x = 0, w = 1; x < kW; x += w, ++w)
            for (int y = 0, h = 3; y < kH; y += h, h = h % 5 + 1)
                Blit::BlendPlaced(src, {pieces.data(), kW, kH, kW}, c.at, {x, y, w, h}, tint);
        // There is no tolerance here: a pixel's result may depend on its own position but not on
        // where the clip begins, or seams would appear along redrawn regions.
        EXPECT_EQ(pieces, whole);
        EXPECT_NE(whole, View()) << "something is drawn";
    }
}

TEST(Blit, SolidFillsReplaceOrBlendOnlyInsideTheirRectAndClip) {
    struct FillCase {
        std::string name;
        float colour[4];
        Blit::Box rect, clip;
    } cases[] = {
        {"opaque", {0.2f, 0.4f, 0.6f, 1}, {3, 2, 10, 9}, {0, 0, kW, kH}},
        {"a dimming veil over everything", {0, 0, 0, 0.45f}, {-5, -5, 100, 100}, {0, 0, kW, kH}},
        {"half see-through, clipped", {1, 0.5f, 0, 0.5f}, {3, 2, 10, 9}, {6, 5, 20, 20}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> view = View();
        const std::vector<uint32_t> before = view;
        Blit::Tint t = Blit::TintOf(c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
        // Fill takes one packed pixel whose colours are already multiplied by alpha, which is the
        // form TintOf gives.
        Blit::Fill({view.data(), kW, kH, kW}, c.rect, c.clip,
                   uint32_t(t.a) << 24 | uint32_t(t.r) << 16 | uint32_t(t.g) << 8 | t.b);
        // Laid out as b, g, r, a to match the bit shifts below. For 1, 0.5, 0 at half alpha this
        // is 0, 63.75, 127.5, 127.5, so red over an old value of 100 should come to 127.5 + 50 =
        // 177.5.
        double s[4] = {c.colour[2] * c.colour[3] * 255.0, c.colour[1] * c.colour[3] * 255.0,
                       c.colour[0] * c.colour[3] * 255.0, c.colour[3] * 255.0};
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint32_t got = view[size_t(y) * kW + x], was = before[size_t(y) * kW + x];
                // Only the overlap of rectangle and clip may change: in the third case columns 6
                // to 12 and rows 5 to 10. Pixels outside it must be identical, with no rounding
                // allowance.
                bool inside = x >= std::max(c.rect.x, c.clip.x) && y >= std::max(c.rect.y, c.clip.y) &&
                              x < std::min(c.rect.x + c.rect.w, c.clip.x + c.clip.w) &&
                              y < std::min(c.rect.y + c.rect.h, c.clip.y + c.clip.h);
                if (!inside) {
                    ASSERT_EQ(got, was) << x << "," << y;
                    continue;
                }
                for (int k = 0; k < 4; ++k) {
                    double want = s[k] + double(was >> (8 * k) & 255) * (1 - c.colour[3]);
                    ASSERT_LE(std::abs(double(got >> (8 * k) & 255) - want), 1.0) << x << "," << y << " channel " << k;
                }
            }
    }
}

TEST(Blit, PremultiplyingAndBackGivesTheColourWithinWhatItsAlphaCanHold) {
    for (uint32_t a : {0u, 1u, 17u, 128u, 254u, 255u})
        for (uint32_t c : {0u, 1u, 77u, 200u, 255u}) {
            // Three different channels come from one value, so swapped bytes would be noticed: 200
            // gives red 200, green 55 and blue 100.
            uint32_t plain = a << 24 | c << 16 | (255 - c) << 8 | c / 2;
            uint32_t pm = Blit::Premultiply(plain);
            for (int k = 0; k < 3; ++k) {
                uint32_t channel = plain >> (8 * k) & 255;
                EXPECT_LE(pm >> (8 * k) & 255, a) << "a premultiplied colour never exceeds its alpha";
                // Half a level means rounding to nearest: 77 at alpha 17 is 5.13 and must be
                // stored as 5.
                EXPECT_NEAR(double(pm >> (8 * k) & 255), channel * a / 255.0, 0.5);
                // Low alpha keeps too few steps to restore a colour: at 17 one step is worth 15
                // levels, so 77 becomes 5 and returns as 75. From 128 up a step is worth less than
                // 2, and 200 becomes 100 and returns as 199.
                if (a >= 128) {
                    EXPECT_NEAR(double(Blit::Unpremultiply(pm) >> (8 * k) & 255), double(channel), 1.0)
                        << std::hex << plain;
                }
            }
            // Alpha must survive both conversions unchanged, including 0, where the colours are
            // lost and there is nothing to divide by.
            EXPECT_EQ(Blit::Unpremultiply(pm) >> 24, a);
        }
}

}  // namespace
}  // namespace pondara
