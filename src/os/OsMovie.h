#pragma once
// A movie file read with the host's media libraries, on the caller's thread:
// the sound track is decoded whole when the file is opened (movies here are
// short), the pictures one at a time as the caller's clock reaches them.
// Pictures come out as RGB, 3 bytes a pixel, rows from the top.
//
// The file is the program's own data, yet it may be damaged or cut short
// like any file on disk: every failure (no file, no video stream, no
// decoder, a picture size or sound length beyond the limits below, a decode
// error midway) is an answer, never a crash. Once a movie has failed it
// stays failed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OsMovie {
public:
    // Pictures larger than this on either side are refused.
    static constexpr int kMaxSide = 4096;
    // The decoded sound track is cut off here (16-bit stereo, 44,100 Hz:
    // a little over six minutes).
    static constexpr std::size_t kMaxAudioBytes = 64u << 20;
    static constexpr std::uint32_t kAudioRate = 44100;
    // A picture due this long after the one before ends the movie (as does
    // one due after the stop position): its time stamp is damaged.
    static constexpr std::uint32_t kMaxPictureGapMs = 5000;

    // Opens path (the program's form: Windows-1252, backslashes) and decodes
    // its sound track. Null with the reason in error when the file cannot be
    // played.
    static std::unique_ptr<OsMovie> Open(const std::string& path, std::string& error);
    ~OsMovie();
    OsMovie(const OsMovie&) = delete;
    OsMovie& operator=(const OsMovie&) = delete;

    int Width() const;
    int Height() const;
    // The movie's length in ms as the file states it; 0 when it states none.
    std::uint32_t StopMs() const;
    // The sound track as 16-bit stereo samples at 44,100 Hz, interleaved;
    // empty when the file has none (or it could not be decoded: the movie
    // then plays silently).
    const std::vector<std::int16_t>& Audio() const;

    enum class Step {
        kNoNewPicture,  // the picture shown stays
        kNewPicture,    // Picture() holds the one to show now
        kEnded,         // no picture follows (the last stays until EndMs())
        kFailed,        // a read or decode error: the movie cannot go on
    };
    // Decodes up to the picture that is due at ms after the start.
    Step Advance(std::uint32_t ms);
    // Width() x Height() x 3 bytes; black before the first picture.
    const std::uint8_t* Picture() const;
    // After kEnded: when the last picture's time is over, in ms.
    std::uint32_t EndMs() const;

private:
    struct State;
    explicit OsMovie(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
