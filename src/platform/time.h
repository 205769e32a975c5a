/*
 * Keeps the game's time as static integer counters that Engine, the one friend, can write, and
 * hands them out in seconds by dividing by 1e6.
 */
#pragma once
// One clock for the whole game, kept in integer microseconds so that waits do not drift.
#include <cstdint>

namespace pondara {

class Time {
public:
    static float time() { return static_cast<float>(now_ / 1e6); }
    static double timeAsDouble() { return now_ / 1e6; }
    static int64_t microseconds() { return now_; }
    // Inside a fixed step this is the fixed step length, so code that scales by it works in both
    // kinds of update.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(delta_ / 1e6); }
    static float unscaledDeltaTime() { return static_cast<float>(delta_ / 1e6); }
    static float fixedDeltaTime() { return static_cast<float>(fixedDelta_ / 1e6); }
    static int64_t fixedDeltaMicroseconds() { return fixedDelta_; }
    static void SetFixedDeltaTime(float seconds) { fixedDelta_ = static_cast<int64_t>(seconds * 1e6 + 0.5); }
    static int64_t frameCount() { return frameCount_; }
    static float fixedTime() { return static_cast<float>(fixedNow_ / 1e6); }

    // The half is added away from zero because the cast cuts toward zero: 2.7 microseconds become
    // 3, and -2.7 become -3.
    static int64_t ToMicroseconds(double seconds) {
        return static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
    }

private:
    friend class Engine;
    static inline int64_t now_ = 0;
    static inline int64_t delta_ = 0;
    static inline int64_t fixedDelta_ = 20000;  // 50 steps per second
    static inline int64_t fixedNow_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static const bool bound_;
};

}  // namespace pondara
