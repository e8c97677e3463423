/*
 * Checks the engine's quaternion, vector and scalar helpers against known angles, round trips and
 * degenerate input. Rotations are mostly compared by what they do to a vector, because different
 * Euler angles, or a quaternion and its negation, can describe the same turn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Math.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripAndAxes) {
    // Yaw 90 turns forward to the right; pitch 90 turns it down.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward(), Vec3::down());
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 5, 180}, Vec3{45, 270, 0}}) {
        Quat q = Quat::Euler(e);
        // The angles read back need not equal those given, for example 350 may return as -10, so
        // both rotations are applied to one vector.
        ExpectNear(Quat::Euler(q.eulerAngles()) * Vec3{1, 2, 3}, q * Vec3{1, 2, 3});
    }
}

TEST(Math, LookRotationFacesTargetAndTotalOnZero) {
    Vec3 dir = Vec3{1, 1, 1}.normalized();
    ExpectNear(Quat::LookRotation(dir) * Vec3::forward(), dir);
    ExpectNear(Quat::LookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
    EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
}

TEST(Math, NoNaNFromDegenerateInput) {
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    float v = 3;
    EXPECT_EQ(Mathf::SmoothDamp(0, 10, v, 0, 0.016f), 10.0f);  // zero smoothing time snaps
    EXPECT_EQ(v, 0.0f);
    Vec3 vel{};
    Vec3 r = Vec3::SmoothDamp({0, 0, 0}, {1, 1, 1}, vel, 0.3f, 0);
    EXPECT_FALSE(std::isnan(r.x));
    // Casting an out-of-range float to int is undefined in C++, so the helper must saturate before
    // it converts.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT32_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT32_MIN);
    EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
    EXPECT_EQ(Vec3::Angle(Vec3::zero(), Vec3::up()), 0.0f);
}

TEST(Math, AnglesAndTowards) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    // 350 is the same angle as -10, which lies within the range, so it is not clamped to 60.
    EXPECT_FLOAT_EQ(Mathf::ClampAngle(350, -60, 60), -10);
    EXPECT_FLOAT_EQ(Mathf::ClampAngle(100, -60, 60), 60);
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
    ExpectNear(Quat::Slerp(a, b, 0.5f) * Vec3::forward(), Quat::Euler(0, 45, 0) * Vec3::forward());
    float v = 0, x = 0;
    // 200 steps of 1/60 s make about 3.3 s, or 33 smoothing times; v carries the velocity from one
    // call to the next.
    for (int i = 0; i < 200; ++i) x = Mathf::SmoothDamp(x, 1, v, 0.1f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 1.0f, 1e-3f);
}

}  // namespace
