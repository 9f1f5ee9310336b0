#include "support/TestMovie.h"

#include <cmath>
#include <vector>

#include "os/OsMovieWriter.h"

namespace {

// Red counts pictures in steps of 16 from 16 to 224, blue counts the rounds
// of 14 in steps of 48.
constexpr int kStep = 16;
constexpr int kRound = 14;
constexpr int kRoundStep = 48;

int Nearest(int level, int step) {
    const int n = static_cast<int>(std::lround(static_cast<double>(level) / step)) - 1;
    return n < 0 ? 0 : n;
}

}  // namespace

int PictureOfPixel(const std::uint8_t* rgb) {
    return Nearest(rgb[2], kRoundStep) * kRound + Nearest(rgb[0], kStep);
}

bool WriteTestMovie(const std::string& path, const TestMovie& movie) {
    OsMovieWriter::Settings settings;
    settings.width = movie.width;
    settings.height = movie.height;
    settings.picturesPerSecond = movie.picturesPerSecond;
    settings.withAudio = movie.withAudio;
    std::string error;
    auto writer = OsMovieWriter::Create(path, settings, error);
    if (!writer) return false;
    const int pictures = movie.seconds * movie.picturesPerSecond;
    const std::size_t samplesPerPicture = 44100 / static_cast<std::size_t>(movie.picturesPerSecond);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(movie.width) * movie.height * 3);
    std::vector<std::int16_t> tone(samplesPerPicture * 2);
    for (int i = 0; i < pictures; ++i) {
        for (std::size_t p = 0; p < rgb.size(); p += 3) {
            rgb[p] = static_cast<std::uint8_t>(kStep * (i % kRound + 1));
            rgb[p + 1] = 128;
            rgb[p + 2] = static_cast<std::uint8_t>(kRoundStep * (i / kRound + 1));
        }
        if (!writer->AddPicture(rgb.data())) return false;
        if (movie.withAudio) {
            for (std::size_t s = 0; s < samplesPerPicture; ++s) {
                const double t = static_cast<double>(i * samplesPerPicture + s) / 44100.0;
                const auto v = static_cast<std::int16_t>(std::lround(8000.0 * std::sin(6.283185307179586 * 440.0 * t)));
                tone[2 * s] = v;
                tone[2 * s + 1] = v;
            }
            if (!writer->AddAudio(tone.data(), samplesPerPicture)) return false;
        }
    }
    return writer->Finish();
}
