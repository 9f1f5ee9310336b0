#pragma once
// Two helpers over the program's random generator (platform/Random.h).
#include <cstdint>

// A factor scattered evenly above and below 1 on a ratio scale: 1 + spread x u
// or its reciprocal, with equal chance (two uniform values, four draws). A
// spread of 0 or less gives exactly 1.0 and draws nothing.
float RandomFactor(float spread);

// A fresh 32-bit seed: two draws of the generator mixed with the low bits of
// the high-resolution counter. Used to seed the generator where the machines
// of a network game need not agree, and carried in events where they must.
std::uint32_t RandomSeedValue();

// An index below n (n at least 1) from one uniform value (two draws): the
// integer part of u x n.
std::int32_t RandomIndexBelow(std::int32_t n);
