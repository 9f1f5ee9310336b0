#pragma once
// Plays one movie from the data folder in the program window: the intro,
// which the application creates at start-up, polls once a frame through
// IsFinished and deletes when that answers true.
//
// The movie is found in the resource index as a loose file (a member of an
// archive cannot be played). Its pictures are decoded on the program thread
// at each poll, paced by the program clock, and each new one is drawn
// centred in the window and swapped; its sound track, decoded whole at the
// start, plays through the sound device (silently without one, or with sound
// switched off). While a player that counts as a movie runs, the
// Environment's movie count is raised, so that the frame loop draws no frame
// of its own over the movie.
//
// Every failure (the movie missing, unreadable, damaged, cut short, a decode
// error midway) leaves the player not running: IsFinished then answers true
// and start-up goes on. No message is shown.
#include <cstdint>
#include <memory>
#include <string_view>

#include "os/OsMovieScreen.h"
#include "os/OsSound.h"

class Environment;
class OsMovie;

class VideoPlayer {
public:
    // The movie ends this long before the stop position the file gives.
    static constexpr std::uint32_t kEndMarginMs = 100;

    // Opens movieName and starts it at once; the clock starts now.
    VideoPlayer(std::string_view movieName, bool countsAsMovie);
    // Stops the sound and, when it counted, lowers the movie count.
    virtual ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // The poll: decodes up to the present and shows a new picture when one
    // is due. True when a skip was requested, the player is not running (it
    // never started, or failed), the last picture's time is over, or the
    // clock is within kEndMarginMs of the stop position.
    bool IsFinished();
    // Whether the movie started and has not failed.
    bool Running() const { return running_; }

    // Where a w x h movie stands in a screen of the given size, in window
    // pixels from the top left: centred, with the top one pixel above the
    // exact centre; a movie larger than the screen starts at the left edge
    // and ends at the bottom edge. Halvings round toward zero.
    static OsScreenRect DestinationRect(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t w,
                                        std::int32_t h);

    // The sound device's buffer with the movie's sound (kNoSoundBuffer when
    // it plays silently).
    OsSoundBufferId SoundBuffer() const { return soundBuffer_; }
    const OsScreenRect& Destination() const { return destination_; }

    // Set by the application to end the movie at the next poll.
    bool skipRequested = false;

protected:
    // A new picture (width x height x 3 bytes of RGB, rows from the top):
    // drawn into the program window at Destination() and swapped.
    virtual void ShowPicture(const std::uint8_t* rgb, int width, int height);

private:
    void StartSound();

    Environment* environment_ = nullptr;  // the one whose movie count was raised
    std::unique_ptr<OsMovie> movie_;
    OsMovieScreen screen_;
    OsScreenRect destination_;
    OsSoundDevice* soundDevice_ = nullptr;
    OsSoundBufferId soundBuffer_ = kNoSoundBuffer;
    std::uint32_t startMs_ = 0;
    std::uint32_t stopMs_ = 0;
    bool countsAsMovie_ = false;
    bool counted_ = false;
    bool running_ = false;
};
