// What changed since the last drawn frame: hashes of the commands and of how each item looks,
// and the few regions that cover the changes.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/graphics_frame.h"

namespace pondara::GraphicsFrame {

namespace {

struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Word(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    static uint32_t Bits(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    void Float(float f) { Word(Bits(f)); }
    // Two at a time: half the mixing steps for the same bits.
    void Floats(float a, float b) { Word(uint64_t(Bits(a)) << 32 | Bits(b)); }
    void Bytes(const std::string& s) {
        Word(s.size());
        for (size_t i = 0; i < s.size(); i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
            Word(w);
        }
    }
    void Colour(const Color& c) { Float(c.r), Float(c.g), Float(c.b), Float(c.a); }
};

// A few rects covering everything that changed; overlapping ones are merged so no pixel is
// drawn twice.
class DirtyRegion {
public:
    static constexpr size_t kMaxRects = 64;
    void Add(SDL_Rect r) {
        if (Empty(r)) return;
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects_.size(); ++i) {
                if (!Empty(Intersect(Grow(rects_[i]), r))) {
                    r = Union(r, rects_[i]);
                    rects_.erase(rects_.begin() + static_cast<long>(i));
                    merged = true;
                    break;
                }
            }
        }
        rects_.push_back(r);
        while (rects_.size() > kMaxRects) MergeCheapestPair();
    }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    int64_t area() const {
        int64_t a = 0;
        for (const auto& r : rects_) a += Area(r);
        return a;
    }
    void Set(SDL_Rect r) {
        rects_.clear();
        rects_.push_back(r);
    }
    void Clear() { rects_.clear(); }

private:
    // Rects that nearly touch are cheaper drawn as one.
    static SDL_Rect Grow(const SDL_Rect& r) { return {r.x - 8, r.y - 8, r.w + 16, r.h + 16}; }
    void MergeCheapestPair() {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                int64_t growth = Area(Union(rects_[i], rects_[j])) - Area(rects_[i]) - Area(rects_[j]);
                if (growth < best) best = growth, bi = i, bj = j;
            }
        SDL_Rect u = Union(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<long>(bj));
        rects_.erase(rects_.begin() + static_cast<long>(bi));
        Add(u);
    }
    std::vector<SDL_Rect> rects_;
};

}  // namespace

// Every command as submitted, in order: equal means the frame is the last one again.
uint64_t RawHash(const std::vector<Queued>& list, const std::vector<QueuedText>& texts, const Color& background,
                 const SDL_Rect& screen) {
    Hasher h;
    h.Colour(background);
    h.Word(uint64_t(uint32_t(screen.w)) << 32 | uint32_t(screen.h));
    for (const Queued& q : list) {
        const DrawCommand& c = q.command;
        h.Word(c.sprite ? c.sprite->id : 0);
        if (c.sprite && c.sprite->isSolid) h.Colour(c.sprite->solidColor);
        h.Floats(c.screen.x, c.screen.y), h.Floats(c.screen.w, c.screen.h), h.Floats(c.angle, c.fillAmount);
        h.Floats(c.tint.r, c.tint.g), h.Floats(c.tint.b, c.tint.a);
        h.Word(uint64_t(c.layer.index) | uint64_t(uint32_t(c.order)) << 8 | uint64_t(c.flipX) << 40 |
               uint64_t(c.fill) << 41 | uint64_t(c.clip) << 44);
        if (c.clip) h.Floats(c.clipRect.x, c.clipRect.y), h.Floats(c.clipRect.w, c.clipRect.h);
        if (q.text >= 0) {
            const QueuedText& t = texts[static_cast<size_t>(q.text)];
            h.Bytes(t.utf8);
            const TextStyle& st = t.style;
            h.Float(st.sizePx), h.Colour(st.color), h.Colour(st.outline), h.Float(st.outlinePx);
            h.Word(uint64_t(st.bold) | uint64_t(st.align) << 1);
        }
    }
    return h.h;
}

// Everything about an item that shows on screen (its place in the list aside), as SDL will
// draw it: colours in bytes, and upright copies at the whole pixels SDL puts them on, so that
// a slow fade or a drift of a fraction of a pixel does not draw the same picture again.
uint64_t HashItem(const Item& it, const std::vector<QueuedText>& texts) {
    Hasher h;
    const DrawCommand& c = it.q.command;
    h.Word(c.sprite ? c.sprite->id : 0);
    h.Word(it.tex.serial);
    if (c.sprite && c.sprite->isSolid) {
        const Color& s = c.sprite->solidColor;
        h.Word(Bytes({s.r * c.tint.r, s.g * c.tint.g, s.b * c.tint.b, s.a * c.tint.a}));  // as drawn
    } else {
        h.Word(Bytes(c.tint));
    }
    h.Word(uint64_t(c.layer.index) | uint64_t(uint32_t(c.order)) << 8 | uint64_t(c.flipX) << 40 |
           uint64_t(c.fill) << 41);
    bool upright = c.angle == 0.f && c.fill == FillMethod::None;
    if (DrawnFromTurnedCopy(it)) {
        h.Word(uint64_t(uint32_t(GraphicsInternal::RoundToLong(c.screen.x))) << 32 |
               uint32_t(GraphicsInternal::RoundToLong(c.screen.y)));
        h.Word(uint64_t(uint32_t(GraphicsInternal::TurnedStep(c.angle, it.tex.width, it.tex.height))));
    } else if (upright && it.q.text >= 0) {
        const QueuedText& t = texts[static_cast<size_t>(it.q.text)];
        SDL_FRect place = TextPlace(c.screen, t.style, it.tex.width, it.tex.height);
        h.Word(uint64_t(uint32_t(static_cast<int>(place.x))) << 32 | uint32_t(static_cast<int>(place.y)));
    } else if (upright && it.sized) {
        h.Word(uint64_t(uint32_t(GraphicsInternal::RoundToLong(c.screen.x))) << 32 |
               uint32_t(GraphicsInternal::RoundToLong(c.screen.y)));
    } else if (upright) {
        h.Word(uint64_t(uint32_t(static_cast<int>(c.screen.x))) << 32 | uint32_t(static_cast<int>(c.screen.y)));
        h.Word(uint64_t(uint32_t(static_cast<int>(c.screen.w))) << 32 | uint32_t(static_cast<int>(c.screen.h)));
    } else {
        h.Float(c.screen.x), h.Float(c.screen.y), h.Float(c.screen.w), h.Float(c.screen.h), h.Float(c.angle);
        h.Float(c.fill == FillMethod::None ? 1.f : c.fillAmount);
    }
    if (c.clip) {
        SDL_Rect clip = RoundRect(c.clipRect);
        h.Word(uint64_t(uint32_t(clip.x)) << 32 | uint32_t(clip.y));
        h.Word(uint64_t(uint32_t(clip.w)) << 32 | uint32_t(clip.h));
    }
    if (it.q.text >= 0) {
        const QueuedText& t = texts[static_cast<size_t>(it.q.text)];
        h.Bytes(t.utf8);
        h.Word(uint64_t(Byte(t.style.color.a)));  // the rest of the style is in the texture
    }
    return h.h;
}

FrameHash HashFrame(const std::vector<Item>& items, const Color& background, const SDL_Rect& screen) {
    Hasher header;
    header.Colour(background);
    header.Word(uint64_t(screen.w) << 32 | uint64_t(screen.h));
    Hasher frame = header;
    for (const auto& it : items) frame.Word(it.hash);
    return {header.h, frame.h};
}

std::vector<SDL_Rect> ChangedRegions(std::span<const Item> items, std::span<const DrawnRecord> last,
                                     const SDL_Rect& screen, const std::vector<SDL_Rect>& seed,
                                     std::vector<uint64_t>* changedKeys) {
    // Kept from call to call, so that a drawn frame allocates nothing for them.
    static DirtyRegion* kept = new DirtyRegion();
    DirtyRegion& dirty = *kept;
    dirty.Clear();
    for (const SDL_Rect& r : seed) dirty.Add(r);
    auto changed = [&](const SDL_Rect& bounds, uint64_t key) {
        dirty.Add(bounds);
        if (changedKeys) changedKeys->push_back(key);
    };
    // What changed: items that are new, gone, or now drawn in a different order. The last
    // frame's items go into a small open-addressing table by look.
    const auto& old = last;
    size_t capacity = 16;
    while (capacity < old.size() * 2) capacity <<= 1;
    constexpr uint32_t kEmpty = UINT32_MAX;
    static auto* keptTable = new std::vector<std::pair<uint64_t, uint32_t>>();
    static auto* keptUsed = new std::vector<bool>();
    auto& table = *keptTable;
    table.assign(capacity, {0, kEmpty});
    for (uint32_t i = 0; i < old.size(); ++i) {
        size_t at = (old[i].hash * 0x9E3779B97F4A7C15ull) >> 20 & (capacity - 1);
        while (table[at].second != kEmpty) at = (at + 1) & (capacity - 1);
        table[at] = {old[i].hash, i};
    }
    auto& used = *keptUsed;
    used.assign(old.size(), false);
    long lastMatched = -1;
    for (const Item& it : items) {
        size_t at = (it.hash * 0x9E3779B97F4A7C15ull) >> 20 & (capacity - 1);
        long match = -1;
        // Equal looks were stored in order, so the earliest unused one comes first.
        for (; table[at].second != kEmpty; at = (at + 1) & (capacity - 1)) {
            if (table[at].first == it.hash && !used[table[at].second]) {
                match = table[at].second;
                break;
            }
        }
        if (match < 0) {
            changed(it.bounds, it.key);
            continue;
        }
        used[static_cast<size_t>(match)] = true;
        if (match < lastMatched)
            changed(it.bounds, it.key);
        else
            lastMatched = match;
    }
    for (size_t k = 0; k < old.size(); ++k)
        if (!used[k]) changed(old[k].bounds, old[k].key);
    // A region must not cut through an item that would come out differently cut: take it whole.
    for (int round = 0; round < 8 && !dirty.rects().empty(); ++round) {
        bool grown = false;
        for (const Item& it : items) {
            if (it.clipSafe) continue;
            for (const SDL_Rect& d : dirty.rects()) {
                if (Empty(Intersect(d, it.bounds)) || Area(Intersect(d, it.bounds)) == Area(it.bounds)) continue;
                dirty.Add(it.bounds);
                grown = true;
                break;
            }
        }
        if (!grown) break;
    }
    // Mostly everything: one pass over the whole screen is cheaper than many pieces.
    if (dirty.area() > Area(screen) * 6 / 10) dirty.Set(screen);
    std::vector<SDL_Rect> rects;
    for (const SDL_Rect& r : dirty.rects())
        if (SDL_Rect c = Intersect(r, screen); !Empty(c)) rects.push_back(c);
    return rects;
}

}  // namespace pondara::GraphicsFrame
