#pragma once
// Writes a movie file with the host's media libraries: pictures given as RGB
// (3 bytes a pixel, rows from the top) at a fixed rate and an optional sound
// track of 16-bit stereo samples at 44,100 Hz, in the ASF container with the
// WMV2 picture and WMA v2 sound coders, the form the program's movie reader
// (os/OsMovie.h) plays. The data maker makes the intro with it; tests make
// their own short movies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class OsMovieWriter {
public:
    struct Settings {
        int width = 640;   // even, 16 to 4096
        int height = 480;  // even, 16 to 4096
        int picturesPerSecond = 25;
        bool withAudio = true;
        std::int64_t videoBitRate = 2000000;
        std::int64_t audioBitRate = 128000;
    };

    // Creates the file at path (the program's form). Null with the reason in
    // error when the settings or the file are refused.
    static std::unique_ptr<OsMovieWriter> Create(const std::string& path, const Settings& settings,
                                                 std::string& error);
    // Closes the file; a writer not finished leaves it incomplete.
    ~OsMovieWriter();
    OsMovieWriter(const OsMovieWriter&) = delete;
    OsMovieWriter& operator=(const OsMovieWriter&) = delete;

    // The next picture, width x height x 3 bytes.
    bool AddPicture(const std::uint8_t* rgb);
    // More of the sound track: frames pairs of left and right samples.
    bool AddAudio(const std::int16_t* samples, std::size_t frames);
    // Writes what the coders still hold and the file's index; false when
    // anything failed since Create.
    bool Finish();

private:
    struct State;
    explicit OsMovieWriter(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
