#pragma once
// Unit quaternion for orientations. Axes are left-handed (X right, Y up,
// Z forward) and angles are degrees. Euler angles apply roll about Z first,
// then pitch about X, then yaw about Y, so with positive angles:
//   yaw   Euler(0, 90, 0) turns forward into right,
//   pitch Euler(90, 0, 0) turns forward into down (nose down),
//   roll  Euler(0, 0, 90) turns right into up.

#include "engine/math/Vector3.h"

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static const Quaternion identity;

    /// Euler angles in degrees, each in [0, 360); pitch x is in [0, 90] or [270, 360).
    /// Euler(q.eulerAngles()) gives back q's rotation.
    Vector3 eulerAngles() const;
    /// Unit-length copy; identity if this is near zero.
    Quaternion normalized() const;
    /// Makes this unit length; near-zero quaternions become identity.
    void Normalize() { *this = normalized(); }
    /// Angle in degrees (0..180) and unit axis of this rotation; axis is right for no rotation.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    /// Rotation by pitch x, yaw y, roll z (degrees), applied Z then X then Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    /// Rotation of angle degrees about axis (any length; near zero gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// Faces forward with the top towards upwards. Identity for a zero forward; when
    /// forward is parallel to upwards, the shortest turn from Vector3::forward.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up);
    /// Shortest rotation turning direction from into direction to; a half-turn is a
    /// yaw when it can be. Identity if either is near zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// The opposite rotation.
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees (0..180) of the rotation turning a into b.
    static float Angle(Quaternion a, Quaternion b);
    /// Constant-speed turn from a to b the short way round, t clamped to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    /// Slerp with t allowed outside 0..1.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Cheaper than Slerp, not constant speed: normalised blend the short way round, t clamped.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    /// Turns from towards to by at most maxDegreesDelta (degrees), landing exactly on to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q) { return q.normalized(); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

/// Composition: (a * b) * v == a * (b * v), so b is applied first.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v by q (q must be unit length).
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part of q.
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

/// Approximate: true when a and b are (nearly) the same rotation, also if q and -q.
constexpr bool operator==(Quaternion a, Quaternion b) {
    const float dot = Quaternion::Dot(a, b);
    return (dot < 0.0f ? -dot : dot) > 1.0f - 1e-6f;
}
