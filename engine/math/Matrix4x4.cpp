/*
 * Builds, combines and inverts 4x4 transforms and applies them to points and directions. TRS is
 * the common builder: Translate, Rotate, Scale and LookAt only choose its arguments, while
 * Perspective fills in its own entries. Adjugate does the heavy work for both determinant() and
 * inverse(). To project a world point, combine Perspective with the inverse of a LookAt matrix and
 * pass the point to MultiplyPoint, the one multiply here that divides by w.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/Mathf.h"

#include <cmath>

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // The product goes into a separate matrix, so a = a * b reads the old entries of a throughout.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a(row, k) * b(k, column);
            }
            r(row, column) = sum;
        }
    }
    return r;
}

// For a pure rotation this equals inverse() apart from rounding; scale or translation breaks that.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            r(row, column) = (*this)(column, row);
        }
    }
    return r;
}

namespace {
// Adjugate (transposed cofactors) of m, in the same storage order as m.
// inverse() divides it by the determinant; determinant() reuses its first column.
void Adjugate(const float* m, float* inv) {
    // inv must not overlap m: m[0], for example, is still needed for inv[5] after inv[0] has been
    // written.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}
}  // namespace

float Matrix4x4::determinant() const {
    float adj[16];
    Adjugate(m, adj);
    // Expands along m[0..3], which is column 0. For Scale({2, 3, 4}), adj[0] is 3 * 4 * 1 = 12 and
    // the other terms vanish, giving 2 * 12 = 24.
    return m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    Adjugate(m, r.m);
    const float det = m[0] * r.m[0] + m[1] * r.m[4] + m[2] * r.m[8] + m[3] * r.m[12];
    // isfinite catches products that overflowed to infinity or NaN, which the comparison with zero
    // would let through. The zero test is exact, so a nearly singular matrix still gets an
    // inverse, with very large entries.
    if (det == 0.0f || !std::isfinite(det)) {
        return zero;
    }
    const float invDet = 1.0f / det;
    for (float& value : r.m) {
        value *= invDet;
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    // w stays 1 for TRS matrices. With Perspective it equals p.z, so callers must keep points off
    // the z = 0 plane.
    const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    return Vector3{a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                   a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                   a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)} /
           w;
}

// Agrees with MultiplyPoint only while the bottom row is (0, 0, 0, 1), as TRS leaves it; a
// projection needs the divide.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Column 3 is never read, so moving the object has no effect. Scale does change the length of the
// result.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Rotating a vector by q requires unit length. A near-zero rotation becomes identity here.
    const Quaternion q = rotation.normalized();
    // Columns are the rotated, scaled axes; the last column is the position.
    const Vector3 axes[3] = {q * Vector3::right * scale.x, q * Vector3::up * scale.y, q * Vector3::forward * scale.z};
    // Starting from identity supplies the bottom row (0, 0, 0, 1). With position (5, 0, 0), a yaw
    // of 90 and scale (1, 1, 2), column 2 is about (2, 0, 0), so the point (0, 0, 1) lands near
    // (7, 0, 0).
    Matrix4x4 r = identity;
    for (int column = 0; column < 3; ++column) {
        r(0, column) = axes[column].x;
        r(1, column) = axes[column].y;
        r(2, column) = axes[column].z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 position) { return TRS(position, Quaternion::identity, Vector3::one); }

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return TRS(Vector3::zero, rotation, Vector3::one); }

Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::zero, Quaternion::identity, scale); }

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Cotangent of half the vertical angle: 60 degrees gives about 1.732. The angle must lie
    // strictly between 0 and 180.
    const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // zNear and zFar must differ. For 1 and 3 these two entries are 2 and -3: z = 1 gives (2 - 3)
    // / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view z into w; r(3, 3) keeps its initial 0, so nothing is added to it.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // If eye equals target the direction is zero and LookRotation returns identity, leaving just
    // the translation to eye.
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::one);
}
