#pragma once
// 2D vector for UI, map and input work. Same rules as Vector3: == is
// approximate, angles are degrees, Normalize leaves near-zero vectors at zero.

#include <cassert>

struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    /// Widens to (x, y, 0).
    explicit operator Vector3() const;

    float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    /// Unit-length copy; zero for vectors shorter than 1e-5.
    Vector2 normalized() const;
    /// Makes this unit length; vectors shorter than 1e-5 become zero.
    void Normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(Vector2 b) { x += b.x; y += b.y; return *this; }
    constexpr Vector2& operator-=(Vector2 b) { x -= b.x; y -= b.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    /// a..b by t, t clamped to 0..1.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    /// Steps towards target by at most maxDistanceDelta, landing exactly on it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    /// Shortens v to maxLength if it is longer.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    /// Unsigned angle in degrees, 0..180; 0 if either vector is near zero.
    static float Angle(Vector2 from, Vector2 to);
    /// Angle in degrees, positive when to is counter-clockwise from from, in -180..180.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
    /// v turned 90 degrees counter-clockwise: (-y, x).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    /// Mirrors inDirection off a surface with the given unit normal.
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    /// Per-vector Mathf::SmoothDamp: smoothTime and deltaTime in seconds, maxSpeed in units/second.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
/// Approximate: true when the difference is shorter than 1e-5.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
