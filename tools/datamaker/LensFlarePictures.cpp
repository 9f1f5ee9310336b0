#include "LensFlarePictures.h"

#include <algorithm>
#include <cmath>

#include "PictureTools.h"

namespace datamaker {
namespace {

constexpr std::int32_t kSide = 64;

// The brightness at r (0 at the centre, 1 at the middle of an edge).
float Brightness(FlareShape shape, float r) {
    switch (shape) {
        case FlareShape::kRing: {
            const float d = (r - 0.78f) / 0.1f;
            return std::exp(-d * d);
        }
        case FlareShape::kPinpoint: return std::clamp(std::exp(-r * 9.0f) + 0.25f * std::exp(-r * 3.0f), 0.0f, 1.0f);
        case FlareShape::kMedium: {
            const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
            return t * t;
        }
        case FlareShape::kEven: return std::clamp((0.92f - r) / 0.12f, 0.0f, 1.0f);
    }
    return 0.0f;
}

}  // namespace

std::vector<std::uint32_t> LensFlarePixels(FlareShape shape, std::int32_t& width, std::int32_t& height) {
    width = kSide;
    height = kSide;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    const float centre = (kSide - 1) * 0.5f;
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) - centre) / centre;
            const float dy = (static_cast<float>(y) - centre) / centre;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Nothing at or beyond the edge, whatever the shape.
            const float b = r >= 0.98f ? 0.0f : Brightness(shape, r);
            pixels[static_cast<std::size_t>(y) * kSide + x] = PackPixel(b, b, b, b);
        }
    }
    return pixels;
}

bool MakeLensFlarePictures(const std::filesystem::path& data) {
    struct Picture {
        const char* file;
        FlareShape shape;
    };
    const Picture pictures[] = {{"lensflare ring.bmp", FlareShape::kRing},
                                {"lensflare pinpoint.bmp", FlareShape::kPinpoint},
                                {"lensflare medium.bmp", FlareShape::kMedium},
                                {"lensflare even.bmp", FlareShape::kEven}};
    for (const Picture& p : pictures) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        const std::vector<std::uint32_t> pixels = LensFlarePixels(p.shape, width, height);
        if (!WritePicture32(data / "effects" / p.file, width, height, pixels)) return false;
    }
    return true;
}

}  // namespace datamaker
