#pragma once
// 4x4 matrix for transforms and projection. Stored column-major (m[column * 4 + row])
// so data() can go straight to the GPU; vectors are columns, so in A * B the
// matrix B is applied first.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

struct Matrix4x4 {
    float m[16] = {};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    /// Column-major floats, 16 of them.
    const float* data() const { return m; }

    /// General inverse; the zero matrix if this one cannot be inverted.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    /// Translation part (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    /// Full projective transform of a point, dividing by w.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// Affine transform of a point (ignores the bottom row); cheaper for TRS matrices.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    /// Rotates and scales a direction; no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

    /// Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 position);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    /// Projection for a camera looking along +Z in view space. fovDegrees is the vertical
    /// field of view, aspect is width / height. Clip w is view z; depth maps near..far
    /// to NDC -1..1 (OpenGL style).
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// Placement of an object at eye facing target with its top towards up
    /// (object to world, like TRS). The camera view matrix is its inverse().
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
};

inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
