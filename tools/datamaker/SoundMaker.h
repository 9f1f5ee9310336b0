#pragma once
// The sounds of the data set, synthesized here: those that play before any
// battle exists (the menu music and the chat signal) and the battle's (the
// end-of-battle music, the day and night background loops, the explosion
// cues, a rifle and a machine gun, the two reloads, the chatter of the five voices, the
// wounded's scream and cries and the routing's shouts, and the engine and
// fire loops of vehicles). A cue without a file stays silent. Every file is a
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
// The battle's sounds, in a fixed order.
std::vector<SoundFile> BattleSounds();

// Writes every sound as data/sounds/<name>.wav. False with a message
// on stderr when a file cannot be written.
bool MakeSounds(const std::filesystem::path& data);

}  // namespace datamaker
