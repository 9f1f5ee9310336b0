#pragma once
// Short movies made with the program's movie writer for the player's tests.
// Picture i is one flat colour whose red and blue levels tell which picture
// it is, so that a test can see which picture was shown when. The levels lie
// far enough apart that the lossy coder never blurs one into the next.
#include <cstdint>
#include <string>

struct TestMovie {
    int width = 160;
    int height = 120;
    int picturesPerSecond = 25;
    int seconds = 2;
    bool withAudio = true;
};

// The picture a pixel of a decoded picture (3 bytes of RGB) belongs to.
int PictureOfPixel(const std::uint8_t* rgb);

// Writes the movie to path (the program's form); false when the writer failed.
bool WriteTestMovie(const std::string& path, const TestMovie& movie);
