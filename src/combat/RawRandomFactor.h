#pragma once
// The raw random forms the burning and rubble effects draw with, straight
// from the program's generator (platform/Random.h), one draw at a time: a
// factor from one 15-bit value and a parity draw, and a fraction from two
// draws as one 30-bit value. The shared RandomFactor (platform/
// RandomHelpers.h) draws two uniform values instead.

// 1 + spread x (draw / 32767), then a second draw: its reciprocal when that
// draw is even, the value itself when it is odd (two draws, always).
float RawRandomFactor(float spread);

// (first draw x 32768 + second draw) / 2^30: 0 up to, never reaching, 1.
float RawFraction();
