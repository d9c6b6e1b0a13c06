#include "engine/math/Mathf.h"

#include <cmath>

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // Rounding can land a hair outside the range (a tiny negative t gives
    // exactly length); fold it back so callers can index with the result.
    if (r < 0.0f) {
        r += length;
    }
    if (r >= length) {
        r = std::nextafter(length, 0.0f);
    }
    return r;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // A paused frame must not move anything or poison the velocity.
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap stand-in for exp(-x), accurate over the step sizes games use.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Reached or passed the real target this step: stop on it instead of
    // springing back. Landing exactly on it counts, or the velocity left over
    // would carry us past on the next frame.
    if (current != originalTarget && (originalTarget - current) * (output - originalTarget) >= 0.0f) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::Round(float f) {
    // Written out rather than std::nearbyint so the result never depends on
    // the FPU rounding mode someone else left behind.
    const float lower = std::floor(f);
    const float fraction = f - lower;
    if (fraction > 0.5f) {
        return lower + 1.0f;
    }
    if (fraction < 0.5f) {
        return lower;
    }
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Exp(float power) { return std::exp(power); }
float Mathf::Log(float f) { return std::log(f); }
float Mathf::Log10(float f) { return std::log10(f); }
float Mathf::Sin(float radians) { return std::sin(radians); }
float Mathf::Cos(float radians) { return std::cos(radians); }
float Mathf::Tan(float radians) { return std::tan(radians); }
float Mathf::Asin(float f) { return std::asin(f); }
float Mathf::Acos(float f) { return std::acos(f); }
float Mathf::Atan(float f) { return std::atan(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }
