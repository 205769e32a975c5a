// Koi steering arithmetic and the tall-screen thresholds.
#include <gtest/gtest.h>

#include <cmath>

#include "aquarium/steering_math.h"
#include "aquarium/tall_screen_fit.h"
#include "platform/random.h"

namespace pondara {
namespace {

// Pins the arithmetic behind fish movement, and the limits at which a tall screen gets its own
// sizes, with results worked out by hand. The steering tests go from an acceleration to a capped
// velocity, then to an averaged facing direction and a turned heading. The later ones cover
// arrival, the choice of way points and the screen thresholds. Each test builds its own input and
// shares no state, so they can run in any order.
TEST(KoiSteeringMath, SeekIsFullAccelerationInThePlane) {
    // The z gap of 8 is ignored. The offset in the plane is (3, 4) with length 5, so scaling it to
    // 10 gives (6, 8, 0).
    Vec3 a = Steering::Seek({1, 1, 5}, {4, 5, -3}, 10);
    EXPECT_NEAR(a.x, 6, 1e-5);
    EXPECT_NEAR(a.y, 8, 1e-5);
    EXPECT_EQ(a.z, 0);
    // Close to the target it does not ease off: a fish overshoots and circles.
    Vec3 near = Steering::Seek({0, 0, 0}, {0.001f, 0, 0}, 10);
    EXPECT_NEAR(near.x, 10, 1e-4);
    // With x and y equal there is no direction to scale, so the result must be zero rather than a
    // division by a zero length.
    EXPECT_EQ(Steering::Seek({2, 2, 0}, {2, 2, 7}, 10), Vec3{});
}

TEST(KoiSteeringMath, SpeedNeverExceedsTheCap) {
    RandomStream random(3);
    for (int i = 0; i < 2000; ++i) {
        Vec2 v{random.Range(-8.f, 8.f), random.Range(-8.f, 8.f)};
        Vec3 a{random.Range(-50.f, 50.f), random.Range(-50.f, 50.f), 0};
        Vec2 out = Steering::Accelerate(v, a, 0.02f, 3.5f);
        // The margin allows for float rounding when a velocity is scaled down to the cap.
        ASSERT_LE(out.magnitude(), 3.5f + 1e-5f);
    }
    // Below the cap the velocity is v + a·dt exactly; above it keeps its direction.
    Vec2 slow = Steering::Accelerate({1, 0}, {10, 0, 0}, 0.02f, 3.5f);
    // 1 + 10 × 0.02 = 1.2, well under the cap of 3.5.
    EXPECT_NEAR(slow.x, 1.2f, 1e-6);
    // Speed 5 is scaled by 3.5 / 5 = 0.7, so (3, 4) becomes (2.1, 2.8).
    Vec2 fast = Steering::Accelerate({3, 4}, {0, 0, 0}, 0.02f, 3.5f);
    EXPECT_NEAR(fast.x, 2.1f, 1e-5);
    EXPECT_NEAR(fast.y, 2.8f, 1e-5);
}

TEST(KoiSteeringMath, FacingAveragesTheLastSamplesOnly) {
    Steering::VelocitySamples history;
    for (int i = 0; i < 5; ++i) history.PushAndAverage({1, 0, 0}, 5);
    EXPECT_EQ(history.size(), 5u);
    // The sixth push drops the oldest sample. Four of (1, 0) and one of (0, 5) remain, so the mean
    // is (4/5, 5/5).
    Vec3 d = history.PushAndAverage({0, 5, 0}, 5);
    EXPECT_EQ(history.size(), 5u);  // never more than the sample count
    EXPECT_NEAR(d.x, 0.8f, 1e-6);
    EXPECT_NEAR(d.y, 1.0f, 1e-6);
    for (int i = 0; i < 4; ++i) d = history.PushAndAverage({0, 5, 0}, 5);
    EXPECT_NEAR(d.x, 0, 1e-6);  // the old heading has left the window
    // A smaller window keeps the newest samples.
    history.PushAndAverage({2, 0, 0}, 5);
    // A limit of 2 drops every older sample at once, so only 2 and 4 count. The zero y shows that
    // the (0, 5) samples are gone.
    d = history.PushAndAverage({4, 0, 0}, 2);
    EXPECT_EQ(history.size(), 2u);
    EXPECT_NEAR(d.x, 3, 1e-6);
    EXPECT_NEAR(d.y, 0, 1e-6);
    // Raising the limit does not bring dropped samples back, and a zero velocity counts as a
    // sample like the others.
    d = history.PushAndAverage({0, 0, 0}, 3);
    EXPECT_NEAR(d.x, 2, 1e-6);  // mean of 2, 4, 0
}

TEST(KoiSteeringMath, TurningTakesTheShortWayAndRestKeepsHeading) {
    struct Case {
        Vec3 direction;
        float current, dt, speed;
        std::optional<float> expected;
    } cases[] = {
        {{0, 0, 0}, 37, 0.02f, 20, std::nullopt},                   // at rest: heading kept
        {{0.01f, 0.01f, 0}, 37, 0.02f, 20, 37 + (45 - 37) * 0.4f},  // slow but clear direction
        {{0, 1, 0}, 0, 0.02f, 20, 36},                              // 90° × 0.4
        {{-1, 0, 0}, 170, 0.02f, 20, 174},                          // 180 − 170 = 10 × 0.4
        {{-1, -0.1f, 0}, 170, 0.02f, 20, 170 + 15.7106f * 0.4f},    // to −174.29° across ±180
        {{1, 0, 0}, 350, 0.02f, 20, 354},                           // 350 → 360 the short way
        {{0, -1, 0}, 0, 1, 20, -90},                                // fraction clamped at 1
    };
    // The turn covers speed × dt of the remaining angle, 20 × 0.02 = 0.4 here. The result is not
    // wrapped: 170 + 6.28 gives 176.28.
    for (const Case& c : cases) {
        auto got = Steering::TurnTowards(c.direction, c.current, c.dt, c.speed);
        // This must stop the test on a mismatch, because the next check reads both optionals.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 0.01f) << c.current;
        }
    }
}

TEST(KoiSteeringMath, ArrivalSquareIncludesItsEdges) {
    // Each axis is tested alone and z is ignored. The corner (2, −2) is about 2.83 away, yet it
    // counts as inside.
    EXPECT_TRUE(Steering::WithinSquare({2, -2, 9}, {0, 0, 0}, 2));
    EXPECT_TRUE(Steering::WithinSquare({1, 1, 0}, {0, 0, 0}, 2));
    EXPECT_FALSE(Steering::WithinSquare({2.01f, 0, 0}, {0, 0, 0}, 2));
    EXPECT_FALSE(Steering::WithinSquare({0, -2.01f, 0}, {0, 0, 0}, 2));
}

TEST(KoiSteeringMath, WanderNeverPicksTheLastWayPoint) {
    EXPECT_EQ(Steering::WanderPickLimit(3), 2);
    EXPECT_EQ(Steering::WanderPickLimit(2), 1);
    // A lone way point must stay pickable, so 1 is not lowered to 0.
    EXPECT_EQ(Steering::WanderPickLimit(1), 1);
    EXPECT_EQ(Steering::WanderPickLimit(0), 0);
}

TEST(TallScreenFit, ThresholdsByAspect) {
    struct Case {
        Vec2 screen;
        std::optional<float> camera, panel;
        const char* log;
    } cases[] = {
        {{1080, 1920}, std::nullopt, std::nullopt, nullptr},  // 1.78
        {{720, 1280}, std::nullopt, std::nullopt, nullptr},  {{1000, 1799}, std::nullopt, std::nullopt, nullptr},
        {{1000, 1800}, 8.95f, 75.f, "Xiaomi mobile"},  // 1.8 counts
        {{1080, 2160}, 8.95f, 75.f, "Xiaomi mobile"},  // exactly 2.0 counts
        {{1080, 2161}, 9.8f, 88.01372f, "Oppo mobile"},      {{1080, 2340}, 9.8f, 88.01372f, "Oppo mobile"},  // 2.17
        {{1920, 1080}, std::nullopt, std::nullopt, nullptr},  // landscape
        {{0, 0}, std::nullopt, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        // The ratio is height over width. 2160 / 1080 is exactly 2, while one more pixel row
        // passes the second limit.
        float r = TallScreen::Aspect(c.screen);
        EXPECT_EQ(TallScreen::CameraSize(r), c.camera) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(TallScreen::PanelScale(r), c.panel) << c.screen.x << "x" << c.screen.y;
        const char* log = TallScreen::PanelLogLine(r);
        // A std::string cannot be built from a null pointer, so null becomes an empty text on both
        // sides.
        EXPECT_EQ(log ? std::string(log) : "", c.log ? std::string(c.log) : "");
    }
}

}  // namespace
}  // namespace pondara
