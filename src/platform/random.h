#pragma once
// The game's uniform random numbers, over a fixed algorithm (xoshiro128**) so that a seed replays
// the same game with any standard library, natively and in the browser.
#include <cstdint>

namespace pondara {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x9E3779B97F4A7C15ULL) { Seed(seed); }
    void Seed(uint64_t seed);
    // xoshiro128**. Defined here, as the few draws below: effects make them by the hundred a frame.
    uint32_t NextU32() {
        ++draws_;
        uint32_t result = Rotl(s_[1] * 5, 7) * 9;
        uint32_t t = s_[1] << 9;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 11);
        return result;
    }
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * Value();
    }
    // Float in [0, 1].
    float Value() { return static_cast<float>(NextU32() >> 8) / 16777215.f; }
    // Moves on as `count` draws would, whatever they were for.
    void Skip(int count) {
        for (int i = 0; i < count; ++i) NextU32();
    }
    uint64_t draws() const { return draws_; }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t s_[4]{};
    uint64_t draws_ = 0;
};

// The engine's shared generator. Tools can point it at another stream (a bot's look-ahead copy
// of the game draws from its own stream, never the real game's).
class Random {
public:
    static void InitState(uint64_t seed) { Current().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) { return Current().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Current().Range(minInclusive, maxInclusive); }
    static float value() { return Current().Value(); }
    static RandomStream& Current() { return current_ ? *current_ : Default(); }
    // Returns the previous stream.
    static RandomStream* SetStream(RandomStream* stream);
    static RandomStream& Default();

private:
    static inline RandomStream* current_ = nullptr;
    static const bool bound_;
};

}  // namespace pondara
