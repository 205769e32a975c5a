// Premultiplied pictures over a 32-bit view: source + destination × (1 − source alpha), each
// channel rounded to the nearest level. SSE2 does four pixels at a time; the browser build
// (no SSE) takes the plain loops, which give the same pixels 1:1 and the same within a level
// scaled.
#include "platform/blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pondara::Blit {

namespace {

Box Intersect(const Box& a, const Box& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The pixels of `rect` that may be written: within the clip and the target.
Box Writable(const Box& rect, const Box& clip, const Target& dst) {
    return Intersect(Intersect(rect, clip), {0, 0, dst.width, dst.height});
}

// x / 255, rounded, for x up to 255 × 255 + 255.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Premultiplied `s` over `d`, two channels to a multiplication.
inline uint32_t Over(uint32_t s, uint32_t d) {
    uint32_t ia = 255 - (s >> 24);
    uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return s + (rb | ag);
}

inline uint32_t Modulate(uint32_t s, Tint t) {
    return Div255((s >> 24) * t.a) << 24 | Div255(((s >> 16) & 255) * t.r) << 16 | Div255(((s >> 8) & 255) * t.g) << 8 |
           Div255((s & 255) * t.b);
}

#if defined(__SSE2__)
// A tint factor (0-255) as a 16-bit fraction: x × t257 / 2^16 is x × t / 255.
inline uint32_t t257(uint32_t t) { return t * 257; }

// The alpha of each of the two pixels spread to 16 bits a channel, in all four of its channels.
inline __m128i Alphas(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
// Four premultiplied pixels over four.
inline __m128i Over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    dlo = Div255x8(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, Alphas(slo))));
    dhi = Div255x8(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, Alphas(shi))));
    return _mm_add_epi8(_mm_packus_epi16(dlo, dhi), s);
}
inline __m128i Modulate4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
    return _mm_packus_epi16(lo, hi);
}
#endif

void BlendRow(const uint32_t* s, uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i a = _mm_srli_epi32(sp, 24);
        // Most of a picture is wholly clear or wholly opaque.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
            continue;
        }
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(sp, dp));
    }
#endif
    for (; i < n; ++i) {
        uint32_t a = s[i] >> 24;
        if (a == 255)
            d[i] = s[i];
        else if (a != 0)
            d[i] = Over(s[i], d[i]);
    }
}

void BlendRowTinted(const uint32_t* s, uint32_t* d, int n, Tint t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = _mm_setr_epi16(t.b, t.g, t.r, t.a, t.b, t.g, t.r, t.a);
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xFFFF) continue;
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(Modulate4(sp, tint16), dp));
    }
#endif
    for (; i < n; ++i)
        if (s[i] >> 24) d[i] = Over(Modulate(s[i], t), d[i]);
}

void FillRow(uint32_t c, uint32_t* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i sp = _mm_set1_epi32(static_cast<int>(c));
    for (; i + 4 <= n; i += 4) {
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Over4(sp, dp));
    }
#endif
    for (; i < n; ++i) d[i] = Over(c, d[i]);
}

#if !defined(__SSE2__)
// Two channels of a pixel in 32 bits each (blue and red, or green and alpha), so that one
// multiplication by a 16-bit weight weighs both.
inline uint64_t SpreadBR(uint32_t p) { return uint64_t(p & 0xFF) | uint64_t(p & 0xFF0000) << 16; }
inline uint64_t SpreadGA(uint32_t p) { return uint64_t((p >> 8) & 0xFF) | uint64_t((p >> 8) & 0xFF0000) << 16; }
#endif

// The four pixels around a sample point mixed by its fractions (16 bits each), tinted.
inline uint32_t Bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t fx, uint32_t fy, bool white,
                         Tint tint) {
    // Tinted before rounding: one rounding, not two.
    auto tinted = [](uint32_t eighths, uint32_t t) { return (eighths * t + 32640) / 65280; };
#if defined(__SSE2__)
    // Each channel of two neighbours side by side in 16 bits, weighed by one multiply-add: first
    // along the rows (weights summing to 2^14), then between them.
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](uint32_t a, uint32_t b) {
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), zero),
                                  _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b)), zero));
    };
    uint32_t wx = fx >> 2, wy = fy >> 2;
    __m128i across = _mm_set1_epi32(int(wx << 16 | (16384 - wx)));
    __m128i top = _mm_srli_epi32(_mm_madd_epi16(pair(p00, p10), across), 7);
    __m128i bottom = _mm_srli_epi32(_mm_madd_epi16(pair(p01, p11), across), 7);
    __m128i mixed = _mm_madd_epi16(_mm_or_si128(top, _mm_slli_epi32(bottom, 16)),
                                   _mm_set1_epi32(int(wy << 16 | (16384 - wy))));  // channels × 2^21
    if (white) {
        __m128i c = _mm_srli_epi32(_mm_add_epi32(mixed, _mm_set1_epi32(1 << 20)), 21);
        c = _mm_packs_epi32(c, zero);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, zero)));
    }
    alignas(16) uint32_t c[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), _mm_srli_epi32(_mm_add_epi32(mixed, _mm_set1_epi32(1 << 12)), 13));
    return tinted(c[0], tint.b) | tinted(c[1], tint.g) << 8 | tinted(c[2], tint.r) << 16 | tinted(c[3], tint.a) << 24;
#else
    uint64_t w11 = uint64_t(fx) * fy >> 16, w10 = uint64_t(fx) * (65536 - fy) >> 16,
             w01 = uint64_t(65536 - fx) * fy >> 16;
    uint64_t w00 = 65536 - w10 - w01 - w11;
    uint64_t br = SpreadBR(p00) * w00 + SpreadBR(p10) * w10 + SpreadBR(p01) * w01 + SpreadBR(p11) * w11;
    uint64_t ga = SpreadGA(p00) * w00 + SpreadGA(p10) * w10 + SpreadGA(p01) * w01 + SpreadGA(p11) * w11;
    if (white) {
        constexpr uint64_t kHalf = 0x0000800000008000ull;
        br += kHalf, ga += kHalf;
        return uint32_t((br >> 16) & 0xFF) | uint32_t((ga >> 16) & 0xFF) << 8 | uint32_t((br >> 48) & 0xFF) << 16 |
               uint32_t((ga >> 48) & 0xFF) << 24;
    }
    auto lane = [](uint64_t v) { return uint32_t(v & 0xFFFFFFFFu) >> 8; };
    return tinted(lane(br), tint.b) | tinted(lane(ga), tint.g) << 8 | tinted(lane(br >> 32), tint.r) << 16 |
           tinted(lane(ga >> 32), tint.a) << 24;
#endif
}

// Bilinear over the picture's pixels, sample positions in 16.16 fixed point (pixel centres at
// whole numbers). Upright pictures are clamped to their edge pixels; turned ones are read
// through a frame of clear pixels, so that their edges come out smooth.
template <bool Clamped>
void PlacedRows(const Source& src, const Target& dst, const Box& area, int64_t u0, int64_t v0, int64_t dux, int64_t dvx,
                int64_t duy, int64_t dvy, Tint tint) {
    const int sw = src.width, sh = src.height;
    const bool white = tint.White();
    auto tap = [&](int x, int y) -> uint32_t {
        if constexpr (Clamped) {
            x = std::clamp(x, 0, sw - 1), y = std::clamp(y, 0, sh - 1);
        } else {
            if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        }
        return src.pixels[size_t(y) * size_t(src.stride) + size_t(x)];
    };
    const int64_t lowU = -(int64_t(1) << 16), lowV = -(int64_t(1) << 16);
    const int64_t highU = int64_t(sw) << 16, highV = int64_t(sh) << 16;
    const size_t stride = size_t(src.stride);
    auto sample = [&](int64_t u, int64_t v) -> uint32_t {
        if constexpr (!Clamped)
            if (u <= lowU || v <= lowV || u >= highU || v >= highV) return 0;
        int x0 = int(u >> 16), y0 = int(v >> 16);
        uint32_t p00, p10, p01, p11;
        if (x0 >= 0 && y0 >= 0 && x0 + 1 < sw && y0 + 1 < sh) {
            // Inside: the four around it are there (the common case).
            const uint32_t* p = src.pixels + size_t(y0) * stride + size_t(x0);
            p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
        } else {
            p00 = tap(x0, y0), p10 = tap(x0 + 1, y0), p01 = tap(x0, y0 + 1), p11 = tap(x0 + 1, y0 + 1);
        }
        if ((p00 | p10 | p01 | p11) == 0) return 0;
        return Bilinear(p00, p10, p01, p11, uint32_t(u) & 0xFFFF, uint32_t(v) & 0xFFFF, white, tint);
    };
    for (int y = 0; y < area.h; ++y) {
        int64_t u = u0 + duy * y, v = v0 + dvy * y;
        uint32_t* row = dst.pixels + size_t(area.y + y) * size_t(dst.stride) + size_t(area.x);
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= area.w; x += 4, u += 4 * dux, v += 4 * dvx) {
            uint32_t s0 = sample(u, v), s1 = sample(u + dux, v + dvx), s2 = sample(u + 2 * dux, v + 2 * dvx),
                     s3 = sample(u + 3 * dux, v + 3 * dvx);
            if ((s0 | s1 | s2 | s3) == 0) continue;
            __m128i sp = _mm_setr_epi32(int(s0), int(s1), int(s2), int(s3));
            if ((s0 & s1 & s2 & s3) >> 24 == 255) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), sp);
                continue;
            }
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), Over4(sp, dp));
        }
#endif
        for (; x < area.w; ++x, u += dux, v += dvx) {
            uint32_t s = sample(u, v);
            uint32_t a = s >> 24;
            if (a == 255)
                row[x] = s;
            else if (a != 0)
                row[x] = Over(s, row[x]);
        }
    }
}

#if defined(__SSE2__)
// Upright pictures, scaled: each view row mixes the two picture rows it falls between once,
// over the span of picture pixels it reads (16 bits a channel), then each view pixel mixes the
// two mixed pixels it falls between. Same weights (14 bits) and rounding as Bilinear.
void UprightRows(const Source& src, const Target& dst, const Box& area, int64_t u0, int64_t v0, int64_t dux,
                 int64_t dvy, Tint tint) {
    struct Column {
        int x0, x1;   // within the span
        int weights;  // (16384 - w) | w << 16
    };
    static std::vector<Column> columns;
    static std::vector<uint64_t> mixed;
    const int sw = src.width, sh = src.height;
    columns.resize(size_t(area.w));
    int lo = sw, hi = 0;
    for (int x = 0; x < area.w; ++x) {
        int64_t u = u0 + dux * x;
        int x0 = int(u >> 16), x1 = x0 + 1, w = int((uint32_t(u) & 0xFFFF) >> 2);
        if (x0 < 0) x0 = x1 = 0, w = 0;
        if (x1 > sw - 1) x0 = x1 = sw - 1, w = 0;
        columns[size_t(x)] = {x0, x1, (16384 - w) | w << 16};
        lo = std::min(lo, x0), hi = std::max(hi, x1);
    }
    for (Column& c : columns) c.x0 -= lo, c.x1 -= lo;
    const int span = hi - lo + 1;
    mixed.resize(size_t(span) + 1);
    const bool white = tint.White();
    const __m128i zero = _mm_setzero_si128();
    const short tb = short(t257(tint.b)), tg = short(t257(tint.g)), tr = short(t257(tint.r)), ta = short(t257(tint.a));
    const __m128i tint257 = _mm_setr_epi16(tb, tg, tr, ta, tb, tg, tr, ta);
    for (int y = 0; y < area.h; ++y) {
        int64_t v = v0 + dvy * y;
        int y0 = int(v >> 16), y1 = y0 + 1, w = int((uint32_t(v) & 0xFFFF) >> 2);
        if (y0 < 0) y0 = y1 = 0, w = 0;
        if (y1 > sh - 1) y0 = y1 = sh - 1, w = 0;
        const uint32_t* top = src.pixels + size_t(y0) * size_t(src.stride) + size_t(lo);
        const uint32_t* bottom = src.pixels + size_t(y1) * size_t(src.stride) + size_t(lo);
        const __m128i down = _mm_set1_epi32((16384 - w) | w << 16);
        for (int i = 0; i < span; i += 2) {
            // Two pixels at a time; an odd last one reads its own pixel twice.
            int j = std::min(i + 1, span - 1);
            __m128i t = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(top[i])), _mm_cvtsi32_si128(int(top[j]))), zero);
            __m128i b = _mm_unpacklo_epi8(
                _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(bottom[i])), _mm_cvtsi32_si128(int(bottom[j]))), zero);
            __m128i first = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), down), 7);
            __m128i second = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), down), 7);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(&mixed[size_t(i)]), _mm_packs_epi32(first, second));
        }
        uint32_t* row = dst.pixels + size_t(area.y + y) * size_t(dst.stride) + size_t(area.x);
        // The mixed pixel at a view column, each channel × 2^21 in 32 bits.
        auto sample = [&](int x) {
            const Column& c = columns[size_t(x)];
            __m128i pairs = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&mixed[size_t(c.x0)])),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&mixed[size_t(c.x1)])));
            return _mm_madd_epi16(pairs, _mm_set1_epi32(c.weights));
        };
        // Two samples to bytes-in-16-bits, rounded (tinted: to eighths of a level, times the
        // tint over 255, rounded).
        auto finish = [&](__m128i first, __m128i second) {
            if (white)
                return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(first, _mm_set1_epi32(1 << 20)), 21),
                                       _mm_srli_epi32(_mm_add_epi32(second, _mm_set1_epi32(1 << 20)), 21));
            // Eighths less 32768 fit signed 16 bits: packed, then moved back.
            const __m128i round = _mm_set1_epi32((1 << 12) - (32768 << 13));
            __m128i e = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(first, round), 13),
                                        _mm_srai_epi32(_mm_add_epi32(second, round), 13));
            e = _mm_add_epi16(e, _mm_set1_epi16(short(-32768)));
            __m128i px = _mm_mulhi_epu16(e, tint257);
            return _mm_srli_epi16(_mm_add_epi16(px, _mm_set1_epi16(128)), 8);
        };
        int x = 0;
        for (; x + 4 <= area.w; x += 4) {
            __m128i sp = _mm_packus_epi16(finish(sample(x), sample(x + 1)), finish(sample(x + 2), sample(x + 3)));
            __m128i a = _mm_srli_epi32(sp, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), sp);
                continue;
            }
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), Over4(sp, dp));
        }
        for (; x < area.w; ++x) {
            uint32_t s = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(finish(sample(x), zero), zero)));
            uint32_t alpha = s >> 24;
            if (alpha == 255)
                row[x] = s;
            else if (alpha != 0)
                row[x] = Over(s, row[x]);
        }
    }
}
#endif

}  // namespace

Tint TintOf(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    uint32_t ba = byte(a);
    return {uint8_t(ba), uint8_t(Div255(byte(r) * ba)), uint8_t(Div255(byte(g) * ba)), uint8_t(Div255(byte(b) * ba))};
}

uint32_t Premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    return a << 24 | Div255(((p >> 16) & 255) * a) << 16 | Div255(((p >> 8) & 255) * a) << 8 | Div255((p & 255) * a);
}

uint32_t Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto plain = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | plain((p >> 16) & 255) << 16 | plain((p >> 8) & 255) << 8 | plain(p & 255);
}

void Copy(const Source& src, const Target& dst, int x, int y, const Box& clip) {
    Box area = Writable({x, y, src.width, src.height}, clip, dst);
    for (int row = 0; row < area.h; ++row)
        std::memcpy(dst.pixels + size_t(area.y + row) * size_t(dst.stride) + size_t(area.x),
                    src.pixels + size_t(area.y + row - y) * size_t(src.stride) + size_t(area.x - x),
                    size_t(area.w) * 4);
}

void Blend(const Source& src, const Target& dst, int x, int y, const Box& clip, Tint tint) {
    if (tint.a == 0) return;
    Box area = Writable({x, y, src.width, src.height}, clip, dst);
    for (int row = 0; row < area.h; ++row) {
        const uint32_t* s = src.pixels + size_t(area.y + row - y) * size_t(src.stride) + size_t(area.x - x);
        uint32_t* d = dst.pixels + size_t(area.y + row) * size_t(dst.stride) + size_t(area.x);
        if (tint.White())
            BlendRow(s, d, area.w);
        else
            BlendRowTinted(s, d, area.w, tint);
    }
}

void BlendPlaced(const Source& src, const Target& dst, const Placement& at, const Box& clip, Tint tint) {
    if (tint.a == 0 || src.width <= 0 || src.height <= 0 || !(at.w > 0.f) || !(at.h > 0.f)) return;
    const double cx = double(at.x) + at.w * 0.5, cy = double(at.y) + at.h * 0.5;
    const double sx = src.width / double(at.w), sy = src.height / double(at.h);
    const bool upright = std::fmod(double(at.degrees), 360.0) == 0.0;
    const double rad = upright ? 0.0 : double(at.degrees) * 3.14159265358979323846 / 180.0;
    const double cs = upright ? 1.0 : std::cos(rad), sn = upright ? 0.0 : std::sin(rad);
    Box cover;
    if (upright) {
        // The pixels whose centres lie inside the rect.
        int x0 = int(std::ceil(at.x - 0.5)), y0 = int(std::ceil(at.y - 0.5));
        int x1 = int(std::ceil(double(at.x) + at.w - 0.5)), y1 = int(std::ceil(double(at.y) + at.h - 0.5));
        cover = {x0, y0, x1 - x0, y1 - y0};
    } else {
        double hw = at.w * 0.5, hh = at.h * 0.5;
        double ex = std::fabs(hw * cs) + std::fabs(hh * sn), ey = std::fabs(hw * sn) + std::fabs(hh * cs);
        int x0 = int(std::floor(cx - ex)) - 1, y0 = int(std::floor(cy - ey)) - 1;
        int x1 = int(std::ceil(cx + ex)) + 1, y1 = int(std::ceil(cy + ey)) + 1;
        cover = {x0, y0, x1 - x0, y1 - y0};
    }
    Box area = Writable(cover, clip, dst);
    if (area.w <= 0 || area.h <= 0) return;
    // Where a point of the view came from in the picture: turned back about the centre, then
    // scaled into the picture's pixels (and mirrored).
    auto source = [&](double px, double py, double& u, double& v) {
        double dx = px - cx, dy = py - cy;
        double lx = cs * dx + sn * dy + at.w * 0.5, ly = -sn * dx + cs * dy + at.h * 0.5;
        u = lx * sx - 0.5, v = ly * sy - 0.5;
        if (at.flipX) u = src.width - 1 - u;
    };
    // Positions are stepped from the rect's own corner, not the clip's, so that a pixel comes
    // out the same however the picture is cut.
    double u, v, ux, vx, uy, vy;
    source(cover.x + 0.5, cover.y + 0.5, u, v);
    source(cover.x + 1.5, cover.y + 0.5, ux, vx);
    source(cover.x + 0.5, cover.y + 1.5, uy, vy);
    constexpr double kOne = 65536.0;
    auto fixed = [](double d) { return int64_t(std::llround(d * kOne)); };
    int64_t dux = fixed(ux - u), dvx = fixed(vx - v), duy = fixed(uy - u), dvy = fixed(vy - v);
    int64_t ox = area.x - cover.x, oy = area.y - cover.y;
    int64_t u0 = fixed(u) + dux * ox + duy * oy, v0 = fixed(v) + dvx * ox + dvy * oy;
#if defined(__SSE2__)
    if (upright && dvx == 0 && duy == 0) {
        UprightRows(src, dst, area, u0, v0, dux, dvy, tint);
        return;
    }
#endif
    if (upright)
        PlacedRows<true>(src, dst, area, u0, v0, dux, dvx, duy, dvy, tint);
    else
        PlacedRows<false>(src, dst, area, u0, v0, dux, dvx, duy, dvy, tint);
}

void Fill(const Target& dst, const Box& rect, const Box& clip, uint32_t premultiplied) {
    Box area = Writable(rect, clip, dst);
    uint32_t a = premultiplied >> 24;
    if (a == 0) return;
    for (int row = 0; row < area.h; ++row) {
        uint32_t* d = dst.pixels + size_t(area.y + row) * size_t(dst.stride) + size_t(area.x);
        if (a == 255)
            std::fill(d, d + area.w, premultiplied);
        else
            FillRow(premultiplied, d, area.w);
    }
}

}  // namespace pondara::Blit
