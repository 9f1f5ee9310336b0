#pragma once
// Seeds for tests that script the program's generator: the first seed whose
// first uniform draws fall in ranges, and how many draws a call took.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/Random.h"

// The first seed from 1 whose first RandomUniform() lies in [lo, hi); the
// generator is left seeded with it and drawn once.
inline std::uint32_t SeedWithFirstDraw(float lo, float hi) {
    for (std::uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        const float u = RandomUniform();
        if (u >= lo && u < hi) return seed;
    }
}

// The first seed from 1 whose first uniform values lie in the ranges ([lo,
// hi) pairs, in draw order); the generator is seeded with it again.
inline std::uint32_t SeedWithUniforms(std::initializer_list<std::pair<float, float>> ranges) {
    for (std::uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        bool fits = true;
        for (const auto& [lo, hi] : ranges) {
            const float u = RandomUniform();
            if (!(u >= lo && u < hi)) fits = false;
        }
        if (fits) {
            SeedRandom(seed);
            return seed;
        }
    }
}

// The draws of the generator that lead from the seed to its present state
// (-1 for none up to 100,000); the state is kept.
inline int DrawsSince(std::uint32_t seed) {
    const std::uint32_t now = RandomState();
    SeedRandom(seed);
    int draws = 0;
    while (RandomState() != now && draws <= 100000) {
        RandomDraw();
        ++draws;
    }
    SeedRandom(now);
    return draws <= 100000 ? draws : -1;
}
