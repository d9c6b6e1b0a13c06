/*
 * Checks the vector types against results worked by hand: handedness of the cross product, angles
 * in degrees, projections, interpolation and the step-by-step movers. The tests share nothing but
 * one constant. Float comparisons through EXPECT_EQ, and a tolerance of 0.0f, ask for an exact
 * landing or an exact zero, while small tolerances allow for rounding. Tests of MoveTowards and
 * SmoothDamp feed a result back in as the next start, as a frame loop would.
 */
#include "MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sine and cosine of 45 degrees, about 0.7071: the two components of a unit vector halfway between
// two axes.
const float kHalfRoot2 = std::sqrt(0.5f);

TEST(Vector3, AxesAreLeftHandedUnderCross) {
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up, 0.0f);
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_VEC3_NEAR(Vector3::Cross(Vector3{1, 2, 3}, Vector3{4, 5, 6}), (Vector3{-3, 6, -3}), 0.0f);
}

TEST(Vector3, EqualityIsApproximate) {
    // Floats near 3 lie about 2.4e-7 apart, so 3.000001f is a different number from 3 and only a
    // tolerant == accepts it; a gap of 1e-4 must still count as different.
    EXPECT_TRUE((Vector3{1, 2, 3} == Vector3{1, 2, 3.000001f}));
    EXPECT_TRUE((Vector3{1, 2, 3} != Vector3{1, 2, 3.0001f}));
    EXPECT_TRUE((Vector2{1, 2} == Vector2{1.000001f, 2}));
    EXPECT_TRUE((Vector2{1, 2} != Vector2{1.0001f, 2}));
}

TEST(Vector3, NormalizeKeepsNearZeroAtZero) {
    EXPECT_VEC3_NEAR((Vector3{3, 0, 4}).normalized(), (Vector3{0.6f, 0, 0.8f}), 1e-6f);
    // Dividing by this length would give a full unit vector along x; below the cut-off the result
    // has to be zero instead.
    Vector3 tiny{1e-6f, 0, 0};
    tiny.Normalize();
    EXPECT_VEC3_NEAR(tiny, Vector3::zero, 0.0f);
    EXPECT_EQ((Vector2{1e-6f, 0}).normalized().x, 0.0f);
}

TEST(Vector3, AngleIsUnsignedDegreesAndAccurateWhenSmall) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3::up), 90.0f, 1e-5f);
    // The second vector is not unit length, so Angle must not depend on its arguments being
    // normalised.
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3{2, 2, 0}), 45.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f, 1e-5f);
    // acos of a dot product would round this to zero in float.
    EXPECT_NEAR(Vector3::Angle(Vector3::right, Vector3{1, 0.0001f, 0}), 0.0057296f, 1e-6f);
    // A zero vector has no direction; the answer is 0, not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
}

TEST(Vector3, SignedAngleFollowsTheAxis) {
    // Positive about up is the same sense as positive yaw: forward towards right.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-5f);
    // Turning the axis over flips the sign, although the two directions are the same as in the
    // first check.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-5f);
}

TEST(Vector2, AngleAndSignedAngleAreCounterClockwisePositive) {
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2{-1, 1}), 135.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-5f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-5f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(Vector3, MoveTowardsStopsExactlyOnTarget) {
    const Vector3 target{1, 2, 2};  // 3 units away
    Vector3 v = Vector3::zero;
    // Two steps of 1.2 cover 2.4 of the 3 units, which is 0.8 of the way. The third has 0.6 left,
    // less than its step, so it must return the target itself.
    for (int i = 0; i < 2; ++i) {
        v = Vector3::MoveTowards(v, target, 1.2f);
    }
    EXPECT_VEC3_NEAR(v, target * 0.8f, 1e-5f);
    v = Vector3::MoveTowards(v, target, 1.2f);
    EXPECT_EQ(v.x, target.x);
    EXPECT_EQ(v.y, target.y);
    EXPECT_EQ(v.z, target.z);

    Vector2 flat = Vector2::MoveTowards(Vector2::zero, Vector2{3, 4}, 10.0f);
    EXPECT_EQ(flat.x, 3.0f);
    EXPECT_EQ(flat.y, 4.0f);
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v{2, 3, 4};
    // The direction has length 5, so its squared length must be divided out: 15 / 25 * 5 = 3.
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3{0, 5, 0}), (Vector3{0, 3, 0}), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ProjectOnPlane(v, Vector3{0, 5, 0}), (Vector3{2, 0, 4}), 1e-6f);
    // Projecting on a zero vector would divide by zero; the result is defined as zero.
    EXPECT_VEC3_NEAR(Vector3::Project(v, Vector3::zero), Vector3::zero, 0.0f);
    EXPECT_VEC3_NEAR(Vector3::Reflect(Vector3{1, -1, 0}, Vector3::up), (Vector3{1, 1, 0}), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3{0, 6, 8}, 5.0f), (Vector3{0, 3, 4}), 1e-6f);
    EXPECT_VEC3_NEAR(Vector3::ClampMagnitude(Vector3{0, 3, 0}, 5.0f), (Vector3{0, 3, 0}), 0.0f);
}

TEST(Vector3, SlerpSwingsDirectionAndLerpsLength) {
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::right, Vector3::forward, 0.5f), (Vector3{kHalfRoot2, 0, kHalfRoot2}),
                     1e-6f);
    // The length goes from 2 to 4 and is 3 at the middle, while the direction has turned 45
    // degrees.
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3{2, 0, 0}, Vector3{0, 0, 4}, 0.5f),
                     (Vector3{3 * kHalfRoot2, 0, 3 * kHalfRoot2}), 1e-5f);
    // A t above 1 is clamped to the end, not swung on past it.
    EXPECT_VEC3_NEAR(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward, 1e-6f);
    // Half-way round from forward to back: a level turn, not a flip over the top.
    const Vector3 half = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(half.y, 0.0f, 1e-6f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward), 0.0f, 1e-6f);
}

TEST(Vector3, RotateTowardsTurnsByDegreesAndLands) {
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward, Vector3::right, 45.0f, 0.0f),
                     (Vector3{kHalfRoot2, 0, kHalfRoot2}), 1e-6f);
    // Angle and length have separate limits: 45 degrees of turn, and a length that may grow from 1
    // towards 3 by at most 1, giving 2.
    EXPECT_VEC3_NEAR(Vector3::RotateTowards(Vector3::forward, Vector3{3, 0, 0}, 45.0f, 1.0f),
                     (Vector3{2 * kHalfRoot2, 0, 2 * kHalfRoot2}), 1e-5f);
    const Vector3 target{0, 0, -2};
    // No turn is needed and the 0.5 of missing length is within the limit, so z must match
    // exactly.
    const Vector3 landed = Vector3::RotateTowards(Vector3{0, 0, -1.5f}, target, 10.0f, 1.0f);
    EXPECT_EQ(landed.z, target.z);
}

TEST(Vector3, SmoothDampCapsTheRealSpeedNotEachAxis) {
    const float dt = 1.0f / 60.0f;
    // About 141 units away; at 4 units a second the 600 steps, ten seconds, cover at most 40, so
    // the target stays far off. A cap applied to x and z separately would let the diagonal reach
    // about 5.66.
    const Vector3 target{100, 0, 100};
    Vector3 value = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    float fastest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        const Vector3 next = Vector3::SmoothDamp(value, target, velocity, 0.2f, 4.0f, dt);
        // Speed is measured from the distance moved, not read from velocity, so the cap is tested
        // on what really happens.
        fastest = Mathf::Max(fastest, Vector3::Distance(next, value) / dt);
        value = next;
    }
    EXPECT_LE(fastest, 4.0f * 1.001f);
    EXPECT_GT(fastest, 0.9f * 4.0f);
    EXPECT_NEAR(value.x, value.z, 1e-3f);  // stays on the straight line

    // SmoothDamp carries its state in velocity between calls, so a new run has to reset it along
    // with the value.
    value = Vector3::zero;
    velocity = Vector3::zero;
    for (int i = 0; i < 300; ++i) {
        value = Vector3::SmoothDamp(value, Vector3{1, 2, 3}, velocity, 0.2f, Mathf::Infinity, dt);
        ASSERT_LE(value.z, 3.0f);
    }
    EXPECT_VEC3_NEAR(value, (Vector3{1, 2, 3}), 1e-4f);
}

TEST(Vector2, ConvertsToAndFromVector3) {
    const Vector3 widened = static_cast<Vector3>(Vector2{1, 2});
    EXPECT_VEC3_NEAR(widened, (Vector3{1, 2, 0}), 0.0f);
    const Vector2 flat = static_cast<Vector2>(Vector3{1, 2, 3});
    EXPECT_EQ(flat.x, 1.0f);
    EXPECT_EQ(flat.y, 2.0f);
}

TEST(Vector2, SmoothDampConvergesWithoutOvershoot) {
    Vector2 value = Vector2::zero;
    // A fast start towards a target only 5 away. The limit is checked at each step because the
    // final value would hide a brief overshoot.
    Vector2 velocity{0, 50};
    for (int i = 0; i < 300; ++i) {
        value = Vector2::SmoothDamp(value, Vector2{0, 5}, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value.y, 5.0f);
    }
    EXPECT_NEAR(value.y, 5.0f, 1e-4f);
}

}  // namespace
