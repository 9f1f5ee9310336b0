#pragma once
// The program's in-memory picture: 32-bit pixels decoded from a BMP file with
// an alpha mode that tells drawing code whether to alpha-test or blend it.
//
// Pixels run row by row from the bottom of the picture up; each pixel holds
// red in bits 0-7, green 8-15, blue 16-23 and alpha 24-31 (the bytes R, G, B,
// A in memory, which GL takes as GL_RGBA with GL_UNSIGNED_INT_8_8_8_8_REV).
//
// A missing or unreadable BMP gives the placeholder: 2 x 2 opaque black
// pixels, alpha mode 0, not loaded. Callers test IsLoaded() or simply draw it.
#include <cstddef>
#include <cstdint>
#include <memory>

class MemoryStream;
class Stream;

class Image {
public:
    // Alpha modes, shared with textures, materials and meshes.
    static constexpr int kOpaque = 0;
    static constexpr int kAlphaTested = 1;  // alphas only 0 or 255
    static constexpr int kBlended = 2;

    // Rectangle-texture modes: none; upload and free the pixels; upload and
    // keep them.
    static constexpr int kNoRectangleTexture = 0;
    static constexpr int kRectangleTextureOnly = 1;
    static constexpr int kRectangleTextureAndPixels = 2;

    // The placeholder.
    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // byteCount bytes of the stream from its position (the whole stream from
    // its start for 0), decoded. Never null: a bad file gives the placeholder.
    static std::unique_ptr<Image> FromStream(Stream& stream, std::uint32_t byteCount, int rectangleMode);
    // A BMP file held in memory, decoded.
    static std::unique_ptr<Image> FromBytes(const std::uint8_t* bytes, std::size_t size, int rectangleMode);

    // Decodes the BMP held in the stream (null gives the placeholder), which
    // is deleted afterwards. True when the file was decoded.
    bool Decode(std::unique_ptr<MemoryStream> stream, int rectangleMode);
    // The same from bytes in memory.
    bool DecodeBytes(const std::uint8_t* bytes, std::size_t size, int rectangleMode);
    // 2 x 2 opaque black, alpha mode 0, not loaded.
    void MakePlaceholder();

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    int AlphaMode() const { return alphaMode_; }
    bool IsLoaded() const { return loaded_; }
    // Width x height pixels, bottom row first; null once the pixels were
    // handed to a rectangle texture and freed.
    const std::uint32_t* Pixels() const { return pixels_.get(); }
    std::uint32_t* Pixels() { return pixels_.get(); }
    // The pixel at column x of row y (row 0 at the bottom); 0 outside the
    // picture or without pixels.
    std::uint32_t PixelAt(std::int32_t x, std::int32_t y) const;
    // GL name of the rectangle texture, 0 when none.
    std::uint32_t RectangleTexture() const { return rectangleTexture_; }
    // The rectangle-texture mode asked for by the last decode.
    int RequestedRectangleMode() const { return rectangleMode_; }

    // Bytes of this image written as BMP: 54 + height x row bytes, a row being
    // 4 x width bytes when the alpha mode is not 0, else 3 x width rounded up
    // to a multiple of 4.
    std::uint32_t BmpFileSize() const;

private:
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int alphaMode_ = kOpaque;
    std::uint32_t rectangleTexture_ = 0;
    bool loaded_ = false;
    int rectangleMode_ = kNoRectangleTexture;
};
