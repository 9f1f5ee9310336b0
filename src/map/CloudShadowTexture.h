#pragma once
// The shadow of the clouds on the ground: a luminance texture made from the
// alpha channel of a cloud picture, tiled over the terrain and drifting with
// the wind through its texture offset. The terrain pass multiplies it into
// the ground colour on a spare texture unit.
#include <cstdint>
#include <string>

#include "gfx/TextureScroll.h"

class ResourceManager;

class CloudShadowTexture : public TextureScroll {
public:
    // Loads the picture (resource name + ".bmp") from the resources (none
    // without them): each pixel's alpha a gives the luminance
    // 255 - a x strength, held to 0..255. repeat is the number of texture
    // repeats per terrain block, scale the metres one repeat covers (the
    // scroll's scale); the offsets start at random.
    CloudShadowTexture(ResourceManager* resources, const std::string& imageName, float repeat, float scale,
                       float strength);
    ~CloudShadowTexture();
    CloudShadowTexture(const CloudShadowTexture&) = delete;
    CloudShadowTexture& operator=(const CloudShadowTexture&) = delete;

    // Binds the texture on the active unit and loads the texture matrix with
    // the scroll offset followed by the repeat.
    void Bind() const;

    // GL texture name; 0 when the picture could not be read.
    std::uint32_t Texture() const { return texture_; }
    float Repeat() const { return repeat_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

private:
    std::uint32_t texture_ = 0;
    float repeat_ = 1.0f;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

// The luminance byte of one cloud pixel: trunc(255 - alpha x strength), held
// to 0..255 (a strength from a file may be anything; NaN gives 255).
std::uint8_t CloudShadowLuminance(std::uint8_t alpha, float strength);
