#include "gfx/Image.h"

#include <algorithm>
#include <new>

#include "gfx/BmpDecoder.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"

Image::Image() { MakePlaceholder(); }

Image::~Image() { DeleteRectangleTexture(); }

void Image::MakePlaceholder() {
    pixels_.reset(new (std::nothrow) std::uint32_t[4]);
    if (pixels_) std::fill(pixels_.get(), pixels_.get() + 4, 0xFF000000u);
    width_ = 2;
    height_ = 2;
    alphaMode_ = kOpaque;
    loaded_ = false;
}

std::unique_ptr<Image> Image::FromStream(Stream& stream, std::uint32_t byteCount, int rectangleMode) {
    auto image = std::make_unique<Image>();
    image->Decode(std::make_unique<MemoryStream>(stream, byteCount), rectangleMode);
    return image;
}

std::unique_ptr<Image> Image::FromBytes(const std::uint8_t* bytes, std::size_t size, int rectangleMode) {
    auto image = std::make_unique<Image>();
    image->DecodeBytes(bytes, size, rectangleMode);
    return image;
}

std::unique_ptr<Image> Image::FromResource(ResourceManager& resources, const std::string& name, int rectangleMode) {
    auto image = std::make_unique<Image>();
    std::unique_ptr<MemoryStream> stream;
    if (!name.empty()) {
        std::uint32_t size = 0;
        const FileHandle handle = resources.Open(name + ".bmp", size, true);
        if (handle != kInvalidFileHandle) {
            if (size > kBmpHeaderBytes) stream = std::make_unique<MemoryStream>(handle, size);
            resources.CloseHandle(handle);
        }
    }
    image->Decode(std::move(stream), rectangleMode);
    return image;
}

std::unique_ptr<Image> Image::FromResource(const std::string& name, int rectangleMode) {
    if (gEnvironment == nullptr) return std::make_unique<Image>();
    return FromResource(gEnvironment->Resources(), name, rectangleMode);
}

bool Image::Decode(std::unique_ptr<MemoryStream> stream, int rectangleMode) {
    DeleteRectangleTexture();
    if (!stream) {
        rectangleMode_ = rectangleMode;
        MakePlaceholder();
        return false;
    }
    return DecodeBytes(stream->Data(), stream->Size(), rectangleMode);
}

bool Image::DecodeBytes(const std::uint8_t* bytes, std::size_t size, int rectangleMode) {
    DeleteRectangleTexture();
    rectangleMode_ = rectangleMode;
    DecodedBmp decoded;
    if (!DecodeBmp(bytes, size, decoded)) {
        MakePlaceholder();
        return false;
    }
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
    alphaMode_ = decoded.alphaMode;
    loaded_ = true;
    UploadRectangleTexture(rectangleMode);
    return true;
}

std::uint32_t Image::PixelAt(std::int32_t x, std::int32_t y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

std::uint32_t Image::BmpFileSize() const {
    const std::uint64_t w = static_cast<std::uint64_t>(std::max(width_, 0));
    const std::uint64_t row = alphaMode_ != kOpaque ? 4 * w : (3 * w + 3) / 4 * 4;
    return static_cast<std::uint32_t>(kBmpHeaderBytes + static_cast<std::uint64_t>(std::max(height_, 0)) * row);
}
