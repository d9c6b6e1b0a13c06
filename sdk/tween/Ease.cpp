/*
 * Shapes progress with one formula per curve, after clamping the input so that times outside 0..1
 * give the end values.
 */
#include "sdk/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // The two halves meet at t = 0.5, where both give 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const float u = t - 1; return u * u * u + 1; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InSine: return 1 - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) * 0.5f;
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            const float u = t - 1;
            // Passes 1 before settling: t = 0.5 already gives about 1.088.
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
    }
    return t;
}
