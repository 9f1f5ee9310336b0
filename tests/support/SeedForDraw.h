#pragma once
// Seeds for tests that script the program's generator: the first seed whose
// first uniform draw falls in a range.
#include <cstdint>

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
