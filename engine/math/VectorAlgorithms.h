#pragma once
// Algorithms Vector2 and Vector3 share, written once. Internal to the math
// library: use the members of Vector2 and Vector3.

#include <cmath>

#include "engine/math/Mathf.h"

namespace VectorAlgorithms {

/// Vectors shorter than this normalise to zero.
constexpr float kNormalizeLimit = 1e-5f;

template <class V>
V Normalized(V v) {
    const float length = v.magnitude();
    return length > kNormalizeLimit ? v / length : V::zero;
}

template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float distance = toTarget.magnitude();
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + toTarget / distance * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(V v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength > maxLength * maxLength) return v * (maxLength / std::sqrt(sqrLength));
    return v;
}

/// The spring of Mathf::SmoothDamp on the whole vector, so the speed cap
/// applies to the real speed and not to each axis separately.
template <class V>
V SmoothDamp(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const V originalTarget = target;
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;

    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;

    // Reached or passed the real target: stop on it (see Mathf::SmoothDamp).
    const V toTarget = originalTarget - current;
    if (toTarget.sqrMagnitude() > 0.0f && V::Dot(toTarget, output - originalTarget) >= 0.0f) {
        output = originalTarget;
        currentVelocity = V::zero;
    }
    return output;
}

}  // namespace VectorAlgorithms
