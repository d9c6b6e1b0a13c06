#pragma once
// 3D vector. World axes are left-handed: X right, Y up, Z forward.
// == is approximate (difference shorter than 1e-5), angles are degrees, and
// Normalize leaves near-zero vectors at zero rather than producing NaNs.

#include "engine/math/Vector2.h"

#include <cassert>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    /// Drops z: (x, y).
    explicit constexpr operator Vector2() const { return {x, y}; }

    float& operator[](int i) {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    /// Unit-length copy; zero for vectors shorter than 1e-5.
    Vector3 normalized() const;
    /// Makes this unit length; vectors shorter than 1e-5 become zero.
    void Normalize() { *this = normalized(); }

    constexpr Vector3& operator+=(Vector3 b) { x += b.x; y += b.y; z += b.z; return *this; }
    constexpr Vector3& operator-=(Vector3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// Usual cross product formula; with our left-handed axes Cross(up, forward) == right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    /// a..b by t, t clamped to 0..1.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// Swings direction along the arc and lerps length (t clamped); for turning, not for positions.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    /// Slerp with t allowed outside 0..1.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    /// Steps towards target by at most maxDistanceDelta, landing exactly on it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// Turns current towards target by at most maxDegreesDelta (degrees, not radians) and
    /// changes its length by at most maxMagnitudeDelta; lands exactly on target when in reach.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta, float maxMagnitudeDelta);
    /// Shortens v to maxLength if it is longer.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    /// The part of v along onNormal (any length); zero if onNormal is near zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    /// v with its part along planeNormal (any length) removed.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    /// Mirrors inDirection off a surface with the given unit normal.
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    /// Unsigned angle in degrees, 0..180; 0 if either vector is near zero.
    static float Angle(Vector3 from, Vector3 to);
    /// Angle in degrees, -180..180, positive when Cross(from, to) points along axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    /// Per-vector Mathf::SmoothDamp: smoothTime and deltaTime in seconds, maxSpeed in units/second.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
/// Approximate: true when the difference is shorter than 1e-5.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
