#include "MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kHalfRoot2 = std::sqrt(0.5f);

struct RotatedCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(Quaternion, EulerHandednessAndOrder) {
    const RotatedCase cases[] = {
        // Positive yaw turns forward to the right, positive pitch puts the nose down,
        // positive roll lifts the right side up.
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        // Pitch 30 takes forward to (0, -1/2, cos 30); yaw 45 then splits its z over x and z.
        {{30, 45, 0}, Vector3::forward, {0.6123724f, -0.5f, 0.6123724f}},
        // Roll comes first: right rolls to up, which yaw then leaves alone...
        {{0, 90, 90}, Vector3::right, Vector3::up},
        // ...and which pitch then tips forward.
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        // Yaw comes last: the pitched-down nose stays down; yaw alone turns right to back.
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{0, 90, 0}, Vector3::right, Vector3::back},
    };
    for (const RotatedCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        EXPECT_VEC3_NEAR(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-6f);
    }
    EXPECT_VEC3_NEAR(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right, 1e-6f);
}

TEST(Quaternion, ProductAppliesTheRightHandSideFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch first: forward -> down, and yaw leaves down alone.
    EXPECT_VEC3_NEAR((yaw * pitch) * Vector3::forward, Vector3::down, 1e-6f);
    // Yaw first: forward -> right, and pitch leaves right alone.
    EXPECT_VEC3_NEAR((pitch * yaw) * Vector3::forward, Vector3::right, 1e-6f);
    EXPECT_SAME_ROTATION(yaw * pitch, Quaternion::Euler(90, 90, 0), 1e-4f);
}

TEST(Quaternion, EulerAnglesRoundTripCanonicalAngles) {
    const Vector3 angles[] = {{0, 0, 0},      {10, 20, 30},    {80, 350, 5},   {300, 120, 200}, {89, 10, 20},
                              {271, 200, 100}, {0, 180, 0},    {0, 0, 270},    {45, 315, 135},  {359, 1, 359},
                              {90, 45, 0},     {270, 30, 0}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(back.x, e.x), 0.0f, 2e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(back.y, e.y), 0.0f, 2e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(back.z, e.z), 0.0f, 2e-3f);
    }
}

TEST(Quaternion, EulerAnglesAreCanonicalForAnyInput) {
    const Vector3 angles[] = {{120, 0, 0}, {-30, -60, 400}, {135, 10, 20}, {-90, 10, 0}, {90, 45, 30},
                              {-1e-4f, -1e-4f, -1e-4f}};
    for (const Vector3& e : angles) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.x;
        EXPECT_SAME_ROTATION(Quaternion::Euler(back), q, 1e-2f);
    }
    // Past vertical, pitch 120 is pitch 60 facing the other way, upside down.
    EXPECT_VEC3_NEAR(Quaternion::Euler(120, 0, 0).eulerAngles(), (Vector3{60, 180, 180}), 1e-3f);
    // Nose straight down, yaw and roll turn about the same axis; it all goes into yaw.
    EXPECT_VEC3_NEAR(Quaternion::Euler(90, 45, 30).eulerAngles(), (Vector3{90, 15, 0}), 1e-2f);
}

TEST(Quaternion, LookRotation) {
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::right).eulerAngles(), (Vector3{0, 90, 0}), 1e-3f);
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3::back).eulerAngles(), (Vector3{0, 180, 0}), 1e-3f);
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3{0, -1, 1}).eulerAngles(), (Vector3{45, 0, 0}), 1e-3f);
    EXPECT_VEC3_NEAR(Quaternion::LookRotation(Vector3{-2, 0, -2}).eulerAngles(), (Vector3{0, 225, 0}), 1e-3f);

    const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::left);
    EXPECT_VEC3_NEAR(rolled * Vector3::forward, Vector3::forward, 1e-6f);
    EXPECT_VEC3_NEAR(rolled * Vector3::up, Vector3::left, 1e-6f);

    EXPECT_SAME_ROTATION(Quaternion::LookRotation(Vector3::zero), Quaternion::identity, 0.0f);
    // Looking straight up with the default up: still faces up, tips back like a nod.
    const Quaternion skyward = Quaternion::LookRotation(Vector3{0, 3, 0});
    EXPECT_VEC3_NEAR(skyward * Vector3::forward, Vector3::up, 1e-6f);
    EXPECT_VEC3_NEAR(skyward * Vector3::up, Vector3::back, 1e-6f);
}

TEST(Quaternion, FromToRotation) {
    EXPECT_VEC3_NEAR((Quaternion::FromToRotation(Vector3::forward, Vector3{0, 0, 5}) * Vector3::up), Vector3::up, 0.0f);
    const Quaternion q = Quaternion::FromToRotation(Vector3{1, 1, 0}, Vector3{0, 0, 2});
    EXPECT_VEC3_NEAR((q * Vector3{kHalfRoot2, kHalfRoot2, 0}), Vector3::forward, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 90.0f, 1e-4f);
    // Turning round on level ground yaws instead of flipping upside down.
    const Quaternion turn = Quaternion::FromToRotation(Vector3::forward, Vector3::back);
    EXPECT_VEC3_NEAR(turn * Vector3::forward, Vector3::back, 1e-6f);
    EXPECT_VEC3_NEAR(turn * Vector3::up, Vector3::up, 1e-6f);
    EXPECT_VEC3_NEAR(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down, 1e-6f);
    EXPECT_SAME_ROTATION(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity, 0.0f);
}

TEST(Quaternion, AngleAndAngleAxis) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 30, 0)), 30.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);

    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(30, Vector3{2, 2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 30.0f, 1e-4f);
    EXPECT_VEC3_NEAR(axis, (Vector3{kHalfRoot2, kHalfRoot2, 0}), 1e-6f);
    // The long way round comes back as the short way about the opposite axis.
    Quaternion::AngleAxis(270, Vector3::up).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    EXPECT_VEC3_NEAR(axis, Vector3::down, 1e-6f);
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(axis.magnitude(), 1.0f, 1e-6f);
}

TEST(Quaternion, InverseUndoesAndEqualityIgnoresSign) {
    const Quaternion q = Quaternion::Euler(20, 130, -40);
    const Vector3 v{1, -2, 3};
    EXPECT_VEC3_NEAR(Quaternion::Inverse(q) * (q * v), v, 1e-5f);
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity);
    EXPECT_TRUE((q == Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(q == Quaternion::identity);
    EXPECT_SAME_ROTATION((Quaternion{0, 2, 0, 2}).normalized(), Quaternion::Euler(0, 90, 0), 1e-4f);
}

TEST(Quaternion, SlerpAndLerpTakeTheShortWay) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0), 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(a, b, 1.5f), b, 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0), 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::Lerp(a, b, -1.0f), a, 1e-3f);
    // 350 -> 10 crosses north, it does not swing round through south.
    const Quaternion west = Quaternion::Euler(0, 350, 0);
    const Quaternion east = Quaternion::Euler(0, 10, 0);
    EXPECT_SAME_ROTATION(Quaternion::Slerp(west, east, 0.5f), Quaternion::identity, 1e-3f);
    EXPECT_SAME_ROTATION(Quaternion::Lerp(west, east, 0.5f), Quaternion::identity, 1e-3f);
}

TEST(Quaternion, RotateTowardsStepsByDegreesAndLandsExactly) {
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    Quaternion q = Quaternion::identity;
    q = Quaternion::RotateTowards(q, target, 30.0f);
    EXPECT_SAME_ROTATION(q, Quaternion::Euler(0, 30, 0), 1e-3f);
    q = Quaternion::RotateTowards(q, target, 30.0f);
    q = Quaternion::RotateTowards(q, target, 40.0f);
    EXPECT_EQ(q.x, target.x);
    EXPECT_EQ(q.y, target.y);
    EXPECT_EQ(q.z, target.z);
    EXPECT_EQ(q.w, target.w);
}

}  // namespace
