/*
 * Stores keys sorted by time and reads values between them by blending the two keys around the
 * asked time. The constructor sorts and AddKey inserts in place, because the binary search in
 * Evaluate relies on that order. The static builders only choose keys and tangents and then go
 * through the constructor.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order: the first ends the segment before,
    // the last starts the one after, which makes a step.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float t) const {
    // NaN would fail both end checks and leave the search below with no key, so any non-finite
    // time reads the first value.
    if (keys_.empty() || !std::isfinite(t)) return keys_.empty() ? 0.0f : keys_.front().value;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The end checks leave t strictly inside the keys, so hi is neither the first key nor the end
    // and hi - 1 exists.
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per second, so span scales them to the segment. Flat keys (0 s, 0) and (2 s,
    // 10) at t = 0.5 give s = 0.25, h01 = 0.15625 and a value of 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
