#pragma once
// The world's seedable random source. Same seed, same sequence, on every
// machine: the mapping from raw bits to ranges is our own, not the standard
// library's distributions (those differ between library versions).

#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(uint64_t seed = 5489u) : engine_(seed) {}

    /// Restarts the sequence from `seed`.
    void InitState(uint64_t seed) { engine_.seed(seed); }

    /// Whole number in [min, max): max is exclusive; returns min when max <= min.
    int Range(int min, int max);
    /// Number in [min, max]: both ends can come up; the ends may be given either way round.
    float Range(float min, float max);
    /// Number in [0, 1], both ends included.
    float value();

private:
    uint64_t Next() { return engine_(); }
    std::mt19937_64 engine_;
};
