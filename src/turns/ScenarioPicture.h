#pragma once
// The pictures of the scenario records (the header's picture, the briefing's
// six): a u32 byte size, then a BMP file of that many bytes.
#include <memory>

#include "gfx/Image.h"

class Stream;

// Writes a picture as its u32 byte size and a BMP file (24-bit when opaque,
// 32-bit otherwise); null writes a size of 0.
void WriteScenarioPicture(Stream& stream, const Image* picture);
// Reads what WriteScenarioPicture wrote: false when the size is above the
// bytes left. A size of 0 leaves picture null; otherwise the picture is
// decoded from its own block of that size (a damaged one becomes the
// placeholder) and the stream moves past the block.
bool ReadScenarioPicture(Stream& stream, std::unique_ptr<Image>& picture);
