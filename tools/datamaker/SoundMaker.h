#pragma once
// The sounds of the data set that play before any battle exists: the menu
// music and the chat signal, synthesized here as short tones. Every file is a
// WAV of 16-bit PCM at 44,100 Hz with the data chunk last, as the program
// reads them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datamaker {

struct SoundFile {
    std::string name;  // resource name without ".wav"
    std::uint16_t channels;
    std::vector<std::int16_t> samples;  // interleaved for two channels
};

// The start-up sounds, in a fixed order.
std::vector<SoundFile> StartSounds();

// Writes every start-up sound as data/sounds/<name>.wav. False with a message
// on stderr when a file cannot be written.
bool MakeSounds(const std::filesystem::path& data);

}  // namespace datamaker
