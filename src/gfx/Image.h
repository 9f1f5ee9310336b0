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
#include <string>

class MemoryStream;
class ResourceManager;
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

    // The resource name + ".bmp" read whole and decoded; an empty name, a
    // missing resource or one of 54 bytes or less gives the placeholder.
    // Never null. The second form reads through the Environment's resources
    // (the placeholder without an Environment).
    static std::unique_ptr<Image> FromResource(ResourceManager& resources, const std::string& name, int rectangleMode);
    static std::unique_ptr<Image> FromResource(const std::string& name, int rectangleMode);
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

    // ---- drawing in the current 2D viewport (ImageDrawing.cpp) ----
    // Each brackets itself with the alpha-mode state and fades by alpha
    // below 1. Parts left of or below the viewport origin are clipped.

    // The whole image with its bottom left at (x, y).
    void Draw(std::int32_t x, std::int32_t y, float alpha) const;
    // The w x h rectangle from (sourceX, sourceY) of the image at (x, y).
    void DrawPart(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                  std::int32_t h, float alpha) const;
    // Whole copies upward from (x, y) while the rest of height holds one,
    // then the bottom part of the image for what is left.
    void TileVertically(std::int32_t x, std::int32_t y, std::int32_t height, float alpha) const;
    // The same to the right over width.
    void TileHorizontally(std::int32_t x, std::int32_t y, std::int32_t width, float alpha) const;
    // One quad of the rectangle texture: texels (sourceX, sourceY) + (w, h)
    // at (x, y) + (w, h).
    void DrawRect(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                  std::int32_t h) const;
    void BeginDraw(float alpha) const;
    void EndDraw(float alpha) const;

private:
    // With rectangle textures available and a mode other than 0: the pixels
    // go into a new GL_TEXTURE_RECTANGLE (nearest filtering), and in mode 1
    // they are freed.
    void UploadRectangleTexture(int rectangleMode);
    void DeleteRectangleTexture();
    void DrawPixels(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                    std::int32_t h) const;

    std::unique_ptr<std::uint32_t[]> pixels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int alphaMode_ = kOpaque;
    std::uint32_t rectangleTexture_ = 0;
    bool loaded_ = false;
    int rectangleMode_ = kNoRectangleTexture;
};
