/*
 * Holds the 2D vector operations that need a square root, trigonometry or the code shared with
 * Vector3. Normalising, stepping, clamping and damping forward to the VectorAlgorithms templates,
 * so both vector types follow the same rules. Angles are worked out here, because in 2D the cross
 * product is a single signed number that also gives the turn direction.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"
#include "engine/math/VectorAlgorithms.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace {
using VectorAlgorithms::kNormalizeLimit;
}

Vector2::operator Vector3() const { return {x, y, 0.0f}; }

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const { return VectorAlgorithms::Normalized(*this); }

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return VectorAlgorithms::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) { return VectorAlgorithms::ClampMagnitude(v, maxLength); }

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() < kNormalizeLimit * kNormalizeLimit || to.sqrMagnitude() < kNormalizeLimit * kNormalizeLimit) {
        return 0.0f;
    }
    // atan2 of cross and dot keeps small angles accurate where acos would not.
    const float cross = from.x * to.y - from.y * to.x;
    // Abs drops the turn direction: (1, 0) to (0, -1) has cross -1 and dot 0, giving 90 degrees.
    return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The sign of the cross restores the direction, so the same pair gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    // Relies on a unit normal: (1, -1) off (0, 1) has dot -1 and becomes (1, 1).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return VectorAlgorithms::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
