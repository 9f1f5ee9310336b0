#pragma once
// Writing pictures as Windows BMP files onto a stream: 24-bit for opaque
// pictures, 32-bit for pictures with alpha. 54-byte header (40-byte
// information header, no compression, 2834 pixels per metre), positive height
// so that the first row given is the bottom row of the picture.
//
// Pixels are 32-bit values held in memory as the bytes R, G, B, A (red in the
// low bits), width x height of them, in the order the rows are to appear.
#include <cstdint>

class Image;
class Stream;

inline constexpr std::uint32_t kBmpPixelsPerMetre = 2834;

// Bytes per row: 24-bit 3 x width rounded up to a multiple of 4, 32-bit 4 x width.
std::uint32_t BmpRowBytes(int bitsPerPixel, std::int32_t width);

// The header, then each pixel as B, G, R and each row padded with zero bytes
// to a multiple of 4. False (nothing written) for a width or height of 0 or
// less, no pixels, or a file too large for the format's 32-bit sizes; false
// also when the stream took fewer bytes than were written.
bool WriteBmp24(Stream& stream, std::int32_t width, std::int32_t height, const std::uint32_t* pixels);
// The header, then each pixel as B, G, R, A; rows need no padding.
bool WriteBmp32(Stream& stream, std::int32_t width, std::int32_t height, const std::uint32_t* pixels);
// The form the picture writers choose: 32-bit when the image's alpha mode is
// not 0 (opaque), else 24-bit. False for an image without pixels.
bool WriteImageBmp(Stream& stream, const Image& image);
