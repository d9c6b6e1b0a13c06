#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace {
// Below this cos(pitch) the truck points straight up or down, yaw and roll
// turn about the same axis, and we put the whole turn into yaw.
constexpr float kGimbalLimit = 1e-5f;

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // -1e-6 wraps to a float that rounds to 360; that is 0 for anyone reading it.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Rotation whose matrix columns are the given orthonormal axes.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float m00 = right.x, m10 = right.y, m20 = right.z;
    const float m01 = up.x, m11 = up.y, m21 = up.z;
    const float m02 = forward.x, m12 = forward.y, m22 = forward.z;
    Quaternion q;
    // Divide by the largest component to stay away from cancellation.
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }
}  // namespace

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-5f) {
        return identity;
    }
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion pitch{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quaternion yaw{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quaternion roll{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return yaw * pitch * roll;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Entries of the rotation matrix Ry * Rx * Rz: row 1 is (cx sz, cx cz, -sx).
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float cosPitch = std::hypot(m10, m11);
    const float pitch = std::atan2(-m12, cosPitch) * Mathf::Rad2Deg;
    const float roll = cosPitch > kGimbalLimit ? std::atan2(m10, m11) * Mathf::Rad2Deg : 0.0f;
    // Take yaw from what is left once pitch and roll are undone: near the
    // poles this soaks up any error in roll instead of adding to it.
    const Quaternion rest = q * Inverse(Euler(pitch, 0.0f, roll));
    const float yaw = 2.0f * std::atan2(rest.y, rest.w) * Mathf::Rad2Deg;
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    if (q.w < 0.0f) {
        q = Negated(q);
    }
    const Vector3 v{q.x, q.y, q.z};
    const float sinHalf = v.magnitude();
    if (sinHalf < 1e-7f) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    angle = 2.0f * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    axis = v / sinHalf;
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const Vector3 unit = axis.normalized();
    if (unit == Vector3::zero) {
        return identity;
    }
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero) {
        return identity;
    }
    const Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // No usable up hint (parallel or zero): the shortest turn is the least surprising.
        return FromToRotation(Vector3::forward, f);
    }
    const Vector3 right = r.normalized();
    return FromBasis(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) {
        return identity;
    }
    const float dot = Vector3::Dot(a, b);
    if (dot < -1.0f + 1e-6f) {
        // Half-turn: any axis at right angles works; prefer one close to up so
        // level directions turn round by yawing.
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::up, a);
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::ProjectOnPlane(Vector3::right, a);
        }
        axis.Normalize();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way quaternion: (a x b, 1 + a.b) normalised is the turn by the angle between them.
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + dot}.normalized();
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < 1e-10f) {
        return identity;
    }
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Via atan2 of the difference rotation so tiny angles do not read as zero.
    const Quaternion d = Inverse(a) * b;
    const float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(sinHalf, Mathf::Abs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    if (dot < 0.0f) {
        b = Negated(b);
        dot = -dot;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Close together the sine weights lose precision; a straight blend is just as good there.
    if (dot < 0.9995f) {
        const float theta = std::acos(dot);
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = Negated(b);
    }
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle <= maxDegreesDelta || angle == 0.0f) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}
