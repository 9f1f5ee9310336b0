#pragma once
// Pixel-format preferences: which formats a GL window may use and which it
// prefers. Two choosers: the plain one for the first (single-buffered)
// context, and the attribute chooser for the double-buffered context after
// the intro, which also ranks multisampled formats.
#include <cstdint>
#include <vector>

// What a chooser reads for one pixel format.
struct PixelFormatValues {
    bool supportOpenGl = true;
    bool rgba = true;
    bool drawToWindow = true;
    bool doubleBuffer = false;
    bool genericAccelerated = false;  // plain chooser: generic acceleration flag
    enum Acceleration { kNoAcceleration, kGenericAcceleration, kFullAcceleration };
    Acceleration acceleration = kFullAcceleration;  // attribute chooser
    std::int32_t colorBits = 32;
    std::int32_t alphaShift = 24;
    std::int32_t redBits = 8;
    std::int32_t greenBits = 8;
    std::int32_t blueBits = 8;
    std::int32_t alphaBits = 8;
    std::int32_t depthBits = 24;
    std::int32_t stencilBits = 0;
    std::int32_t accumBits = 0;
    std::int32_t sampleBuffers = 0;
    std::int32_t samples = 0;
};

struct PixelFormatCandidate {
    std::int32_t format = 0;  // 1-based index into the formats examined
    std::int32_t score = 0;   // 0: rejected
    std::int32_t multisampleRank = 0;
    PixelFormatValues values;
};

// The plain chooser's score: 0 when the format is not a candidate (not RGBA,
// not for windows or GL, double buffering other than asked, under 32 colour
// bits, no depth, alpha not in the top byte); otherwise 1 + 2^19 for 8 bits
// in each channel + 2^18 for generic acceleration + depth x 4096 + (32 -
// accumulation bits) x 64 + (32 - stencil bits).
std::int32_t ScorePlainPixelFormat(const PixelFormatValues& format, bool doubleBuffered);

// Preference among sample counts: 4 > 8 > 16 > 32 > 64 > 128 > 256 > other
// counts > 2; a format without sample buffers ranks 0 when antialiasing is
// wanted and 10 (above all) when it is not.
std::int32_t MultisampleRank(const PixelFormatValues& format, bool antialias);

// The attribute chooser's score: 0 when the format is not a candidate (no GL,
// not RGBA, not for windows, single-buffered, under 32 colour bits, alpha not
// in the top byte, no acceleration, no depth); otherwise 1 + 2^24 for full
// acceleration + 2^23 for 8 bits in each channel + depth x 2^17 + the
// multisample rank x 4096 + (32 - accumulation bits) x 64 + (32 - stencil
// bits).
std::int32_t ScoreAttributePixelFormat(const PixelFormatValues& format, bool antialias);

// The candidates among formats (numbered from 1), highest score first; the
// order among equal scores is not fixed. The plain chooser never considers
// the last 24 formats a device reports, so 24 or fewer give no candidate.
std::vector<PixelFormatCandidate> RankPlainPixelFormats(const std::vector<PixelFormatValues>& formats,
                                                        bool doubleBuffered);
std::vector<PixelFormatCandidate> RankAttributePixelFormats(const std::vector<PixelFormatValues>& formats,
                                                            bool antialias);

// The formats the window system is asked for in turn after the intro: RGBA 8
// bits each, double-buffered, fully accelerated, the largest depth buffer
// offered, no stencil, one per sample count (none, 2 to 256), ranked by
// RankAttributePixelFormats.
std::vector<PixelFormatCandidate> WindowFormatRequests(bool antialias);
