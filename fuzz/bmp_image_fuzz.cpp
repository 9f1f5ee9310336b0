// A BMP file from the input, decoded by the header check and the pixel
// conversion and as an Image: a refused file gives the placeholder, an
// accepted one a picture within the size limits whose every pixel is set.
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "gfx/BmpDecoder.h"
#include "gfx/Image.h"

namespace {

// Pictures up to this many pixels are decoded in full. A legal header may
// ask for up to 16 million pixels of which the file holds none (they read as
// opaque black); filling those for every such input would only slow the
// fuzzer, and what varies with the size is the header check, run for all.
constexpr std::int64_t kDecodeBudgetPixels = std::int64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 22)) return 0;
    BmpHeader header;
    const bool accepted = ParseBmpHeader(data, size, header);
    if (!accepted) {
        DecodedBmp decoded;
        FUZZ_CHECK(!DecodeBmp(data, size, decoded));
        const std::unique_ptr<Image> image = Image::FromBytes(data, size, Image::kNoRectangleTexture);
        FUZZ_CHECK(image && !image->IsLoaded() && image->Width() == 2 && image->Height() == 2);
        return 0;
    }
    FUZZ_CHECK(header.width > 0 && header.width <= kMaxBmpSide);
    FUZZ_CHECK(header.height > 0 && header.height <= kMaxBmpSide);
    const std::int64_t pixels = std::int64_t{header.width} * header.height;
    FUZZ_CHECK(pixels <= kMaxBmpPixels);
    FUZZ_CHECK(header.paletteCount >= 0 && header.paletteCount <= 256);
    FUZZ_CHECK(header.dataStart <= size);
    if (pixels > kDecodeBudgetPixels) return 0;

    // Every pixel is written: a picture made of two different fill values
    // before the conversion must come out the same both times.
    std::unique_ptr<std::uint32_t[]> first(new std::uint32_t[pixels]);
    std::unique_ptr<std::uint32_t[]> second(new std::uint32_t[pixels]);
    for (std::int64_t i = 0; i < pixels; ++i) {
        first[i] = 0x12345678u;
        second[i] = 0x87654321u;
    }
    const int mode = ConvertBmpPixels(header, data, size, first.get());
    FUZZ_CHECK(mode >= 0 && mode <= 2);
    FUZZ_CHECK(ConvertBmpPixels(header, data, size, second.get()) == mode);
    FUZZ_CHECK(std::memcmp(first.get(), second.get(), static_cast<std::size_t>(pixels) * 4) == 0);
    if (header.bitsPerPixel != 32) {
        // Only 32-bit files carry alpha: every other pixel is opaque.
        FUZZ_CHECK(mode == 0);
        for (std::int64_t i = 0; i < pixels; ++i) FUZZ_CHECK((first[i] >> 24) == 0xFF);
    }

    const std::unique_ptr<Image> image = Image::FromBytes(data, size, Image::kNoRectangleTexture);
    FUZZ_CHECK(image && image->IsLoaded());
    FUZZ_CHECK(image->Width() == header.width && image->Height() == header.height);
    FUZZ_CHECK(image->AlphaMode() == mode);
    FUZZ_CHECK(std::memcmp(image->Pixels(), first.get(), static_cast<std::size_t>(pixels) * 4) == 0);
    return 0;
}
