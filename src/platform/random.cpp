/*
 * Seeds the generator, draws integers in a range and chooses which stream the shared Random calls
 * use. Those calls go to current_ when it is set and otherwise to the default stream in the
 * context's state.
 */
#include "platform/random.h"

#include "platform/engine_context.h"

namespace pondara {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would stay zero and return 0 on every draw.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    draws_ = 0;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because a range such as INT_MIN to INT_MAX does not fit an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales the draw without a division: span 6 and draw 0x80000000 give 3. The result is always
    // below span.
    uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

namespace {
struct DefaultStream {
    RandomStream stream;
};
}  // namespace

// Each game has its own generator and its own choice of stream.
const bool Random::bound_ = EngineContext::Bind(Random::current_);

RandomStream& Random::Default() { return ContextState<DefaultStream>().stream; }

RandomStream* Random::SetStream(RandomStream* stream) {
    // Never null: with no stream set this is the default one. Passing nullptr selects the default
    // again.
    RandomStream* previous = &Current();
    current_ = stream;
    return previous;
}

}  // namespace pondara
