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

float RandomUniform() {
    const int first = RandomDraw();
    const int second = RandomDraw();
    const std::int32_t combined = first * 32768 + second;
    return static_cast<float>(combined) / 1073741952.0f;
}

void ResetRandom() { gRandomState = 1; }
