#include "gfx/BmpWriter.h"

#include <vector>

#include "gfx/Image.h"
#include "platform/ByteOrder.h"
#include "platform/Stream.h"

namespace {

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

bool WriteBmp(Stream& stream, std::int32_t width, std::int32_t height, const std::uint32_t* pixels, int bits) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return false;
    const std::uint64_t rowBytes = bits == 24 ? (3ull * width + 3) / 4 * 4 : 4ull * width;
    const std::uint64_t imageSize = rowBytes * static_cast<std::uint64_t>(height);
    if (54 + imageSize > 0xFFFFFFFFull) return false;

    std::uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    StoreLittleU32(header + 2, static_cast<std::uint32_t>(54 + imageSize));
    StoreLittleU32(header + 10, 54);
    StoreLittleU32(header + 14, 40);
    StoreLittleU32(header + 18, static_cast<std::uint32_t>(width));
    StoreLittleU32(header + 22, static_cast<std::uint32_t>(height));
    Put16(header + 26, 1);
    Put16(header + 28, static_cast<std::uint16_t>(bits));
    StoreLittleU32(header + 34, static_cast<std::uint32_t>(imageSize));
    StoreLittleU32(header + 38, kBmpPixelsPerMetre);
    StoreLittleU32(header + 42, kBmpPixelsPerMetre);
    bool complete = stream.Write(header, sizeof header) == sizeof header;

    // One row at a time; the padding bytes stay zero.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes), 0);
    const std::uint32_t* pixel = pixels;
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* out = row.data();
        for (std::int32_t x = 0; x < width; ++x, ++pixel) {
            const std::uint32_t p = *pixel;
            *out++ = static_cast<std::uint8_t>(p >> 16);  // B
            *out++ = static_cast<std::uint8_t>(p >> 8);   // G
            *out++ = static_cast<std::uint8_t>(p);        // R
            if (bits == 32) *out++ = static_cast<std::uint8_t>(p >> 24);  // A
        }
        complete = stream.Write(row.data(), static_cast<std::uint32_t>(rowBytes)) == rowBytes && complete;
    }
    return complete;
}

}  // namespace

std::uint32_t BmpRowBytes(int bitsPerPixel, std::int32_t width) {
    if (width <= 0) return 0;
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    return static_cast<std::uint32_t>(bitsPerPixel == 32 ? 4 * w : (3 * w + 3) / 4 * 4);
}

bool WriteBmp24(Stream& stream, std::int32_t width, std::int32_t height, const std::uint32_t* pixels) {
    return WriteBmp(stream, width, height, pixels, 24);
}

bool WriteBmp32(Stream& stream, std::int32_t width, std::int32_t height, const std::uint32_t* pixels) {
    return WriteBmp(stream, width, height, pixels, 32);
}

bool WriteImageBmp(Stream& stream, const Image& image) {
    if (image.AlphaMode() != Image::kOpaque) {
        return WriteBmp32(stream, image.Width(), image.Height(), image.Pixels());
    }
    return WriteBmp24(stream, image.Width(), image.Height(), image.Pixels());
}
