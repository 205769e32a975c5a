/*
 * Turns positions and velocities into planar motion: a pull towards a target, a speed-capped
 * velocity, a mean of recent velocities and a body angle. VelocitySamples keeps its ring between
 * calls; the free functions hold no state, so position, velocity and angle stay with the caller.
 */
#include "aquarium/steering_math.h"

#include <algorithm>
#include <cmath>

namespace pondara::Steering {

Vec3 Seek(Vec3 position, Vec3 target, float maxAcceleration) {
    Vec3 d = target - position;
    d.z = 0;
    return d.normalized() * maxAcceleration;
}

Vec2 Accelerate(Vec2 velocity, Vec3 acceleration, float dt, float maxVelocity) {
    Vec2 v = velocity + acceleration.xy() * dt;
    float speed = v.magnitude();
    // Scaling both axes keeps the heading: speed 5 with a cap of 4 multiplies by 0.8.
    if (speed > maxVelocity && speed > 0) v = v * (maxVelocity / speed);
    return v;
}

Vec3 VelocitySamples::PushAndAverage(Vec3 velocity, int capacity) {
    size_t cap = static_cast<size_t>(std::max(1, capacity));
    if (ring_.size() != cap) {
        // Keep the newest samples that still fit.
        std::vector<Vec3> kept;
        // With 5 samples and a new capacity of 3, i starts at 2 and skips the two oldest.
        for (size_t i = count_ > cap ? count_ - cap : 0; i < count_; ++i)
            kept.push_back(ring_[(next_ + ring_.size() - count_ + i) % ring_.size()]);
        ring_.assign(cap, Vec3{});
        for (size_t i = 0; i < kept.size(); ++i) ring_[i] = kept[i];
        count_ = kept.size();
        // A full ring wraps to slot 0, its oldest sample.
        next_ = count_ % cap;
    }
    ring_[next_] = velocity;
    next_ = (next_ + 1) % cap;
    count_ = std::min(count_ + 1, cap);
    Vec3 sum{};
    for (size_t i = 0; i < count_; ++i) sum += ring_[i];
    return sum / static_cast<float>(count_);
}

std::optional<float> TurnTowards(Vec3 direction, float currentDegrees, float dt, float turnSpeed) {
    Vec3 n = direction.normalized();
    if (n.x * n.x + n.y * n.y + n.z * n.z <= 0.001f) return std::nullopt;
    float target = std::atan2(n.y, n.x) * Mathf::Rad2Deg;
    return Mathf::LerpAngle(currentDegrees, target, dt * turnSpeed);
}

bool WithinSquare(Vec3 position, Vec3 point, float halfSide) {
    return std::fabs(position.x - point.x) <= halfSide && std::fabs(position.y - point.y) <= halfSide;
}

// A count of 3 gives 2, while 1 and 0 stay as they are.
int WanderPickLimit(int wayPointCount) { return wayPointCount <= 1 ? wayPointCount : wayPointCount - 1; }

}  // namespace pondara::Steering
