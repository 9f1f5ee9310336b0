// The GL side of Image: the rectangle texture and 2D drawing.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Image.h"

void Image::UploadRectangleTexture(int rectangleMode) {
    if (!gHasTextureRectangle || rectangleMode == kNoRectangleTexture || !pixels_) return;
    const GLint internalFormat = gHasGl13 && gGlVendor == 1 ? GL_COMPRESSED_RGBA : GL_RGBA8;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, internalFormat, width_, height_, 0, GL_RGBA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels_.get());
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    rectangleTexture_ = texture;
    if (rectangleMode == kRectangleTextureOnly) pixels_.reset();
}

void Image::DeleteRectangleTexture() {
    if (rectangleTexture_ == 0) return;
    const GLuint texture = rectangleTexture_;
    glDeleteTextures(1, &texture);
    rectangleTexture_ = 0;
}

void Image::BeginDraw(float alpha) const {
    BeginAlphaMode(alphaMode_);
    if (!(alpha < 1.0f)) return;
    if (rectangleTexture_ == 0 && pixels_ && alphaMode_ == kBlended) {
        glPixelTransferf(GL_ALPHA_SCALE, alpha);
    } else {
        SetConstantAlpha(true, alpha);
    }
}

void Image::EndDraw(float alpha) const {
    EndAlphaMode(alphaMode_);
    if (!(alpha < 1.0f)) return;
    if (rectangleTexture_ == 0 && pixels_ && alphaMode_ == kBlended) {
        glPixelTransferf(GL_ALPHA_SCALE, 1.0f);
    } else {
        SetConstantAlpha(false, alpha);
    }
}

void Image::DrawRect(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                     std::int32_t h) const {
    if (rectangleTexture_ == 0) return;
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, rectangleTexture_);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    const auto fx = static_cast<GLfloat>(x), fy = static_cast<GLfloat>(y);
    const auto fw = static_cast<GLfloat>(w), fh = static_cast<GLfloat>(h);
    const auto sx = static_cast<GLfloat>(sourceX), sy = static_cast<GLfloat>(sourceY);
    glBegin(GL_QUADS);
    glTexCoord2f(sx, sy);
    glVertex2f(fx, fy);
    glTexCoord2f(sx, sy + fh);
    glVertex2f(fx, fy + fh);
    glTexCoord2f(sx + fw, sy + fh);
    glVertex2f(fx + fw, fy + fh);
    glTexCoord2f(sx + fw, sy);
    glVertex2f(fx + fw, fy);
    glEnd();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
}

void Image::DrawPixels(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                       std::int32_t h) const {
    // The source rectangle is held inside the picture, so glDrawPixels never
    // reads outside the pixels.
    const std::int32_t skipX = sourceX + std::max(0, -x);
    const std::int32_t skipY = sourceY + std::max(0, -y);
    const std::int32_t drawW = std::min(w - std::max(0, -x), width_ - skipX);
    const std::int32_t drawH = std::min(h - std::max(0, -y), height_ - skipY);
    if (skipX < 0 || skipY < 0 || drawW <= 0 || drawH <= 0) return;
    glRasterPos2i(std::max(x, 0), std::max(y, 0));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipX);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipY);
    glDrawPixels(drawW, drawH, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels_.get());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void Image::Draw(std::int32_t x, std::int32_t y, float alpha) const {
    if (x <= -width_ || y <= -height_) return;
    BeginDraw(alpha);
    if (rectangleTexture_ != 0) {
        DrawRect(x, y, 0, 0, width_, height_);
    } else if (pixels_) {
        DrawPixels(x, y, 0, 0, width_, height_);
    }
    EndDraw(alpha);
}

void Image::DrawPart(std::int32_t x, std::int32_t y, std::int32_t sourceX, std::int32_t sourceY, std::int32_t w,
                     std::int32_t h, float alpha) const {
    if (x <= -w || y <= -h) return;
    BeginDraw(alpha);
    if (rectangleTexture_ != 0) {
        DrawRect(x, y, sourceX, sourceY, w, h);
    } else if (pixels_) {
        DrawPixels(x, y, sourceX, sourceY, w, h);
    }
    EndDraw(alpha);
}

void Image::TileVertically(std::int32_t x, std::int32_t y, std::int32_t height, float alpha) const {
    if (height_ <= 0) return;
    while (height >= height_) {
        Draw(x, y, alpha);
        y += height_;
        height -= height_;
    }
    if (height > 0) DrawPart(x, y, 0, 0, width_, height, alpha);
}

void Image::TileHorizontally(std::int32_t x, std::int32_t y, std::int32_t width, float alpha) const {
    if (width_ <= 0) return;
    while (width >= width_) {
        Draw(x, y, alpha);
        x += width_;
        width -= width_;
    }
    if (width > 0) DrawPart(x, y, 0, 0, width, height_, alpha);
}
