/*
 * Turns the alpha of a cloud picture into a padded luminance array, uploads it once as a repeating
 * texture and binds it with a drifting texture matrix. The constructor does all the loading and
 * the object owns the GL name until its destructor, so both need a current GL context. Without a
 * usable picture the name and the size stay 0, though the scroll has been started.
 */
#include "map/CloudShadowTexture.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "gfx/GlHelpers.h"
#include "gfx/Image.h"

std::uint8_t CloudShadowLuminance(std::uint8_t alpha, float strength) {
    const float value = 255.0f - static_cast<float>(alpha) * strength;
    // The negated test also catches NaN, before the cast that could not hold it. Alpha 200 at
    // strength 0.5 gives 155.
    if (!(value < 255.0f)) return 255;
    if (!(value > 0.0f)) return 0;
    return static_cast<std::uint8_t>(value);
}

CloudShadowTexture::CloudShadowTexture(ResourceManager* resources, const std::string& imageName, float repeat,
                                       float scale, float strength)
    : repeat_(repeat) {
    Start(scale, true);
    if (resources == nullptr) return;
    std::unique_ptr<Image> image = Image::FromResource(*resources, imageName, Image::kNoRectangleTexture);
    // A missing picture makes no shadow rather than the placeholder's even grey.
    if (image == nullptr || !image->IsLoaded() || image->Pixels() == nullptr) return;
    width_ = image->Width();
    height_ = image->Height();
    // GL reads rows of bytes on 4-byte boundaries.
    const std::size_t stride = (static_cast<std::size_t>(width_) + 3) & ~static_cast<std::size_t>(3);
    // Width 5 gives a stride of 8: bytes 5 to 7 of each row are padding and stay 0.
    std::vector<std::uint8_t> bytes(stride * static_cast<std::size_t>(height_) + 4, 0);
    const std::uint32_t* pixels = image->Pixels();
    for (std::int32_t y = 0; y < height_; ++y) {
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width_ + x];
            bytes[static_cast<std::size_t>(y) * stride + x] =
                CloudShadowLuminance(static_cast<std::uint8_t>(pixel >> 24), strength);
        }
    }
    image.reset();
    GLuint name = 0;
    CreateTexture(name, 0, GL_REPEAT, GL_REPEAT, 0.0f, GL_LUMINANCE8, width_, height_, GL_LUMINANCE,
                  GL_UNSIGNED_BYTE, reinterpret_cast<std::uint32_t*>(bytes.data()), nullptr, false);
    texture_ = name;
}

CloudShadowTexture::~CloudShadowTexture() {
    if (texture_ != 0) {
        const GLuint name = texture_;
        glDeleteTextures(1, &name);
    }
}

void CloudShadowTexture::Bind() const {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // GL multiplies on the right, so a coordinate is scaled first and then moved: u becomes u x
    // repeat + U().
    glTranslatef(U(), V(), 0.0f);
    glScalef(repeat_, repeat_, 1.0f);
    glMatrixMode(GL_MODELVIEW);
}
