#pragma once
// Scalar helpers for gameplay code. Everything is float; angles are degrees
// unless a name says radians. Time steps are always passed in, never read
// from a global clock, so every helper is deterministic and testable.

#include <limits>

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// Gap between 1 and the next float; the smallest tolerance worth using near 1.
    static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// a..b by t, with t clamped to 0..1.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    /// a..b by t, extrapolating outside 0..1.
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Lerp between two angles in degrees along the shorter way round (t clamped).
    static float LerpAngle(float a, float b, float t);

    /// Steps current towards target by at most maxDelta, landing exactly on target.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) {
            return target;
        }
        return current + Sign(target - current) * maxDelta;
    }
    /// MoveTowards for angles in degrees, taking the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);

    /// Wraps t into [0, length), also for negative t.
    static float Repeat(float t, float length);
    /// Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length);
    /// True when a and b differ by no more than float rounding would explain.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }
    /// Hermite ease from..to by t (t clamped), flat at both ends.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    /// Critically damped follow of target. smoothTime (seconds) is roughly the time
    /// to reach it; maxSpeed (units/second) caps the speed; deltaTime in seconds.
    /// currentVelocity (units/second) carries state between calls. Never overshoots.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    /// SmoothDamp without a speed cap.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }

    /// Nearest whole number; exact halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f);
    /// Round, as an int.
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    static float Floor(float f);
    static float Ceil(float f);
    static int FloorToInt(float f) { return static_cast<int>(Floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(Ceil(f)); }

    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    /// Natural logarithm.
    static float Log(float f);
    static float Log10(float f);

    /// Trigonometry works in radians, like the C library.
    static float Sin(float radians);
    static float Cos(float radians);
    static float Tan(float radians);
    /// Inverse trigonometry returns radians.
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
};
