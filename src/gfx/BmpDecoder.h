#pragma once
// Decoding of Windows BMP files with the 40-byte information header:
// uncompressed 1-, 4-, 8-, 16- (5-5-5), 24- and 32-bit pixels, RLE8 and RLE4,
// bottom-up rows. The result is the program's 32-bit pixel layout: rows from
// the bottom of the picture up, red in bits 0-7, green 8-15, blue 16-23 and
// alpha 24-31.
//
// BMPs arrive inside scenarios, saved battles, turn files and network game
// offers, so the decoder takes nothing in a file on trust:
// - a width or height of 0 or less, or above kMaxBmpSide, or more pixels
//   than kMaxBmpPixels, refuses the file;
// - a pixel-data offset beyond the end of the file (or, for palette images,
//   inside the 54-byte header) refuses it;
// - every pixel written lies inside width x height: runs, deltas and line
//   ends of the run-length forms stop at the end of the picture;
// - palette indices beyond the entries the file holds give colour 0 (black
//   when it holds none);
// - pixels whose data the file does not hold are opaque black.
#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr std::int32_t kMaxBmpSide = 8192;
inline constexpr std::int64_t kMaxBmpPixels = 16 * 1024 * 1024;
inline constexpr std::uint32_t kBmpHeaderBytes = 54;

// What the header check takes from the file.
struct BmpHeader {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;  // 0 none, 1 RLE8, 2 RLE4
    std::uint32_t pixelDataOffset = 0;
    std::uint32_t dataStart = 0;    // where the pixel data begins in the file
    std::uint32_t rowBytes = 0;     // uncompressed: bytes of pixels in a row
    std::uint32_t rowPadding = 0;   // uncompressed: bytes up to a multiple of 4
    std::uint64_t dataSize = 0;     // uncompressed: padded row x height; RLE: stored size
    int paletteCount = 0;           // entries read, at most 256
    // Palette entries as opaque pixels; entries beyond paletteCount repeat
    // entry 0 (black when there is none).
    std::uint32_t palette[256] = {};
};

// Checks the signature, planes, depth, compression, size limits and offsets
// and reads the palette. False refuses the file.
bool ParseBmpHeader(const std::uint8_t* file, std::size_t size, BmpHeader& header);

// Fills width x height pixels from the file's pixel data. pixels must hold
// header.width x header.height values. Answers the alpha mode: 0 opaque, 1 alpha-tested
// (32-bit files whose alphas are all 0 or 255 with at least one 0), 2 blended.
int ConvertBmpPixels(const BmpHeader& header, const std::uint8_t* file, std::size_t size, std::uint32_t* pixels);

// A decoded picture.
struct DecodedBmp {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int alphaMode = 0;
    std::unique_ptr<std::uint32_t[]> pixels;  // width x height
};

// ParseBmpHeader and ConvertBmpPixels together. False (out untouched) when the
// header is refused or the pixels cannot be allocated.
bool DecodeBmp(const std::uint8_t* file, std::size_t size, DecodedBmp& out);
