#pragma once
// The program's one random generator: a linear congruential generator whose
// draws are 15-bit values. Everything that must agree between the two machines
// of a network game, or between a computed turn and its replay, draws from it
// in a fixed order: never take two draws inside one expression, since the
// order in which C++ evaluates operands is not fixed.
#include <cstdint>

// One draw: 0 to 32767 (bits 16 to 30 of the state after the step).
int RandomDraw();
// Sets the state; the draws that follow repeat for the same seed.
void SeedRandom(std::uint32_t seed);
// The raw 32-bit state (saved with battles and used by tests).
std::uint32_t RandomState();
// Moves the state on as count draws would, in a few steps however large the
// count (what follows is what would follow those draws).
void SkipRandomDraws(std::uint64_t count);
// A uniform value in [0, 1) from two draws, first x 32768 + second, divided by
// 1073741952.0 (the single-precision value 2^30 + 128), so it never reaches 1.
float RandomUniform();
// Puts the generator back to its state at program load (seed 1); tests call it
// so that they do not depend on each other.
void ResetRandom();

// Aliases under which some subsystems name the same generator. They are the
// one generator above, never the C library's.
inline int rand15() { return RandomDraw(); }
inline int GameRand() { return RandomDraw(); }
inline void GameSrand(std::uint32_t seed) { SeedRandom(seed); }
inline float RandomFraction() { return RandomUniform(); }
// Restores a state taken with RandomState() (saving and restoring the
// generator around a seeded sequence).
inline void SetRandomState(std::uint32_t state) { SeedRandom(state); }
