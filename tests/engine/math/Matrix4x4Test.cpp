/*
 * Checks matrix conventions by sending known points through them: column vectors, +z as forward,
 * and a product that applies its right-hand side first. MultiplyPoint3x4 and MultiplyPoint agree
 * for TRS matrices, MultiplyVector ignores translation, and the projection test needs
 * MultiplyPoint for its divide by w. Inverses are checked by round trip and then used to turn a
 * camera's placement into a view matrix.
 */
#include "MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    // Forward (0, 0, 1) scales to (0, 0, 2), yaws to (2, 0, 0) and moves to (3, 2, 3). Another
    // order of the three steps would give a different point.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(Vector3::forward), (Vector3{3, 2, 3}), 1e-6f);
    EXPECT_VEC3_NEAR(m.MultiplyPoint(Vector3::forward), (Vector3{3, 2, 3}), 1e-6f);
    EXPECT_VEC3_NEAR(m.MultiplyVector(Vector3::forward), (Vector3{2, 0, 0}), 1e-6f);
    // Column-major storage: the renderer uploads data() as is, translation last.
    EXPECT_EQ(m.data()[12], 1.0f);
    EXPECT_EQ(m.data()[13], 2.0f);
    EXPECT_EQ(m.data()[14], 3.0f);
    EXPECT_VEC3_NEAR(m.GetPosition(), (Vector3{1, 2, 3}), 0.0f);
}

TEST(Matrix4x4, ProductAppliesTheRightHandSideFirst) {
    const Matrix4x4 move = Matrix4x4::Translate({1, 0, 0});
    const Matrix4x4 yaw = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    EXPECT_VEC3_NEAR((move * yaw).MultiplyPoint(Vector3::forward), (Vector3{2, 0, 0}), 1e-6f);
    // Here the move comes first, giving (1, 0, 1). The yaw then turns its z part to the right and
    // its x part to the back, which gives (1, 0, -1).
    EXPECT_VEC3_NEAR((yaw * move).MultiplyPoint(Vector3::forward), (Vector3{1, 0, -1}), 1e-6f);
}

TEST(Matrix4x4, InverseRoundTripsTrs) {
    const Matrix4x4 m = Matrix4x4::TRS({4, -2, 7}, Quaternion::Euler(25, 140, -60), {1.5f, 0.5f, 3});
    const Matrix4x4 inv = m.inverse();
    const Matrix4x4 product = inv * m;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(product(row, column), row == column ? 1.0f : 0.0f, 1e-5f) << row << "," << column;
        }
    }
    const Vector3 p{-3, 8, 0.5f};
    EXPECT_VEC3_NEAR(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f);
    // Rotation and translation leave volume unchanged, so the determinant is the product of the
    // scales, 2.25.
    EXPECT_NEAR(m.determinant(), 1.5f * 0.5f * 3.0f, 1e-5f);
    // A flattened matrix cannot be undone; the caller gets zero, not NaNs.
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1}).inverse();
    for (float value : flat.m) {
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumToClipSpace) {
    const float nearPlane = 0.5f;
    const float farPlane = 100.0f;
    const float aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(60.0f, aspect, nearPlane, farPlane);
    // The 60 degrees are the full vertical angle, so half of it sets the edge height: about 5.77
    // at depth 10. The width follows from the aspect ratio.
    const float halfHeight = std::tan(30.0f * Mathf::Deg2Rad);
    // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL range, with visible
    // points at positive z.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, nearPlane}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, farPlane}).z, 1.0f, 1e-5f);
    // Frustum edges 10 units ahead land on the edges of the screen.
    EXPECT_NEAR(p.MultiplyPoint({0, halfHeight * 10, 10}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({aspect * halfHeight * 10, 0, 10}).x, 1.0f, 1e-5f);
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    const Matrix4x4 placed = Matrix4x4::LookAt({0, 1, 0}, {5, 1, 0}, Vector3::up);
    // The target lies along +x from the object, so its local forward must come out as right.
    EXPECT_VEC3_NEAR(placed.MultiplyVector(Vector3::forward), Vector3::right, 1e-6f);
    EXPECT_VEC3_NEAR(placed.MultiplyPoint3x4(Vector3::zero), (Vector3{0, 1, 0}), 1e-6f);
    // As a camera, its inverse is the view matrix: the target sits straight ahead.
    const Matrix4x4 view = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 10}, Vector3::up).inverse();
    // The camera is at z = 3 and the target at z = 10, so it lies 7 ahead on +z; this view matrix
    // does not flip z.
    EXPECT_VEC3_NEAR(view.MultiplyPoint3x4({1, 2, 10}), (Vector3{0, 0, 7}), 1e-5f);
}

}  // namespace
