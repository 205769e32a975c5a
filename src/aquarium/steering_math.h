#pragma once
// The koi's steering as plain arithmetic, so the components stay thin and the rules are testable
// without a physics world.
#include <optional>
#include <vector>

#include "platform/math.h"

namespace pondara::Steering {

// Full acceleration straight at the target in the plane; zero when already there.
Vec3 Seek(Vec3 position, Vec3 target, float maxAcceleration);
// velocity + acceleration × dt, capped at maxVelocity.
Vec2 Accelerate(Vec2 velocity, Vec3 acceleration, float dt, float maxVelocity);
// The last few velocities of a fish, in a ring that allocates only when its size changes.
class VelocitySamples {
public:
    // Adds the newest velocity, dropping the oldest beyond `capacity`, and returns their mean.
    Vec3 PushAndAverage(Vec3 velocity, int capacity);
    size_t size() const { return count_; }
    void Clear() { count_ = next_ = 0; }

private:
    std::vector<Vec3> ring_;
    size_t next_ = 0, count_ = 0;
};
// The body angle after turning towards `direction` by the fraction dt × turnSpeed (shorter way,
// clamped); nothing when the direction is too short to mean anything (a fish at rest).
std::optional<float> TurnTowards(Vec3 direction, float currentDegrees, float dt, float turnSpeed);
// Whether `position` lies in the square of half side `halfSide` around `point` (edges inside).
bool WithinSquare(Vec3 position, Vec3 point, float halfSide);
// Way point a wandering fish may pick: [0, count − 1) — the last one never, unless it is the only one.
int WanderPickLimit(int wayPointCount);

}  // namespace pondara::Steering
