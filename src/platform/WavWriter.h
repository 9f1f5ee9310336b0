#pragma once
// Writes WAV files in the form the sound engine reads: RIFF "WAVE" with a PCM
// format chunk (16-bit samples at 44,100 Hz) followed by the "data" chunk,
// which comes last.
#include <cstdint>
#include <string>
#include <vector>

// The bytes of a WAV file holding the samples (interleaved left, right for
// two channels). channels is 1 or 2.
std::string WavFileBytes(std::uint16_t channels, const std::vector<std::int16_t>& samples);
