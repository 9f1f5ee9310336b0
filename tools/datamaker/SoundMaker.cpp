#include "SoundMaker.h"

#include <algorithm>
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

// The maker's own noise: a fixed sequence, so that every run writes the same
// files.
class Noise {
public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>((state_ >> 33) & 0xFFFFFF) / 8388608.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x5eed5eedULL;
};

// A report or blast: a noise burst through a falling one-pole low pass,
// with a low thump under it, decaying over `seconds`.
SoundFile Burst(const std::string& name, double seconds, double cutoff, double thumpHz, double loudness) {
    SoundFile file{name, 1, {}};
    Noise noise;
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    double low = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double decay = std::exp(-5.0 * t / seconds);
        const double a = std::min(1.0, cutoff * (1.0 - 0.7 * t / seconds) / kRate * kTwoPi);
        low += a * (noise.Next() - low);
        const double thump = std::sin(kTwoPi * thumpHz * t) * std::exp(-9.0 * t / seconds);
        const double attack = std::min(1.0, t / 0.002);
        file.samples.push_back(Sample(loudness * attack * decay * (0.8 * low / std::sqrt(a) * 0.3 + 0.5 * thump)));
    }
    return file;
}

// A seamless loop of `seconds`: a hum of harmonics over filtered noise,
// with an optional pulse (engine firing) at pulseHz.
SoundFile Loop(const std::string& name, std::uint16_t channels, double seconds, double baseHz, double pulseHz,
               double noiseShare, double cutoff) {
    SoundFile file{name, channels, {}};
    Noise noise;
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    // Whole cycles of every frequency over the loop, so the end meets the start.
    const double cycles = std::round(baseHz * seconds);
    const double hz = cycles / seconds;
    const double pulse = pulseHz > 0.0 ? std::round(pulseHz * seconds) / seconds : 0.0;
    double low = 0.0;
    const double a = std::min(1.0, cutoff / kRate * kTwoPi);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hum = std::sin(kTwoPi * hz * t) + 0.5 * std::sin(kTwoPi * 2.0 * hz * t) +
                     0.25 * std::sin(kTwoPi * 3.0 * hz * t);
        if (pulse > 0.0) hum *= 0.6 + 0.4 * std::sin(kTwoPi * pulse * t);
        low += a * (noise.Next() - low);
        const double v = (1.0 - noiseShare) * hum * 0.3 + noiseShare * low / std::sqrt(a) * 0.25;
        const double gain = 0.5 * Envelope(t, seconds, 0.01);
        for (std::uint16_t c = 0; c < channels; ++c) file.samples.push_back(Sample(v * gain * (c == 0 ? 1.0 : 0.9)));
    }
    return file;
}

// Speech-like murmur: a voiced buzz gliding through vowel-like bands.
SoundFile Murmur(const std::string& name, double pitchHz, double seconds, unsigned seed) {
    SoundFile file{name, 1, {}};
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double syllable = std::sin(kTwoPi * (3.0 + seed % 3) * t + seed);
        const double hz = pitchHz * (1.0 + 0.15 * syllable);
        phase += kTwoPi * hz / kRate;
        const double formant = std::sin(phase * (2.0 + 0.5 * std::sin(kTwoPi * 2.0 * t + seed))) * 0.4;
        const double voiced = (std::sin(phase) + formant) * (0.5 + 0.5 * std::fabs(syllable));
        file.samples.push_back(Sample(0.35 * voiced * Envelope(t, seconds, 0.03)));
    }
    return file;
}

// A voice crying out: a buzz whose pitch rises from startHz to peakHz over
// the first third and falls back below where it began, breathy with noise,
// with a tremble of trembleHz.
SoundFile Cry(const std::string& name, double startHz, double peakHz, double seconds, double breath,
              double trembleHz) {
    SoundFile file{name, 1, {}};
    Noise noise;
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    double phase = 0.0;
    double low = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / seconds;
        const double glide = x < 0.33 ? x / 0.33 : 1.0 - 1.3 * (x - 0.33) / 0.67;
        const double hz = (startHz + (peakHz - startHz) * glide) * (1.0 + 0.03 * std::sin(kTwoPi * trembleHz * t));
        phase += kTwoPi * hz / kRate;
        const double voiced = std::sin(phase) + 0.45 * std::sin(2.0 * phase) + 0.2 * std::sin(3.0 * phase);
        low += 0.2 * (noise.Next() - low);
        const double v = (1.0 - breath) * voiced * 0.35 + breath * low * 1.2;
        file.samples.push_back(Sample(0.6 * v * Envelope(t, seconds, 0.04)));
    }
    return file;
}

// Metal on metal: a click at each of the times (seconds), a sharp noise
// tick ringing at its pitch for a few milliseconds, the whole `seconds`
// long. A reload is a few such clicks (magazine out and in, the bolt).
SoundFile Clicks(const std::string& name, double seconds, const std::vector<double>& at,
                 const std::vector<double>& pitchHz, double loudness) {
    SoundFile file{name, 1, {}};
    Noise noise;
    const std::size_t frames = static_cast<std::size_t>(seconds * kRate);
    file.samples.reserve(frames);
    double low = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        double v = 0.0;
        for (std::size_t k = 0; k < at.size(); ++k) {
            const double since = t - at[k];
            if (since < 0.0 || since > 0.06) continue;
            const double hz = pitchHz[k % pitchHz.size()];
            const double tick = n * std::exp(-since / 0.0015);
            const double ring = std::sin(kTwoPi * hz * since) * std::exp(-since / 0.012);
            v += 0.6 * tick + 0.5 * ring;
        }
        // A little handling noise under the clicks.
        low += 0.05 * (n - low);
        v += 0.2 * low;
        file.samples.push_back(Sample(loudness * v * Envelope(t, seconds, 0.005)));
    }
    return file;
}

}  // namespace

std::vector<SoundFile> BattleSounds() {
    std::vector<SoundFile> sounds;
    sounds.push_back(Chord("music end of battle", {196.0, 246.94, 293.66, 392.0}, 3.0));
    sounds.push_back(Loop("background day combat", 2, 4.0, 55.0, 0.0, 0.85, 300.0));
    sounds.push_back(Loop("background night combat", 2, 4.0, 41.0, 0.0, 0.9, 180.0));
    // "explosion a" to "explosion o": each a little longer, darker and deeper.
    for (int k = 0; k < 15; ++k) {
        const std::string name = std::string("explosion ") + static_cast<char>('a' + k);
        sounds.push_back(Burst(name, 0.6 + 0.12 * k, 2400.0 - 120.0 * k, 70.0 - 3.0 * k, 0.9));
    }
    sounds.push_back(Burst("gun rifle", 0.35, 6000.0, 160.0, 0.8));
    sounds.push_back(Burst("gun 7 m240b", 0.3, 5000.0, 130.0, 0.85));
    // The reloads: a magazine changed in two clicks, and a longer one that
    // also works the bolt back and forward.
    sounds.push_back(Clicks("small arms reload short", 0.55, {0.03, 0.34}, {2400.0, 1900.0}, 0.45));
    sounds.push_back(Clicks("small arms reload long", 1.3, {0.03, 0.42, 0.86, 1.04}, {2300.0, 1800.0, 1500.0, 2700.0}, 0.5));
    const char* words[5] = {"afghan", "american", "arabic", "british", "russian"};
    for (unsigned k = 0; k < 5; ++k) {
        sounds.push_back(Murmur(std::string(words[k]) + " chatter", 110.0 + 12.0 * k, 1.2, k));
    }
    // The wounded and the routing: a scream for everyone, and in each of the
    // five voices a cry of pain and a frightened shout.
    sounds.push_back(Cry("scream", 420.0, 780.0, 1.1, 0.35, 9.0));
    for (unsigned k = 0; k < 5; ++k) {
        const double voice = 110.0 + 12.0 * k;
        sounds.push_back(Cry(std::string(words[k]) + " casualty", voice * 1.6, voice * 2.4, 0.9, 0.25, 6.0));
        sounds.push_back(Cry(std::string(words[k]) + " panic", voice * 2.2, voice * 3.0, 0.6, 0.15, 11.0));
    }
    sounds.push_back(Loop("vehicle loop engine idle", 1, 2.0, 32.0, 8.0, 0.3, 400.0));
    sounds.push_back(Loop("vehicle loop move stryker", 1, 2.0, 48.0, 14.0, 0.45, 900.0));
    sounds.push_back(Loop("flames", 1, 3.0, 20.0, 0.0, 0.95, 1500.0));
    // Footsteps and the body on the ground: a short soft scuff on soft
    // ground, a duller knock on solid ground, a bright tap on pavement.
    const char* grounds[3] = {"soft", "solid", "pavement"};
    for (int k = 0; k < 3; ++k) {
        const std::string ground = grounds[k];
        sounds.push_back(Burst("walk on " + ground, 0.09, 900.0 + 1400.0 * k, 90.0 + 30.0 * k, 0.25));
        sounds.push_back(Burst("crawl on " + ground, 0.3, 600.0 + 700.0 * k, 60.0 + 20.0 * k, 0.18));
    }
    return sounds;
}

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
    std::vector<SoundFile> sounds = StartSounds();
    for (SoundFile& sound : BattleSounds()) sounds.push_back(std::move(sound));
    for (const SoundFile& sound : sounds) {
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
