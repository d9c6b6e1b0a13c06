#include "engine/core/Random.h"

#include <utility>

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    const uint32_t bits = static_cast<uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    const float t = value();
    const float r = min + (max - min) * t;
    return r > max ? max : r;
}
