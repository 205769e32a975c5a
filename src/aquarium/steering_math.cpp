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
    if (speed > maxVelocity && speed > 0) v = v * (maxVelocity / speed);
    return v;
}

Vec3 SmoothedDirection(std::deque<Vec3>& history, Vec3 velocity, int samples) {
    samples = std::max(1, samples);
    while (static_cast<int>(history.size()) >= samples) history.pop_front();
    history.push_back(velocity);
    Vec3 sum{};
    for (const Vec3& v : history) sum += v;
    return sum / static_cast<float>(history.size());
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

int WanderPickLimit(int wayPointCount) { return wayPointCount <= 1 ? wayPointCount : wayPointCount - 1; }

}  // namespace pondara::Steering
