#include "platform/Random.h"

namespace {
std::uint32_t gRandomState = 1;
}

int RandomDraw() {
    gRandomState = gRandomState * 1103515245u + 12345u;
    return static_cast<int>((gRandomState >> 16) & 0x7FFFu);
}

void SeedRandom(std::uint32_t seed) { gRandomState = seed; }

std::uint32_t RandomState() { return gRandomState; }

void SkipRandomDraws(std::uint64_t count) {
    // n steps of s -> a s + c are one step s -> A s + C; the pair for 2n
    // steps is the pair for n composed with itself (arithmetic mod 2^32).
    std::uint32_t a = 1103515245u;
    std::uint32_t c = 12345u;
    std::uint32_t state = gRandomState;
    while (count != 0) {
        if ((count & 1u) != 0) state = state * a + c;
        c = c * a + c;
        a = a * a;
        count >>= 1;
    }
    gRandomState = state;
}

float RandomUniform() {
    const int first = RandomDraw();
    const int second = RandomDraw();
    const std::int32_t combined = first * 32768 + second;
    return static_cast<float>(combined) / 1073741952.0f;
}

void ResetRandom() { gRandomState = 1; }
