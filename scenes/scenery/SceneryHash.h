#pragma once
// Stateless hashing for scenery: each choice is a function of the environment's
// seed and where it is made, so a placement does not depend on the order it
// runs in and never touches the game's shared random source.

#include <cmath>
#include <cstdint>

namespace scenery {

/// splitmix64's finaliser.
constexpr uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t Hash(uint64_t seed, int64_t a, int64_t b = 0, int64_t c = 0) {
    uint64_t h = Mix(seed + 0x9E3779B97F4A7C15ull);
    h = Mix(h ^ uint64_t(a) * 0xD6E8FEB86659FD93ull);
    h = Mix(h ^ uint64_t(b) * 0xA0761D6478BD642Full);
    return Mix(h ^ uint64_t(c) * 0xE7037ED1A0B428DBull);
}

/// 0..1 from bits `slot` (0..3) of a hash: four independent values per hash.
constexpr float Unit(uint64_t h, int slot) { return float((h >> (16 * slot)) & 0xFFFF) / 65536.0f; }

/// Smooth value noise, 0..1, one lattice step per unit of (x, z).
inline float ValueNoise(uint64_t seed, float x, float z) {
    const float fx = std::floor(x), fz = std::floor(z);
    const int64_t ix = int64_t(fx), iz = int64_t(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3 - 2 * tx);
    tz = tz * tz * (3 - 2 * tz);
    auto at = [&](int64_t dx, int64_t dz) { return Unit(Hash(seed, ix + dx, iz + dz, 7), 0); };
    const float a = at(0, 0), b = at(1, 0), c = at(0, 1), d = at(1, 1);
    return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

/// 0 below `lo`, 1 above `hi`, a smooth ramp between.
constexpr float Ramp(float lo, float hi, float v) {
    float t = (v - lo) / (hi - lo);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}

}  // namespace scenery
