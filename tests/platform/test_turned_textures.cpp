// Turned pictures kept for the software renderer: what is served, when, and that it looks like
// turning the picture as it is drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/register.h"

namespace pondara {
namespace {

using GraphicsInternal::TextureRef;
using GraphicsInternal::TurnedPicture;
using GraphicsInternal::TurnedTextureStats;

constexpr Uint32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kClear = 0;

// How far apart two pixels are in their most different colour channel (alpha left out).
int LargestColourGap(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return most;
}

class TurnedTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        RegisterPlatform();
        ASSERT_TRUE(Graphics::CreateHeadless(200, 200));
        r_ = Graphics::Renderer();
        ASSERT_NE(r_, nullptr);
        GraphicsInternal::ReleaseTurnedTextures();
    }
    void TearDown() override {
        for (SDL_Texture* t : made_) SDL_DestroyTexture(t);
        GraphicsInternal::ReleaseTurnedTextures();
        GraphicsInternal::SetTurnedTextureBudget(8u << 20);
        Engine::Reset();
        Graphics::DestroyTarget();
    }

    // A w × h picture: its left half `left`, its right half `right`, with a transparent frame.
    TextureRef Picture(int w, int h, Uint32 left, Uint32 right) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = edge ? kClear : x < w / 2 ? left : right;
            }
        SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the game's pictures are
        SDL_FreeSurface(s);
        made_.push_back(t);
        TextureRef ref{t, w, h, GraphicsInternal::NextTextureSerial(), false};
        return ref;
    }

    // The pixels of a target texture (a turned picture or a canvas of our own).
    std::vector<Uint32> Read(SDL_Texture* t, int w, int h) {
        std::vector<Uint32> px(size_t(w) * h);
        SDL_Texture* before = SDL_GetRenderTarget(r_);
        SDL_SetRenderTarget(r_, t);
        EXPECT_EQ(SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0) << SDL_GetError();
        SDL_SetRenderTarget(r_, before);
        return px;
    }

    SDL_Texture* Canvas(int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        made_.push_back(t);
        SDL_SetRenderTarget(r_, t);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 255, 255);
        SDL_RenderClear(r_);
        SDL_SetRenderTarget(r_, nullptr);
        return t;
    }

    SDL_Renderer* r_ = nullptr;
    std::vector<SDL_Texture*> made_;
};

TEST_F(TurnedTexturesTest, SameTextureSizeStepAndMirrorIsServedAgainAndAnythingElseIsNot) {
    TextureRef a = Picture(40, 20, kRed, kGreen), b = Picture(40, 20, kRed, kGreen);
    SDL_Texture* first = TurnedPicture(r_, a, 40, 20, 30.f, false).texture;
    ASSERT_NE(first, nullptr);
    struct Case {
        const char* what;
        TextureRef* source;
        int w, h;
        float angle;
        bool flip;
        bool same;
    };
    const Case cases[] = {
        {"the same again", &a, 40, 20, 30.f, false, true},
        {"within the same degree", &a, 40, 20, 30.4f, false, true},
        {"a whole turn further", &a, 40, 20, 390.f, false, true},
        {"the same turn the other way round", &a, 40, 20, -330.f, false, true},
        {"nearer the next degree", &a, 40, 20, 30.6f, false, false},
        {"two degrees on", &a, 40, 20, 32.f, false, false},
        {"mirrored", &a, 40, 20, 30.f, true, false},
        {"drawn wider", &a, 41, 20, 30.f, false, false},
        {"drawn taller", &a, 40, 21, 30.f, false, false},
        {"another texture of the same look", &b, 40, 20, 30.f, false, false},
    };
    for (const Case& c : cases) {
        auto before = TurnedTextureStats();
        SDL_Texture* got = TurnedPicture(r_, *c.source, c.w, c.h, c.angle, c.flip).texture;
        auto after = TurnedTextureStats();
        ASSERT_NE(got, nullptr) << c.what;
        EXPECT_EQ(got == first, c.same) << c.what;
        EXPECT_EQ(after.hits - before.hits, c.same ? 1 : 0) << c.what;
        EXPECT_EQ(after.misses - before.misses, c.same ? 0 : 1) << c.what;
    }
    EXPECT_FALSE(TurnedPicture(r_, TextureRef{}, 40, 20, 30.f, false).texture) << "no picture, nothing turned";
    EXPECT_FALSE(TurnedPicture(r_, a, 0, 20, 30.f, false).texture) << "drawn at no size";
}

TEST_F(TurnedTexturesTest, TinyPicturesSpinThroughFewerCopiesWithNoCornerOffByHalfAPixel) {
    // A sparkle spinning a whole turn: the copies it needs, and the most a corner of it can be
    // away from where turning it exactly would put it.
    struct Case {
        int w, h;
        int copies;
    };
    const Case cases[] = {{8, 8, 36}, {16, 16, 72}, {6, 2, 24}, {1, 1, 8}, {17, 17, 360}, {40, 20, 360}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        GraphicsInternal::ReleaseTurnedTextures();
        TextureRef pic = Picture(c.w, c.h, kRed, kGreen);
        std::set<SDL_Texture*> copies;
        double corner = 0.5 * std::hypot(double(c.w), double(c.h)), worst = 0;
        for (int tenth = 0; tenth < 3600; tenth += 7) {
            float angle = tenth / 10.f;
            copies.insert(TurnedPicture(r_, pic, c.w, c.h, angle, false).texture);
            int step = GraphicsInternal::TurnedStep(angle, c.w, c.h);
            double off = std::remainder(double(step) - angle, 360.0) * 3.14159265358979323846 / 180.0;
            worst = std::max(worst, std::fabs(off) * corner);
        }
        EXPECT_EQ(static_cast<int>(copies.size()), c.copies);
        EXPECT_EQ(TurnedTextureStats().count, c.copies);
        EXPECT_LE(worst, 0.5);
        EXPECT_EQ(GraphicsInternal::TurnedStep(-0.1f, c.w, c.h), 0) << "a hair before upright is upright";
    }
}

// Where one colour of a canvas sits (the weighted mean of its pixel centres) and how much of it
// there is (in whole pixels' worth).
struct Spot {
    double x = 0, y = 0, amount = 0;
};
Spot Where(const std::vector<Uint32>& px, int w, int shift) {
    Spot s;
    for (size_t i = 0; i < px.size(); ++i) {
        double v = double((px[i] >> shift) & 255) / 255.0;
        s.x += v * (double(i % size_t(w)) + 0.5), s.y += v * (double(i / size_t(w)) + 0.5), s.amount += v;
    }
    if (s.amount > 0) s.x /= s.amount, s.y /= s.amount;
    return s;
}

TEST_F(TurnedTexturesTest, TurnedCopiesLookLikeTurningThePictureAsItIsDrawn) {
    // 60 × 24 with a transparent frame: red inside its left half, green inside its right half.
    TextureRef pic = Picture(60, 24, kRed, kGreen);
    struct Case {
        float angle;
        bool flip;
    };
    const Case cases[] = {{90.f, false}, {30.f, false}, {-12.f, true}, {180.f, true}, {0.f, true}, {271.f, false}};
    const int w = 120, h = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.flip ? " mirrored" : ""));
        // The kept copy drawn over blue, its centre on the canvas's centre.
        auto turned = TurnedPicture(r_, pic, 60, 24, c.angle, c.flip);
        ASSERT_NE(turned.texture, nullptr);
        EXPECT_EQ((turned.width - 60) % 2, 0);
        EXPECT_EQ((turned.height - 24) % 2, 0);
        SDL_Texture* kept = Canvas(w, h);
        SDL_SetRenderTarget(r_, kept);
        SDL_Rect box{60 - turned.width / 2, 60 - turned.height / 2, turned.width, turned.height};
        SDL_RenderCopy(r_, turned.texture, nullptr, &box);
        SDL_SetRenderTarget(r_, nullptr);
        auto two = Read(kept, w, h);

        // Each half lands where turning its middle (14.5 px left or right of the picture's centre)
        // clockwise about the centre puts it, whole.
        double rad = c.angle * 3.14159265358979323846 / 180.0;
        for (int half : {0, 1}) {
            SCOPED_TRACE(half == 0 ? "red half" : "green half");
            double along = (half == 0 ? -14.5 : 14.5) * (c.flip ? -1 : 1);
            Spot got = Where(two, w, half == 0 ? 16 : 8);
            EXPECT_NEAR(got.x, 60 + along * std::cos(rad), 0.2);
            EXPECT_NEAR(got.y, 60 + along * std::sin(rad), 0.2);
            EXPECT_NEAR(got.amount, 29.0 * 22.0, 29.0 * 22.0 * 0.02);
        }
        int red = 0;
        for (Uint32 p : two) red += p == kRed;
        EXPECT_GT(red, 300) << "the picture is there, its inside untouched";

        if (c.flip) continue;
        // And as SDL turns it as it is drawn: the same place, edges aside.
        SDL_Texture* direct = Canvas(w, h);
        SDL_SetRenderTarget(r_, direct);
        SDL_SetTextureColorMod(pic.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(pic.texture, 255);
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        SDL_Rect at{30, 48, 60, 24};
        SDL_RenderCopyEx(r_, pic.texture, nullptr, &at, c.angle, nullptr, SDL_FLIP_NONE);
        SDL_SetRenderTarget(r_, nullptr);
        auto one = Read(direct, w, h);
        for (int shift : {16, 8}) {
            Spot a = Where(one, w, shift), b = Where(two, w, shift);
            EXPECT_NEAR(a.x, b.x, 0.2);
            EXPECT_NEAR(a.y, b.y, 0.2);
        }
    }
    // A quarter turn clockwise puts the picture's left (red) end on top; mirrored, at the bottom.
    auto up = TurnedPicture(r_, pic, 60, 24, 90.f, false);
    auto px = Read(up.texture, up.width, up.height);
    EXPECT_EQ(px[size_t(up.height / 2 - 15) * up.width + up.width / 2], kRed);
    EXPECT_EQ(px[size_t(up.height / 2 + 15) * up.width + up.width / 2], kGreen);
    EXPECT_EQ(px[0], kClear) << "outside the picture stays transparent";
    auto down = TurnedPicture(r_, pic, 60, 24, 90.f, true);
    px = Read(down.texture, down.width, down.height);
    EXPECT_EQ(px[size_t(down.height / 2 + 15) * down.width + down.width / 2], kRed);
}

TEST(TurnPixels, ASmoothPictureTurnedComesOutAsTheTurnedPictureSampledExactly) {
    // Colour that runs linearly across the picture is reproduced exactly by blending neighbours,
    // so every pixel well inside must be the source colour at the point it turned from; the
    // edges fade out without darkening; mirroring and fading do what they say.
    const int w = 48, h = 30;
    auto red = [](double x) { return 38.0 + 4.0 * x; };  // x, y: from the picture's top left
    auto green = [](double y) { return 27.0 + 6.0 * y; };
    std::vector<uint32_t> source(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            source[size_t(y) * w + x] = 0xFF000080u | uint32_t(red(x + 0.5)) << 16 | uint32_t(green(y + 0.5)) << 8;
    struct Case {
        double degrees;
        bool flip;
        int fade;
    };
    const Case cases[] = {{0, false, 255}, {17, false, 255}, {-33, true, 255}, {90, false, 128}, {200.5, true, 64}};
    const int bw = 64, bh = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << (c.flip ? " mirrored" : "") << " fade " << c.fade);
        std::vector<uint32_t> out(size_t(bw) * bh, 0xDEADBEEF);
        GraphicsInternal::TurnPixels(source.data(), w, h, c.degrees, c.flip, c.fade, out.data(), bw, bh);
        double rad = c.degrees * 3.14159265358979323846 / 180.0, cs = std::cos(rad), sn = std::sin(rad);
        int inside = 0, worst = 0;
        double alpha = 0;
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                uint32_t p = out[size_t(y) * bw + x];
                alpha += double(p >> 24) / 255.0;
                double dx = x + 0.5 - bw / 2.0, dy = y + 0.5 - bh / 2.0;
                double u = cs * dx + sn * dy + w / 2.0, v = -sn * dx + cs * dy + h / 2.0;
                if (c.flip) u = w - u;
                bool deep = u > 1.5 && v > 1.5 && u < w - 1.5 && v < h - 1.5;
                bool outside = u < -1 || v < -1 || u > w + 1 || v > h + 1;
                if (outside) {
                    EXPECT_EQ(p, 0u) << x << "," << y;
                }
                if (!deep) continue;
                inside++;
                EXPECT_EQ(int(p >> 24), c.fade) << x << "," << y;
                worst = std::max({worst, std::abs(int((p >> 16) & 255) - int(std::lround(red(u)))),
                                  std::abs(int((p >> 8) & 255) - int(std::lround(green(v)))),
                                  std::abs(int(p & 255) - 128)});
            }
        EXPECT_GT(inside, (w - 3) * (h - 3) * 9 / 10);
        EXPECT_LE(worst, 1);
        // No pixel of the picture is lost or gained at its edges.
        EXPECT_NEAR(alpha, w * h * c.fade / 255.0, w * h * 0.01);
    }
    // Mirrored and turned one way is the picture turned the other way, mirrored: pixel for pixel,
    // but for rounding (of the colours as they show: times their alpha).
    std::vector<uint32_t> a(size_t(bw) * bh), b(size_t(bw) * bh);
    GraphicsInternal::TurnPixels(source.data(), w, h, 25, true, 255, a.data(), bw, bh);
    GraphicsInternal::TurnPixels(source.data(), w, h, -25, false, 255, b.data(), bw, bh);
    int most = 0;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            uint32_t p = a[size_t(y) * bw + x], q = b[size_t(y) * bw + (bw - 1 - x)];
            auto shown = [](uint32_t px, int shift) { return int((px >> shift) & 255) * int(px >> 24) / 255; };
            most = std::max(most, std::abs(int(p >> 24) - int(q >> 24)));
            for (int shift : {0, 8, 16}) most = std::max(most, std::abs(shown(p, shift) - shown(q, shift)));
        }
    EXPECT_LE(most, 2);  // weights in 256ths of a pixel
}

TEST_F(TurnedTexturesTest, LeastRecentlyDrawnGoFirstUnderTheMemoryBudget) {
    TextureRef pic = Picture(40, 20, kRed, kGreen);
    auto one = TurnedPicture(r_, pic, 40, 20, 10.f, false);
    size_t each = size_t(one.width) * one.height * 4;
    GraphicsInternal::SetTurnedTextureBudget(each * 3 + each / 2);
    for (float angle : {11.f, 12.f, 13.f, 14.f, 15.f}) TurnedPicture(r_, pic, 40, 20, angle, false);
    auto kept = TurnedTextureStats();
    EXPECT_EQ(kept.count, 3);
    EXPECT_LE(kept.bytes, each * 3 + each / 2);
    // Touching the oldest kept one keeps it; the next new one pushes out 14°, not 13°.
    int64_t misses = kept.misses;
    TurnedPicture(r_, pic, 40, 20, 13.f, false);
    TurnedPicture(r_, pic, 40, 20, 16.f, false);
    TurnedPicture(r_, pic, 40, 20, 13.f, false);
    EXPECT_EQ(TurnedTextureStats().misses, misses + 1);
    TurnedPicture(r_, pic, 40, 20, 14.f, false);
    EXPECT_EQ(TurnedTextureStats().misses, misses + 2) << "14 degrees was pushed out";
    TurnedPicture(r_, pic, 40, 20, 10.f, false);
    EXPECT_EQ(TurnedTextureStats().misses, misses + 3) << "so was the first";
    // A picture too big to keep many angles of is not kept at all.
    TextureRef big = Picture(200, 200, kRed, kGreen);
    EXPECT_FALSE(TurnedPicture(r_, big, 200, 200, 10.f, false).texture);
    EXPECT_EQ(TurnedTextureStats().count, 3);
}

TEST_F(TurnedTexturesTest, OnlyWhiteTintsHeldAtASixteenthAreBakedIn) {
    struct Case {
        Color tint;
        int baked;
    };
    const Case cases[] = {
        {{1, 1, 1, 7 / 16.f}, 112},  {{1, 1, 1, 0.5f}, 128},     {{1, 1, 1, 1 / 16.f}, 16},
        {{1, 1, 1, 15 / 16.f}, 239}, {{1, 1, 1, 0.55f}, 255},     // a fade between the steps
        {{1, 1, 1, 1}, 255},         {{1, 1, 1, 0}, 255},         // nothing to bake
        {{1, 0, 0, 0.5f}, 255},      {{1, 1, 0.98f, 0.5f}, 255},  // tinted
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsInternal::BakedFade(c.tint), c.baked)
            << c.tint.r << " " << c.tint.g << " " << c.tint.b << " " << c.tint.a;
}

TEST_F(TurnedTexturesTest, AFadeBakedIntoAKeptCopyLooksLikeFadingThePictureAsItIsDrawn) {
    TextureRef pic = Picture(60, 24, kRed, 0x80FFFFFF);  // its right half half-transparent white
    struct Case {
        float angle;
        bool flip;
        int fade;
    };
    const Case cases[] = {{0.f, false, 112}, {0.f, false, 239}, {0.f, true, 128}, {30.f, false, 96}};
    const int w = 120, h = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << (c.flip ? " mirrored" : "") << " fade " << c.fade);
        // Faded as it is drawn, over blue.
        SDL_Texture* direct = Canvas(w, h);
        SDL_SetRenderTarget(r_, direct);
        SDL_SetTextureColorMod(pic.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(pic.texture, Uint8(c.fade));
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        SDL_Rect at{30, 48, 60, 24};
        SDL_RenderCopyEx(r_, pic.texture, nullptr, &at, c.angle, nullptr, c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_SetTextureAlphaMod(pic.texture, 255);
        SDL_SetRenderTarget(r_, nullptr);
        // The kept copy, drawn unfaded.
        auto kept = TurnedPicture(r_, pic, 60, 24, c.angle, c.flip, c.fade);
        ASSERT_NE(kept.texture, nullptr);
        SDL_Texture* canvas = Canvas(w, h);
        SDL_SetRenderTarget(r_, canvas);
        SDL_SetTextureAlphaMod(kept.texture, 255);
        SDL_Rect box{60 - kept.width / 2, 60 - kept.height / 2, kept.width, kept.height};
        SDL_RenderCopy(r_, kept.texture, nullptr, &box);
        SDL_SetRenderTarget(r_, nullptr);

        auto one = Read(direct, w, h), two = Read(canvas, w, h);
        int differ = 0, faded = 0;
        for (size_t i = 0; i < one.size(); ++i) {
            const int most = LargestColourGap(one[i], two[i]);
            // A turned picture may differ along its edges as a turned copy does; the fade itself
            // only by rounding.
            if (most > (c.angle == 0.f ? 2 : 40)) differ++;
            if (((two[i] >> 16) & 255) > 60 && (two[i] & 255) < 255) faded++;  // red over blue, partly
        }
        EXPECT_GT(faded, 300) << "the faded picture is there";
        EXPECT_LE(differ, c.angle == 0.f ? 0 : 12);
    }
    // Served again at the same fade; another fade, or none, is another copy.
    SDL_Texture* first = TurnedPicture(r_, pic, 60, 24, 0.f, false, 112).texture;
    auto before = TurnedTextureStats();
    EXPECT_EQ(TurnedPicture(r_, pic, 60, 24, 0.f, false, 112).texture, first);
    EXPECT_NE(TurnedPicture(r_, pic, 60, 24, 0.f, false, 128).texture, first);
    EXPECT_EQ(TurnedTextureStats().hits, before.hits + 1);
    EXPECT_NE(TurnedPicture(r_, pic, 60, 24, 0.f, false, 255).texture, first);
    // Big upright pictures are kept faded (a light over the whole tank), up to a limit.
    EXPECT_NE(TurnedPicture(r_, Picture(700, 500, kRed, kGreen), 700, 500, 0.f, false, 112).texture, nullptr);
    EXPECT_FALSE(TurnedPicture(r_, Picture(1000, 800, kRed, kGreen), 1000, 800, 0.f, false, 112).texture);
}

TEST_F(TurnedTexturesTest, AChangedPictureIsNeverServedFromAStaleCopy) {
    TextureRef red = Picture(40, 20, kRed, kRed);
    auto turned = TurnedPicture(r_, red, 40, 20, 45.f, false);
    auto px = Read(turned.texture, turned.width, turned.height);
    EXPECT_EQ(px[size_t(turned.height / 2) * turned.width + turned.width / 2], kRed);
    // The texture goes and another takes its place, maybe at the same address: a new serial,
    // a new turned copy.
    GraphicsInternal::ForgetTurnedPictures(red.serial);
    EXPECT_EQ(TurnedTextureStats().count, 0);
    SDL_DestroyTexture(red.texture);
    made_.erase(std::find(made_.begin(), made_.end(), red.texture));
    TextureRef blue = Picture(40, 20, kBlue, kBlue);
    turned = TurnedPicture(r_, blue, 40, 20, 45.f, false);
    px = Read(turned.texture, turned.width, turned.height);
    EXPECT_EQ(px[size_t(turned.height / 2) * turned.width + turned.width / 2], kBlue);
    // Pictures released (reloaded, or the renderer going away) take their turned copies along.
    GraphicsInternal::ReleaseSpriteTextures();
    EXPECT_EQ(TurnedTextureStats().count, 0);
}

}  // namespace
}  // namespace pondara
