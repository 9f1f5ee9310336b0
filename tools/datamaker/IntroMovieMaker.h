#pragma once
// The intro movie, "intro.wmv": the main menu's title gliding over a
// gradient with a swelling chord, drawn and synthesized here and written
// with the program's movie writer (os/OsMovieWriter.h).
#include <filesystem>

namespace datamaker {

// Length and picture of the intro.
constexpr int kIntroSeconds = 6;
constexpr int kIntroWidth = 640;
constexpr int kIntroHeight = 480;
constexpr int kIntroPicturesPerSecond = 25;

// Writes data/movies/intro.wmv; false with a message on stderr.
bool MakeIntroMovie(const std::filesystem::path& data);

}  // namespace datamaker
