#pragma once
// Unpredictable bytes from the operating system, for secrets such as
// password salts. Never use the game's random generator for those: its draws
// are shared with the other machine and repeat for a seed.
#include <cstddef>

// Fills count bytes; false when the system could not supply them (the bytes
// must then not be used).
bool OsFillEntropy(void* bytes, std::size_t count);
