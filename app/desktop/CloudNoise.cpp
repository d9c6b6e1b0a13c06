/*
 * Builds the tile by adding up to five layers of smoothed lattice noise, each twice as fine and
 * half as strong as the one before. The lattice values come from a hash of position and seed, so
 * no state is kept between calls.
 */
#include "app/desktop/CloudNoise.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

/// Smooth value noise on a lattice of `cells` per side that wraps, at (u, v) in lattice units.
float Value(float u, float v, int cells, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        // The second remainder brings negative positions into range: with 4 cells, -1 becomes 3
        // and 4 becomes 0. This is what makes opposite edges meet.
        const auto wx = static_cast<uint32_t>(((x % cells) + cells) % cells);
        const auto wy = static_cast<uint32_t>(((y % cells) + cells) % cells);
        return static_cast<float>(Hash(wx, wy, seed) & 0xFFFF) / 65535.0f;
    };
    // Eases the blend so its slope is zero at lattice points, which hides the grid; 0.25 becomes
    // about 0.16.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

}  // namespace

std::vector<uint8_t> BuildCloudNoise(int size, uint32_t seed) {
    size = std::max(4, size);
    std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size));
    constexpr int kOctaves = 5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0, weight = 0, amp = 1;
            int cells = 4;
            // A layer finer than the texels is left out: size 16 uses 4, 8 and 16 cells.
            for (int o = 0; o < kOctaves && cells <= size; ++o, cells *= 2, amp *= 0.5f) {
                const float scale = static_cast<float>(cells) / static_cast<float>(size);
                sum += amp * Value(static_cast<float>(x) * scale, static_cast<float>(y) * scale, cells,
                                   seed + static_cast<uint32_t>(o));
                // Dividing by the weight really used, 1.75 for those three layers, keeps the
                // result within 0..1 at small sizes.
                weight += amp;
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(std::clamp(sum / weight, 0.0f, 1.0f) * 255.0f));
        }
    return out;
}
