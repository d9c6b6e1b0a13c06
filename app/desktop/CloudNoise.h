#pragma once
// The sky's cloud pattern: a square of tiling fractal value noise, made by
// our own code at start (no image files) and looked up by the sky shader, so
// a cloudy sky costs one or two texture reads per pixel instead of many hashes.

#include <cstdint>
#include <vector>

/// `size`×`size` texels (a power of two from 4), row by row, 0..255; the pattern wraps at its
/// edges. The same seed gives the same pattern.
std::vector<uint8_t> BuildCloudNoise(int size, uint32_t seed);
