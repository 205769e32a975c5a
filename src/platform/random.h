#pragma once
// The game's uniform random numbers, over a fixed algorithm (xoshiro128**) so that a seed replays
// the same game with any standard library, natively and in the browser.
#include <cstdint>

namespace pondara {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0x9E3779B97F4A7C15ULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();
    // Moves on as `count` draws would, whatever they were for.
    void Skip(int count);
    uint64_t draws() const { return draws_; }

private:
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
