#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

#include <cmath>

namespace {
constexpr float kNormalizeLimit = 1e-5f;
}

Vector2::operator Vector3() const { return {x, y, 0.0f}; }

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > kNormalizeLimit ? *this / length : Vector2::zero;
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + toTarget / distance * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength > maxLength * maxLength) {
        return v * (maxLength / std::sqrt(sqrLength));
    }
    return v;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    if (from.sqrMagnitude() < kNormalizeLimit * kNormalizeLimit || to.sqrMagnitude() < kNormalizeLimit * kNormalizeLimit) {
        return 0.0f;
    }
    // atan2 of cross and dot keeps small angles accurate where acos would not.
    const float cross = from.x * to.y - from.y * to.x;
    return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const Vector2 originalTarget = target;
    const Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = target + (change + temp) * decay;

    // Reached or passed the real target: stop on it (see Mathf::SmoothDamp).
    const Vector2 toTarget = originalTarget - current;
    if (toTarget.sqrMagnitude() > 0.0f && Dot(toTarget, output - originalTarget) >= 0.0f) {
        output = originalTarget;
        currentVelocity = Vector2::zero;
    }
    return output;
}
