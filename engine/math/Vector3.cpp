/*
 * Holds the 3D vector operations that need roots, trigonometry or several steps. Stepping,
 * clamping and damping forward to templates shared with Vector2, while turning is built here:
 * RotateTowards measures the angle, turns it into a fraction and lets SlerpUnclamped swing the
 * direction. Near-zero vectors have no direction, so the turning functions test for them first and
 * fall back to plain linear movement.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorAlgorithms.h"

#include <cmath>

namespace {
using VectorAlgorithms::kNormalizeLimit;

bool NearZero(Vector3 v) { return v.sqrMagnitude() < kNormalizeLimit * kNormalizeLimit; }

// Some unit axis at right angles to the unit vector `direction`, as close to
// up as possible: half-turns of level directions then stay level (a truck
// turning round yaws, it does not flip over).
Vector3 PerpendicularAxis(Vector3 direction) {
    // For a level direction this is up itself; for a sloping one it is up tilted until it is at
    // right angles.
    Vector3 axis = Vector3::ProjectOnPlane(Vector3::up, direction);
    // A direction straight up or down leaves nothing of up, but right is then perpendicular to it.
    if (NearZero(axis)) {
        axis = Vector3::ProjectOnPlane(Vector3::right, direction);
    }
    return axis.normalized();
}
}  // namespace

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const { return VectorAlgorithms::Normalized(*this); }

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    if (NearZero(a) || NearZero(b)) {
        return LerpUnclamped(a, b, t);
    }
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    // Length is blended apart from direction: lengths 2 and 4 at t 0.5 give 3.
    const float length = lengthA + (lengthB - lengthA) * t;

    const Vector3 cross = Cross(dirA, dirB);
    const float dot = Dot(dirA, dirB);
    Vector3 axis;
    // The cross of two unit vectors has the sine of their angle as its length, so a tiny value
    // means parallel or opposite, with no usable axis in it.
    if (cross.sqrMagnitude() > 1e-12f) {
        axis = cross.normalized();
    } else if (dot > 0.0f) {
        return LerpUnclamped(dirA, dirB, t).normalized() * length;
    } else {
        // Opposite directions: right to left turns about up, and at t 0.5 points along back.
        axis = PerpendicularAxis(dirA);
    }
    const float angle = std::atan2(cross.magnitude(), dot) * t;
    // dirA is at right angles to axis, so Rodrigues' formula loses its last term.
    const Vector3 dir = dirA * std::cos(angle) + Cross(axis, dirA) * std::sin(angle);
    return dir * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return VectorAlgorithms::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta, float maxMagnitudeDelta) {
    if (NearZero(current) || NearZero(target)) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const float currentLength = current.magnitude();
    const float targetLength = target.magnitude();
    const float length = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    const float angle = Angle(current, target);
    // Returning target itself avoids rounding residue. With a non-negative maxDegreesDelta, a zero
    // angle also ends here and never reaches the division below.
    if (angle <= maxDegreesDelta) {
        return length == targetLength ? target : target * (length / targetLength);
    }
    // The limit becomes a fraction of the arc: 30 degrees allowed out of 90 is t = 1/3.
    const Vector3 dir = SlerpUnclamped(current / currentLength, target / targetLength, maxDegreesDelta / angle);
    return dir * length;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) { return VectorAlgorithms::ClampMagnitude(v, maxLength); }

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < kNormalizeLimit * kNormalizeLimit) {
        return Vector3::zero;
    }
    // Dividing by the squared length allows for an onNormal of any length: (3, 4, 0) onto (0, 2,
    // 0) is 8 / 4 = 2 times it, (0, 4, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (NearZero(from) || NearZero(to)) {
        return 0.0f;
    }
    // atan2 of cross and dot keeps small angles accurate where acos would not.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // With axis right, up to forward gives 90 and forward to up gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return VectorAlgorithms::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
