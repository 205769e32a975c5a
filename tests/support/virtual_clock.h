#pragma once
// Stepping the engine's virtual clock frame by frame, as the level and board tests do.
#include <functional>

#include "platform/engine.h"
#include "platform/time.h"

namespace pondara::test {

inline constexpr double kFrame = 1.0 / 60.0;

inline void Tick(int frames = 1) {
    for (int k = 0; k < frames; ++k) Engine::Tick(kFrame);
}

// Ticks until `done` holds or `seconds` of game time have passed; whether it held.
inline bool RunUntil(const std::function<bool()>& done, double seconds) {
    double end = Time::timeAsDouble() + seconds;
    while (!done()) {
        if (Time::timeAsDouble() >= end) return false;
        Tick();
    }
    return true;
}

}  // namespace pondara::test
