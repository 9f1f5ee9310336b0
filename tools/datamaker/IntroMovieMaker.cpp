#include "IntroMovieMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FrontEndPictures.h"
#include "os/OsFiles.h"
#include "os/OsMovieWriter.h"

namespace fs = std::filesystem;

namespace datamaker {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = 44100;

// How bright picture i is: up from black over the first 0.4 s and down to
// black over the last.
float Fade(int i) {
    const int ramp = kIntroPicturesPerSecond * 2 / 5;
    const int last = kIntroSeconds * kIntroPicturesPerSecond - 1;
    const int edge = std::min(i, last - i);
    return edge >= ramp ? 1.0f : static_cast<float>(edge) / static_cast<float>(ramp);
}

// Picture i: a gradient from night blue at the top to amber at the bottom,
// the title crossing it from left to right at mid height.
void DrawPicture(int i, const FrontEndPicture& title, std::vector<std::uint8_t>& rgb) {
    const float top[3] = {20.0f, 30.0f, 80.0f};
    const float bottom[3] = {210.0f, 130.0f, 40.0f};
    const float fade = Fade(i);
    for (int y = 0; y < kIntroHeight; ++y) {
        const float t = static_cast<float>(y) / (kIntroHeight - 1);
        std::uint8_t row[3];
        for (int c = 0; c < 3; ++c) row[c] = static_cast<std::uint8_t>((top[c] + (bottom[c] - top[c]) * t) * fade);
        for (int x = 0; x < kIntroWidth; ++x) std::copy(row, row + 3, &rgb[(static_cast<std::size_t>(y) * kIntroWidth + x) * 3]);
    }
    const int frames = kIntroSeconds * kIntroPicturesPerSecond;
    const int left = -title.width + (kIntroWidth + title.width) * i / frames;
    const int topRow = (kIntroHeight - title.height) / 2;
    for (int ty = 0; ty < title.height; ++ty) {
        // The title's rows run from the bottom up.
        const int y = topRow + (title.height - 1 - ty);
        for (int tx = 0; tx < title.width; ++tx) {
            const int x = left + tx;
            if (x < 0 || x >= kIntroWidth) continue;
            const std::uint32_t p = title.pixels[static_cast<std::size_t>(ty) * title.width + tx];
            const float a = static_cast<float>(p >> 24) / 255.0f;
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * kIntroWidth + x) * 3];
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>((p >> (8 * c)) & 255) * fade;
                out[c] = static_cast<std::uint8_t>(out[c] + (v - out[c]) * a);
            }
        }
    }
}

// A chord that swells and dies away, its notes spread left and right.
std::vector<std::int16_t> Chord() {
    const double notes[3] = {196.0, 246.94, 293.66};
    const int n = kIntroSeconds * kRate;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::sin(3.141592653589793 * t / kIntroSeconds);
        double left = 0.0, right = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double v = std::sin(kTwoPi * notes[k] * t);
            left += v * (1.0 - 0.3 * k);
            right += v * (0.4 + 0.3 * k);
        }
        samples[2 * i] = static_cast<std::int16_t>(std::lround(9000.0 * envelope * left / 1.8));
        samples[2 * i + 1] = static_cast<std::int16_t>(std::lround(9000.0 * envelope * right / 1.8));
    }
    return samples;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "datamaker: %s\n", what.c_str());
    return false;
}

}  // namespace

bool MakeIntroMovie(const fs::path& data) {
    const fs::path folder = data / "movies";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path file = folder / "intro.wmv";
    OsMovieWriter::Settings settings;
    settings.width = kIntroWidth;
    settings.height = kIntroHeight;
    settings.picturesPerSecond = kIntroPicturesPerSecond;
    std::string error;
    auto writer = OsMovieWriter::Create(OsToProgramPath(file.string()), settings, error);
    if (!writer) return Fail("cannot write " + file.string() + ": " + error);

    const FrontEndPicture title = TitlePicture();
    const std::vector<std::int16_t> sound = Chord();
    const std::size_t perPicture = static_cast<std::size_t>(kRate / kIntroPicturesPerSecond);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kIntroWidth) * kIntroHeight * 3);
    const int frames = kIntroSeconds * kIntroPicturesPerSecond;
    for (int i = 0; i < frames; ++i) {
        DrawPicture(i, title, rgb);
        if (!writer->AddPicture(rgb.data()) ||
            !writer->AddAudio(sound.data() + 2 * perPicture * i, perPicture)) {
            return Fail("cannot write " + file.string());
        }
    }
    if (!writer->Finish()) return Fail("cannot finish " + file.string());
    return true;
}

}  // namespace datamaker
