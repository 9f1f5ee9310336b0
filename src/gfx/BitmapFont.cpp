#include "gfx/BitmapFont.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"
#include "platform/NumericHelpers.h"

namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
constexpr std::uint32_t kMagenta = 0x00FF00FFu;  // red 255, green 0, blue 255
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

bool IsMagenta(std::uint32_t pixel) { return (pixel & kRgbMask) == kMagenta; }
int Red(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }
int Green(std::uint32_t pixel) { return static_cast<int>(pixel >> 8 & 0xFF); }
int Blue(std::uint32_t pixel) { return static_cast<int>(pixel >> 16 & 0xFF); }

// 0 black and white, 1 grey levels, 2 colours (magenta markers not counted).
int ClassifyPicture(const std::uint32_t* pixels, std::size_t count) {
    int kind = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = pixels[i];
        if (IsMagenta(pixel)) continue;
        const int r = Red(pixel);
        if (r != Green(pixel) || r != Blue(pixel)) return 2;
        if (r != 0 && r != 255) kind = 1;
    }
    return kind;
}

}  // namespace

BitmapFont::BitmapFont(const std::string& pictureName, const float* tint) {
    const std::unique_ptr<Image> picture = Image::FromResource(pictureName, Image::kNoRectangleTexture);
    Build(*picture, tint);
}

BitmapFont::BitmapFont(ResourceManager& resources, const std::string& pictureName, const float* tint) {
    const std::unique_ptr<Image> picture = Image::FromResource(resources, pictureName, Image::kNoRectangleTexture);
    Build(*picture, tint);
}

BitmapFont::BitmapFont(const Image& picture, const float* tint) { Build(picture, tint); }

BitmapFont::~BitmapFont() {
    if (mode_ == kTexturedGlyphs) {
        for (std::uint32_t& texture : textures_) {
            if (texture != 0) {
                const GLuint name = texture;
                glDeleteTextures(1, &name);
                texture = 0;
            }
        }
    }
    for (std::uint32_t& list : lists_) {
        if (list != 0) glDeleteLists(list, 1);
        list = 0;
    }
}

std::size_t BitmapFont::CellOrigin(int glyph, std::int32_t pictureWidth) const {
    const std::size_t x = static_cast<std::size_t>(glyph % kColumns) * static_cast<std::size_t>(cellWidth_);
    const std::size_t y = static_cast<std::size_t>(kRows - 1 - glyph / kColumns) * static_cast<std::size_t>(cellHeight_);
    return y * static_cast<std::size_t>(pictureWidth) + x;
}

void BitmapFont::Build(const Image& picture, const float* tint) {
    monospaced_ = true;
    depth_ = 0.0f;
    if (gHasMultisample) glDisable(GL_MULTISAMPLE);

    const std::int32_t width = picture.Width();
    const std::int32_t height = picture.Height();
    cellWidth_ = width / kColumns;
    cellHeight_ = height / kRows;
    const std::uint32_t* source = picture.Pixels();
    if (source == nullptr || cellWidth_ <= 0 || cellHeight_ <= 0) {
        // Empty cells: every width 0, nothing to draw.
        cellWidth_ = std::max(cellWidth_, 0);
        cellHeight_ = std::max(cellHeight_, 0);
        mode_ = kBitmapGlyphs;
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const int kind = ClassifyPicture(source, count);
    mode_ = kind == 0 ? kBitmapGlyphs : kTexturedGlyphs;

    // Advance widths are bytes: cells wider than 255 pixels measure 255.
    const int fullWidth = std::min(cellWidth_, 255);
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        const std::uint32_t* row = source + CellOrigin(glyph, width);
        widths_[glyph] = static_cast<std::uint8_t>(fullWidth);
        for (int x = 0; x < cellWidth_; ++x) {
            if (IsMagenta(row[x])) {
                widths_[glyph] = static_cast<std::uint8_t>(std::min(x, 255));
                monospaced_ = false;
                break;
            }
        }
    }

    if (mode_ == kBitmapGlyphs) {
        BuildBitmapGlyphs(source, width);
    } else {
        std::vector<std::uint32_t> pixels(source, source + count);
        // A grey picture's darkness always becomes opacity, so that its cells
        // stay clear; without a tint the ink is black.
        BuildTexturedGlyphs(pixels.data(), width, height, kind == 1, tint);
    }
}

void BitmapFont::BuildBitmapGlyphs(const std::uint32_t* pixels, std::int32_t pictureWidth) {
    const int rowBytes = (cellWidth_ + 7) / 8;
    std::vector<GLubyte> bitmap(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(cellHeight_));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        std::fill(bitmap.begin(), bitmap.end(), GLubyte{0});
        const std::uint32_t* cell = pixels + CellOrigin(glyph, pictureWidth);
        const int glyphWidth = widths_[glyph];
        for (int y = 0; y < cellHeight_; ++y) {
            const std::uint32_t* row = cell + static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth);
            GLubyte* bits = bitmap.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
            for (int x = 0; x < glyphWidth; ++x) {
                if (row[x] != kOpaqueWhite) bits[x / 8] |= static_cast<GLubyte>(0x80u >> (x % 8));
            }
        }
        const GLuint list = glGenLists(1);
        if (list == 0) continue;
        glNewList(list, GL_COMPILE);
        glBitmap(rowBytes * 8, cellHeight_, 0.0f, 0.0f, static_cast<GLfloat>(glyphWidth), 0.0f, bitmap.data());
        glEndList();
        lists_[glyph] = list;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void BitmapFont::TintGreys(std::uint32_t* pixels, std::size_t count, const float* tint) {
    const float none[3] = {0.0f, 0.0f, 0.0f};
    const float* colour = tint != nullptr ? tint : none;
    std::uint32_t rgb = 0;
    for (int i = 0; i < 3; ++i) {
        float component = colour[i];
        ClampFloat(component, 0.0f, 1.0f);
        rgb |= static_cast<std::uint32_t>(component * 255.9f) << (8 * i);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t pixel = pixels[i];
        const std::uint32_t alpha = 255u - static_cast<std::uint32_t>(Red(pixel) + Green(pixel) + Blue(pixel)) / 3u;
        pixels[i] = rgb | alpha << 24;
    }
}

void BitmapFont::BuildTexturedGlyphs(std::uint32_t* pixels, std::int32_t pictureWidth, std::int32_t pictureHeight,
                                     bool tintGreys, const float* tint) {
    const std::size_t count = static_cast<std::size_t>(pictureWidth) * static_cast<std::size_t>(pictureHeight);
    if (tintGreys) TintGreys(pixels, count, tint);
    const std::int32_t textureHeight = std::int32_t{1} << CeilLog2(static_cast<std::uint32_t>(cellHeight_));
    const GLenum internalFormat = gHasGl13 ? GL_COMPRESSED_RGBA : GL_RGBA8;
    std::vector<std::uint32_t> buffer;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        const int glyphWidth = widths_[glyph];
        const std::int32_t textureWidth = std::int32_t{1} << CeilLog2(static_cast<std::uint32_t>(std::max(1, glyphWidth)));
        buffer.assign(static_cast<std::size_t>(textureWidth) * static_cast<std::size_t>(textureHeight), 0u);
        const std::uint32_t* cell = pixels + CellOrigin(glyph, pictureWidth);
        for (int y = 0; y < cellHeight_; ++y) {
            std::copy_n(cell + static_cast<std::size_t>(y) * static_cast<std::size_t>(pictureWidth), glyphWidth,
                        buffer.begin() + static_cast<std::ptrdiff_t>(y) * textureWidth);
        }
        GLuint texture = 0;
        std::int32_t w = textureWidth;
        std::int32_t h = textureHeight;
        CreateTexture(texture, 0, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0.0f, internalFormat, w, h, GL_RGBA,
                      GL_UNSIGNED_INT_8_8_8_8_REV, buffer.data(), nullptr, false);
        textures_[glyph] = texture;
        const GLuint list = glGenLists(1);
        if (list == 0) continue;
        const float fw = static_cast<float>(textureWidth);
        const float fh = static_cast<float>(textureHeight);
        glNewList(list, GL_COMPILE);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(fw, 0.0f);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(fw, fh);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(0.0f, fh);
        glEnd();
        glEndList();
        lists_[glyph] = list;
    }
}

int BitmapFont::GlyphWidth(std::uint8_t character) const {
    if (monospaced_ || character <= kFirstCharacter) return widths_[0];
    return widths_[character - kFirstCharacter];
}

int BitmapFont::TextWidth(std::string_view text) const {
    if (monospaced_) return static_cast<int>(widths_[0]) * static_cast<int>(text.size());
    int width = 0;
    for (char c : text) width += GlyphWidth(static_cast<std::uint8_t>(c));
    return width;
}

bool BitmapFont::FitText(std::string& text, int maxWidth) const {
    int width = TextWidth(text);
    if (width <= maxWidth) return false;
    std::size_t length = text.size();
    while (length > 0 && width > maxWidth) {
        --length;
        width -= GlyphWidth(static_cast<std::uint8_t>(text[length]));
    }
    text.resize(length);
    return true;
}

void BitmapFont::DrawText(int x, int y, std::string_view text, int alignment, const float* colour, float alpha) {
    if (y <= -cellHeight_ || text.empty()) return;
    const float grey[3] = {0.5f, 0.5f, 0.5f};
    if (colour == nullptr) colour = grey;
    if (alignment >= 0) {
        const int width = TextWidth(text);
        x -= alignment != 0 ? width : width / 2;
        if (x < 0) x = 0;
    }
    if (mode_ == kTexturedGlyphs) {
        const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
        if (!texturing) glEnable(GL_TEXTURE_2D);
        BeginAlphaMode(Image::kBlended);
        glPushMatrix();
        glTranslatef(static_cast<float>(x) - 0.375f, static_cast<float>(y) - 0.375f, depth_);
        for (char c : text) {
            const std::uint8_t byte = static_cast<std::uint8_t>(c);
            const int glyph = byte > kFirstCharacter ? byte - kFirstCharacter : 0;
            if (lists_[glyph] != 0) glCallList(lists_[glyph]);
            glTranslatef(static_cast<float>(widths_[glyph]), 0.0f, 0.0f);
        }
        glPopMatrix();
        EndAlphaMode(Image::kBlended);
        if (!texturing) glDisable(GL_TEXTURE_2D);
        return;
    }
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    if (texturing) glDisable(GL_TEXTURE_2D);
    SetConstantAlpha(true, alpha);
    glColor3f(colour[0], colour[1], colour[2]);
    if (depth_ != 0.0f) {
        glRasterPos3f(static_cast<float>(x), static_cast<float>(y), depth_);
    } else {
        glRasterPos2i(x, y);
    }
    for (char c : text) {
        const std::uint8_t byte = static_cast<std::uint8_t>(c);
        const int glyph = byte > kFirstCharacter ? byte - kFirstCharacter : 0;
        if (lists_[glyph] != 0) glCallList(lists_[glyph]);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    SetConstantAlpha(false, alpha);
    if (texturing) glEnable(GL_TEXTURE_2D);
}

void BitmapFont::DrawAtWorldPoint(float x, float y, float z, std::string_view text, int alignment,
                                  const float* colour) {
    if (text.empty()) return;
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    float depth = 0.0f;
    if (!ProjectToScreen(false, x, y, z, windowX, windowY, depth)) return;
    depth_ = -depth;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.375f, 0.375f, 0.0f);
    DrawText(windowX, windowY, text, alignment, colour, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    depth_ = 0.0f;
}
