#include "SoundMaker.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/WavWriter.h"

namespace datamaker {

namespace {

constexpr double kRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;

// Rises over the first and falls over the last `edge` seconds, so that a
// loop joins without a click.
double Envelope(double t, double length, double edge) {
    if (t < edge) return t / edge;
    if (t > length - edge) return (length - t) / edge;
    return 1.0;
}

std::int16_t Sample(double v) {
    const double scaled = std::round(v * 32767.0);
    if (scaled > 32767.0) return 32767;
    if (scaled < -32768.0) return -32768;
    return static_cast<std::int16_t>(scaled);
}

// A stereo chord: the notes spread between the two sides, with a slow swell.
SoundFile Chord(const char* name, const std::vector<double>& notes, double seconds) {
    SoundFile file{name, 2, {}};
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    file.samples.reserve(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double left = 0.0, right = 0.0;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const double pan = notes.size() > 1 ? static_cast<double>(n) / (notes.size() - 1) : 0.5;
            const double v = std::sin(kTwoPi * notes[n] * t) * (0.8 + 0.2 * std::sin(kTwoPi * 0.5 * t + n));
            left += v * (1.0 - 0.5 * pan);
            right += v * (0.5 + 0.5 * pan);
        }
        const double gain = 0.25 / static_cast<double>(notes.size()) * Envelope(t, seconds, 0.05);
        file.samples.push_back(Sample(left * gain));
        file.samples.push_back(Sample(right * gain));
    }
    return file;
}

// A short mono chirp sweeping from one pitch to another.
SoundFile Chirp(const char* name, double fromHz, double toHz, double seconds) {
    SoundFile file{name, 1, {}};
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = fromHz + (toHz - fromHz) * t / seconds;
        phase += kTwoPi * hz / kRate;
        const double square = std::sin(phase) + 0.3 * std::sin(3.0 * phase);
        file.samples.push_back(Sample(0.4 * square * Envelope(t, seconds, 0.01)));
    }
    return file;
}

}  // namespace

std::vector<SoundFile> StartSounds() {
    std::vector<SoundFile> sounds;
    sounds.push_back(Chord("music splash", {220.0, 277.18, 329.63}, 2.0));
    sounds.push_back(Chord("music intro", {146.83, 174.61, 220.0, 293.66}, 2.0));
    sounds.push_back(Chirp("chat squawk", 900.0, 1600.0, 0.15));
    return sounds;
}

bool MakeSounds(const std::filesystem::path& data) {
    const std::filesystem::path folder = data / "sounds";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const SoundFile& sound : StartSounds()) {
        const std::string bytes = WavFileBytes(sound.channels, sound.samples);
        const std::filesystem::path path = folder / (sound.name + ".wav");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out.good()) {
            std::fprintf(stderr, "datamaker: cannot write %s\n", path.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace datamaker
